/*
 * Runs the checks on one folder and turns the result into output and an exit code. checkFolder
 * does the work for both the single command and a batch, handing the lines to the caller's view;
 * runCheck prints them as text or, after the run, writes the findings as JSON.
 */
#include "app/engines.h"
#include "base/error.h"
#include "cli/cli_app.h"
#include "cli/finding_output.h"
#include "cli/folder_runs.h"
#include "cli/session.h"

namespace cli {

FolderRun checkFolder(app::FolderAccess& access, CliPrompter& prompter, const checks::FindingsView& view)
{
    Session session(access);
    auto runner = app::makeCheckRunner(session.state(), access.folder(), session.reference(), prompter, view);
    runner->RunChecks();
    FolderRun run;
    run.findings = static_cast<int>(runner->findings().size());
    run.findingList = runner->findings();
    run.notes = runner->notes();
    // Without findings the run's closing message has told the notes already.
    if (run.findings > 0) {
        for (const QString& note : run.notes)
            prompter.message(note);
    }
    run.blocking = runner->BlockingErrors();
    // Failure comes first, whatever was found before it. Otherwise 0 findings give EXIT_DONE, and
    // 3 give EXIT_BLOCKING or EXIT_FINDINGS depending on the blocking flag.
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
    const QString usage = QStringLiteral("Uso: check [--format testo|json]");
    const OutputFormat format = takeFormat(ctx.args, usage);
    if (!ctx.args.isEmpty())
        throw base::Error(format == OutputFormat::Plain ? QStringLiteral("Uso: check") : usage);
    CliPrompter prompter(ctx.err);
    const FolderRun run = checkFolder(*ctx.access, prompter, [&ctx, format](const QStringList& lines) {
        // In JSON form the lines are dropped, so that standard output holds nothing but the
        // document.
        if (format != OutputFormat::Plain)
            return;
        for (const QString& line : lines)
            ctx.out << line << '\n';
    });
    // A failed run prints no JSON, since its list may be incomplete.
    if (run.exitCode != EXIT_ERROR && format == OutputFormat::Json)
        ctx.out << QString::fromStdString(findingsJson(run.findingList)) << '\n';
    return run.exitCode;
}

} // namespace cli
