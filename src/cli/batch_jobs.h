#pragma once

#include <vector>

#include <QString>

#include "batch/worker_pool.h"

namespace cli {

/// What the options of a batch ask of every entity's job.
struct BatchOptions
{
    bool codeFromSettings = false;
    bool force = false;
};

/// One job a batch can run: its name on the command line, whether it writes into the
/// entities' folders (and so holds each folder's lock while it works there), and the
/// work on one entity, made of the same run as the single-folder command.
struct BatchJob
{
    const char* name;
    bool writes;
    batch::EntityJob (*make)(const BatchOptions& options, const QString& installDir);
};

/// Every job of `batch`, in the order the usage lists them.
const std::vector<BatchJob>& batchJobs();

/// The job of that name, or nullptr.
const BatchJob* findBatchJob(const QString& name);

} // namespace cli
