#include "app/engines.h"
#include "base/error.h"
#include "cli/cli_app.h"
#include "cli/folder_runs.h"
#include "cli/session.h"

namespace cli {

FolderRun checkFolder(const base::ProgramFolder& folder, CliPrompter& prompter, const checks::FindingsView& view)
{
    Session session(folder, prompter);
    auto runner = app::makeCheckRunner(session.state(), folder, session.reference(), prompter, view);
    runner->RunChecks();
    FolderRun run;
    run.findings = static_cast<int>(runner->findings().size());
    run.blocking = runner->BlockingErrors();
    if (runner->lastRunFailed())
        run.exitCode = EXIT_ERROR;
    else if (run.findings == 0)
        run.exitCode = EXIT_DONE;
    else
        run.exitCode = run.blocking ? EXIT_BLOCKING : EXIT_FINDINGS;
    return run;
}

int runCheck(CommandContext& ctx)
{
    if (!ctx.args.isEmpty())
        throw base::Error(QStringLiteral("Uso: check"));
    CliPrompter prompter(ctx.err);
    return checkFolder(ctx.folder, prompter,
                       [&ctx](const QStringList& lines) {
                           for (const QString& line : lines)
                               ctx.out << line << '\n';
                       })
        .exitCode;
}

} // namespace cli
