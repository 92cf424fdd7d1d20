/*
 * Backs up or restores the archive of one program folder. Both commands go through run, which
 * rejects arguments and gives the prompter the error stream. A backup passes through backupFolder,
 * which returns a FolderRun so that a batch can use the same code, and its path goes to standard
 * output; a restore yields just an exit code.
 */
#include "app/archive_backup.h"
#include "base/error.h"
#include "cli/cli_app.h"
#include "cli/folder_runs.h"

namespace cli {

namespace {

bool runArchive(const base::ProgramFolder& folder, CliPrompter& prompter, bool restore)
{
    // The command-line program keeps no database open and reloads nothing: each command
    // reads the files afresh.
    app::ArchiveBackup archive(folder, prompter, {});
    return restore ? archive.restore() : archive.backup();
}

int run(CommandContext& ctx, bool restore)
{
    if (!ctx.args.isEmpty())
        throw base::Error(restore ? QStringLiteral("Uso: restore") : QStringLiteral("Uso: backup"));
    CliPrompter prompter(ctx.err);
    if (restore)
        return runArchive(ctx.folder, prompter, true) ? EXIT_DONE : EXIT_ERROR;
    const FolderRun done = backupFolder(*ctx.access, prompter);
    for (const QString& path : done.written)
        ctx.out << path << '\n';
    return done.exitCode;
}

} // namespace

FolderRun backupFolder(app::FolderAccess& access, CliPrompter& prompter)
{
    const base::ProgramFolder& folder = access.folder();
    FolderRun run;
    // On failure no path is added and the reason stays empty; the explanation is whatever message
    // the prompter received last.
    if (runArchive(folder, prompter, false))
        run.written << app::ArchiveBackup::archivePath(folder);
    else
        run.exitCode = EXIT_ERROR;
    return run;
}

int runBackup(CommandContext& ctx)
{
    return run(ctx, false);
}

int runRestore(CommandContext& ctx)
{
    return run(ctx, true);
}

} // namespace cli
