/*
 * Turns the single-folder commands into jobs that a batch can run on many entities at once. A
 * table pairs each job name with a factory, and the factory wraps the command's folder run through
 * entityJob. That wrapper opens the folder, collects messages, translates the FolderRun into an
 * entity result and closes the folder again. Its working objects are local to each call, so
 * parallel entities do not share a prompter or a message list.
 */
#include "cli/batch_jobs.h"

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include <QTextStream>

#include "base/error.h"
#include "cli/cli_app.h"
#include "cli/folder_runs.h"

namespace cli {

namespace {

// The worst outcome is tested first, so a run that failed after finding something is Failed, not
// Findings. The counts matter as well as the exit code: 3 findings without blocking give Findings
// even if the exit code reports success.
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
batch::EntityJob entityJob(app::FolderUse use, const QString& installDir, Run runOnFolder)
{
    // Captured by value, because the job runs after the factory that made it has returned.
    return [use, installDir, runOnFolder](const QString& dir, batch::EntityResult& result) {
        const bool writes = use != app::FolderUse::Read;
        batch::readEntityNames(result);
        const base::ProgramFolder folder(dir, installDir);
        // The prompter writes into this string instead of standard error, where messages of
        // several entities would mix with each other and with the progress view.
        QString log;
        QTextStream err(&log);
        app::FolderAccess::Options options;
        // Set for every job, though a reading one is opened with FolderUse::Read.
        options.saveCause = QStringLiteral("Riga di comando");
        // The history reports from its own thread; its notes join the entity's messages
        // once the run is done.
        auto notes = std::make_shared<std::pair<std::mutex, QStringList>>();
        // The callback shares ownership of the mutex and the list, so both live as long as any
        // copy of it does.
        options.report = [notes](const QString& text) {
            const std::lock_guard lock(notes->first);
            notes->second << text;
        };
        // Held in an optional so that it can be closed before the end of the function.
        std::optional<app::FolderAccess> access;
        access.emplace(folder, use, std::move(options));
        CliPrompter prompter(err);
        const FolderRun run = runOnFolder(*access, prompter, [&result](const QStringList& lines) {
            result.messages += lines;
        });
        // Closes the folder before the notes are copied, so a note reported while it closes is
        // still included. The lines below use only the run and the prompter, not the access.
        access.reset();
        {
            const std::lock_guard lock(notes->first);
            result.messages += notes->second;
        }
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
    return entityJob(app::FolderUse::Read, installDir,
                     [](app::FolderAccess& access, CliPrompter& prompter, const checks::FindingsView& view) {
                         return checkFolder(access, prompter, view);
                     });
}

batch::EntityJob makePreflight(const BatchOptions& /*options*/, const QString& installDir)
{
    return entityJob(app::FolderUse::Read, installDir,
                     [](app::FolderAccess& access, CliPrompter& prompter, const checks::FindingsView& view) {
                         return preflightFolder(access, prompter, view);
                     });
}

batch::EntityJob makeExport(const BatchOptions& options, const QString& installDir)
{
    // Copied into the job, so the options need not outlive this call. The other factories ignore
    // the options.
    ExportChoice choice;
    choice.codeFromSettings = options.codeFromSettings;
    choice.force = options.force;
    return entityJob(app::FolderUse::Write, installDir,
                     [choice](app::FolderAccess& access, CliPrompter& prompter, const checks::FindingsView& view) {
                         return exportFolder(access, choice, prompter, view);
                     });
}

batch::EntityJob makeBackup(const BatchOptions& /*options*/, const QString& installDir)
{
    // Opened for writing, so a backup that writes no file also gets the prompter's last message as
    // its reason.
    return entityJob(app::FolderUse::Write, installDir,
                     [](app::FolderAccess& access, CliPrompter& prompter, const checks::FindingsView&) {
                         return backupFolder(access, prompter);
                     });
}

} // namespace

const std::vector<BatchJob>& batchJobs()
{
    // Built once and never changed, so pointers from findBatchJob stay valid. The use given here
    // is separate from the one the factory passes to entityJob, which is what opens the folder;
    // the two must agree.
    static const std::vector<BatchJob> all = {
        {"check", app::FolderUse::Read, makeCheck},
        {"preflight", app::FolderUse::Read, makePreflight},
        {"export", app::FolderUse::Write, makeExport},
        {"backup", app::FolderUse::Write, makeBackup},
    };
    return all;
}

// The match is exact and case-sensitive: "check" is found, "Check" gives nullptr, which the batch
// command answers with its usage.
const BatchJob* findBatchJob(const QString& name)
{
    for (const BatchJob& job : batchJobs()) {
        if (name == QLatin1String(job.name))
            return &job;
    }
    return nullptr;
}

} // namespace cli
