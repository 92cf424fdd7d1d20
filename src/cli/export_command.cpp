#include "app/engines.h"
#include "app/shell_texts.h"
#include "base/error.h"
#include "cli/cli_app.h"
#include "cli/cli_prompter.h"
#include "cli/session.h"

namespace cli {

int runExport(CommandContext& ctx)
{
    QString code;
    bool account = false;
    bool report = false;
    bool force = false;
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        const QString& a = ctx.args[i];
        if (a == u"--code" && i + 1 < ctx.args.size())
            code = ctx.args[++i];
        else if (a == u"--conto")
            account = true;
        else if (a == u"--relazione")
            report = true;
        else if (a == u"--force")
            force = true;
        else
            throw base::Error(QStringLiteral("Uso: export --code CODICE [--conto] [--relazione] [--force]"));
    }
    if (code.isEmpty())
        throw base::Error(QStringLiteral("Uso: export --code CODICE [--conto] [--relazione] [--force]"));
    if (!account && !report)
        account = report = true; // both choices are checked when the dialog opens

    CliPrompter prompter(ctx.err);
    prompter.setInput(QStringLiteral("Inserire Codice Ente"), code);
    prompter.setAnswer(QStringLiteral("L'Ente che trasmette è"), base::Prompter::Answer::Yes);
    // Findings that do not block go on, as a person who reads them may; blocking ones
    // only with --force.
    prompter.setAnswer(app::texts::inconsistenciesQuestion(), base::Prompter::Answer::Yes);
    prompter.setAnswer(app::texts::blockingErrorsQuestion(),
                       force ? base::Prompter::Answer::Yes : base::Prompter::Answer::No);

    Session session(ctx.folder, prompter);
    // The check run and the build read each workbook once.
    grid::WorkbookCache workbooks(ctx.folder);
    const grid::WorkbookCache::Hold hold(workbooks);
    auto checks = app::makeCheckRunner(session.state(), workbooks, session.reference(), prompter,
                                       [&ctx](const QStringList& lines) {
                                           for (const QString& line : lines)
                                               ctx.err << line << '\n';
                                       });
    const bool findings = checks->RunChecks();
    if (checks->lastRunFailed())
        return EXIT_ERROR;
    if (!app::proceedToTransmission(prompter, findings, checks->BlockingErrors()))
        return checks->BlockingErrors() ? EXIT_BLOCKING : EXIT_FINDINGS;

    app::TransmissionEngine engine(session.state(), ctx.folder, session.installation(), session.reference(), *checks,
                                   prompter);
    // The builder saves Ente.ini with the confirmed code before it writes the files.
    if (!engine.builder().build(account, report))
        return engine.builder().lastOutcome() == transmit::TransmissionBuilder::Outcome::Failed
                   ? EXIT_ERROR
                   : EXIT_FINDINGS;
    const transmit::TransmissionPaths& paths = *engine.builder().lastPaths();
    if (account)
        ctx.out << paths.accountFile << '\n';
    if (report)
        ctx.out << paths.reportFile << '\n';
    ctx.out << paths.archive << '\n';
    return EXIT_DONE;
}

} // namespace cli
