/*
 * Runs the checks on one folder and, if their outcome allows, builds the transmission files and
 * the archive. Questions raised on the way go to the prompter, so the entity code and the answers
 * are registered first, and forcing is simply one of those answers. The result is a FolderRun
 * whose exit code tells a failure, blocking findings and other stops apart. runExport turns the
 * arguments into the choice, then prints the written paths on the output stream, with the findings
 * going to the error stream.
 */
#include "app/engines.h"
#include "app/shell_texts.h"
#include "base/error.h"
#include "cli/cli_app.h"
#include "cli/folder_runs.h"
#include "cli/session.h"
#include "grid/workbook_cache.h"

namespace cli {

namespace {

const char* const USAGE = "Uso: export --code CODICE | --code-from-settings [--conto] [--relazione] [--force]";

} // namespace

FolderRun exportFolder(app::FolderAccess& access, const ExportChoice& choice, CliPrompter& prompter,
                       const checks::FindingsView& view)
{
    const base::ProgramFolder& folder = access.folder();
    Session session(access);
    QString code = choice.code;
    if (choice.codeFromSettings) {
        code = session.state().text(QStringLiteral("BELFIORE")).trimmed();
        if (code.isEmpty())
            throw base::Error(QStringLiteral("Il codice Belfiore dell'Ente (BELFIORE) non è indicato nel file ") +
                              folder.path(QStringLiteral("Ente.ini")));
    }
    prompter.setInput(QStringLiteral("Inserire Codice Ente"), code);
    prompter.setAnswer(QStringLiteral("L'Ente che trasmette è"), base::Prompter::Answer::Yes);
    // Findings that do not block go on, as a person who reads them may; blocking ones
    // only when forced.
    prompter.setAnswer(app::texts::inconsistenciesQuestion(), base::Prompter::Answer::Yes);
    prompter.setAnswer(app::texts::blockingErrorsQuestion(),
                       choice.force ? base::Prompter::Answer::Yes : base::Prompter::Answer::No);

    FolderRun run;
    // The check run and the build read each workbook once.
    grid::WorkbookCache workbooks(folder);
    // Lives to the end of the function, so it spans both the checks and the build.
    const grid::WorkbookCache::Hold hold(workbooks);
    auto checks = app::makeCheckRunner(session.state(), workbooks, session.reference(), prompter, view);
    app::TransmissionEngine engine(session.state(), folder, session.installation(), session.reference(), *checks,
                                   prompter);
    // The archive's files are compressed while the checks run.
    engine.builder().compressArchiveAhead();
    const bool findings = checks->RunChecks();
    run.findings = static_cast<int>(checks->findings().size());
    run.blocking = checks->BlockingErrors();
    // Tested before the question of going on: a run that failed is an error (2), whatever findings
    // it had gathered.
    if (checks->lastRunFailed()) {
        run.exitCode = EXIT_ERROR;
        return run;
    }
    if (!app::proceedToTransmission(prompter, findings, checks->BlockingErrors())) {
        // A stop here gives 3 with blocking findings and 1 without.
        run.exitCode = checks->BlockingErrors() ? EXIT_BLOCKING : EXIT_FINDINGS;
        if (run.blocking)
            run.reason = QStringLiteral("File non creati: errori bloccanti (--force per crearli comunque)");
        return run;
    }

    // The builder saves Ente.ini with the confirmed code before it writes the files.
    if (!engine.builder().build(choice.account, choice.report)) {
        run.exitCode = engine.builder().lastOutcome() == transmit::TransmissionBuilder::Outcome::Failed
                           ? EXIT_ERROR
                           : EXIT_FINDINGS;
        return run;
    }
    // Read only after build has returned true, since the result is dereferenced without a test.
    const transmit::TransmissionPaths& paths = *engine.builder().lastPaths();
    if (choice.account)
        run.written << paths.accountFile;
    if (choice.report)
        run.written << paths.reportFile;
    run.written << paths.archive;
    run.exitCode = EXIT_DONE;
    return run;
}

int runExport(CommandContext& ctx)
{
    ExportChoice choice;
    // The defaults are true; they are cleared here so that a given flag can be told from an absent
    // one.
    choice.account = false;
    choice.report = false;
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        const QString& a = ctx.args[i];
        // A `--code` in last place has no value, fails this test and ends in the usage error
        // below.
        if (a == u"--code" && i + 1 < ctx.args.size())
            choice.code = ctx.args[++i];
        else if (a == u"--code-from-settings")
            choice.codeFromSettings = true;
        else if (a == u"--conto")
            choice.account = true;
        else if (a == u"--relazione")
            choice.report = true;
        else if (a == u"--force")
            choice.force = true;
        else
            throw base::Error(QString::fromUtf8(USAGE));
    }
    // Exactly one source for the code is allowed: with neither, true == true throws; with both,
    // false == false throws. `--code` alone compares false with true and passes.
    if (choice.code.isEmpty() == !choice.codeFromSettings)
        throw base::Error(QString::fromUtf8(USAGE));
    if (!choice.account && !choice.report)
        choice.account = choice.report = true; // both choices are checked when the dialog opens

    CliPrompter prompter(ctx.err);
    const FolderRun run = exportFolder(*ctx.access, choice, prompter, [&ctx](const QStringList& lines) {
        for (const QString& line : lines)
            ctx.err << line << '\n';
    });
    for (const QString& path : run.written)
        ctx.out << path << '\n';
    return run.exitCode;
}

} // namespace cli
