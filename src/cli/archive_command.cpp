#include "app/archive_backup.h"
#include "base/error.h"
#include "cli/cli_app.h"
#include "cli/cli_prompter.h"

namespace cli {

namespace {

int run(CommandContext& ctx, bool restore)
{
    if (!ctx.args.isEmpty())
        throw base::Error(restore ? QStringLiteral("Uso: restore") : QStringLiteral("Uso: backup"));
    CliPrompter prompter(ctx.err);
    // The command-line program keeps no database open and reloads nothing: each command
    // reads the files afresh.
    app::ArchiveBackup archive(ctx.folder, prompter, {});
    const bool ok = restore ? archive.restore() : archive.backup();
    if (ok && !restore)
        ctx.out << app::ArchiveBackup::archivePath(ctx.folder) << '\n';
    return ok ? EXIT_DONE : EXIT_ERROR;
}

} // namespace

int runBackup(CommandContext& ctx)
{
    return run(ctx, false);
}

int runRestore(CommandContext& ctx)
{
    return run(ctx, true);
}

} // namespace cli
