#include "cli/batch_jobs.h"

#include <QTextStream>

#include "base/error.h"
#include "cli/cli_app.h"
#include "cli/folder_runs.h"

namespace cli {

namespace {

batch::Outcome outcomeOf(const FolderRun& run)
{
    if (run.exitCode == EXIT_ERROR)
        return batch::Outcome::Failed;
    if (run.blocking || run.exitCode == EXIT_BLOCKING)
        return batch::Outcome::Blocking;
    if (run.findings > 0 || run.exitCode == EXIT_FINDINGS)
        return batch::Outcome::Findings;
    return batch::Outcome::Clean;
}

/// Runs one command's folder run on an entity with a prompter of its own, whose
/// messages stay with that entity: the last one says why a run stopped short.
template <typename Run>
batch::EntityJob entityJob(bool writes, const QString& installDir, Run runOnFolder)
{
    return [writes, installDir, runOnFolder](const QString& dir, batch::EntityResult& result) {
        batch::readEntityNames(result);
        const base::ProgramFolder folder(dir, installDir);
        QString log;
        QTextStream err(&log);
        const auto lock = openFolder(folder, writes, err);
        CliPrompter prompter(err);
        const FolderRun run = runOnFolder(folder, prompter, [&result](const QStringList& lines) {
            result.messages += lines;
        });
        result.outcome = outcomeOf(run);
        result.findings = run.findings;
        result.blocking = run.blocking;
        result.files = run.written;
        result.reason = run.reason;
        // A run that failed, or a writing run that wrote nothing, says why in its last message.
        if (result.reason.isEmpty() && (run.exitCode == EXIT_ERROR || (writes && run.written.isEmpty())))
            result.reason = prompter.lastMessage();
    };
}

batch::EntityJob makeCheck(const BatchOptions& /*options*/, const QString& installDir)
{
    return entityJob(false, installDir,
                     [](const base::ProgramFolder& folder, CliPrompter& prompter, const checks::FindingsView& view) {
                         return checkFolder(folder, prompter, view);
                     });
}

batch::EntityJob makePreflight(const BatchOptions& /*options*/, const QString& installDir)
{
    return entityJob(false, installDir,
                     [](const base::ProgramFolder& folder, CliPrompter& prompter, const checks::FindingsView& view) {
                         return preflightFolder(folder, prompter, view);
                     });
}

batch::EntityJob makeExport(const BatchOptions& options, const QString& installDir)
{
    ExportChoice choice;
    choice.codeFromSettings = options.codeFromSettings;
    choice.force = options.force;
    return entityJob(true, installDir,
                     [choice](const base::ProgramFolder& folder, CliPrompter& prompter,
                              const checks::FindingsView& view) { return exportFolder(folder, choice, prompter, view); });
}

batch::EntityJob makeBackup(const BatchOptions& /*options*/, const QString& installDir)
{
    return entityJob(true, installDir,
                     [](const base::ProgramFolder& folder, CliPrompter& prompter, const checks::FindingsView&) {
                         return backupFolder(folder, prompter);
                     });
}

} // namespace

const std::vector<BatchJob>& batchJobs()
{
    static const std::vector<BatchJob> all = {
        {"check", false, makeCheck},
        {"preflight", false, makePreflight},
        {"export", true, makeExport},
        {"backup", true, makeBackup},
    };
    return all;
}

const BatchJob* findBatchJob(const QString& name)
{
    for (const BatchJob& job : batchJobs()) {
        if (name == QLatin1String(job.name))
            return &job;
    }
    return nullptr;
}

} // namespace cli
