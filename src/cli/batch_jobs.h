#pragma once

#include <vector>

#include <QString>

#include "app/folder_access.h"
#include "batch/worker_pool.h"

namespace cli {

/// What the options of a batch ask of every entity's job.
struct BatchOptions
{
    bool codeFromSettings = false;
    bool force = false;
};

/// One job a batch can run: its name on the command line, how it uses the entities'
/// folders (a job that writes holds each folder's lock while it works there, and keeps a
/// version of every file it changes), and the work on one entity, made of the same run as
/// the single-folder command.
struct BatchJob
{
    const char* name;
    app::FolderUse use;
    batch::EntityJob (*make)(const BatchOptions& options, const QString& installDir);
};

/// Every job of `batch`, in the order the usage lists them.
const std::vector<BatchJob>& batchJobs();

/// The job of that name, or nullptr.
const BatchJob* findBatchJob(const QString& name);

} // namespace cli
