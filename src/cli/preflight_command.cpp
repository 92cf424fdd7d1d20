/*
 * Runs the checks that come before building the output file and reports what they found, without
 * building it. The single-folder command reads its options, loads a Session and prints the result
 * as text or JSON; preflightFolder does the same for a run over several folders and fills a
 * FolderRun. Both turn wouldBuild() into the exit code, so warnings alone do not decide it.
 */
#include "app/preflight.h"
#include "base/error.h"
#include "cli/cli_app.h"
#include "cli/cli_prompter.h"
#include "cli/finding_output.h"
#include "cli/folder_runs.h"
#include "cli/session.h"

namespace cli {

namespace {

QString kindOf(const checks::Finding& f, bool obstacle)
{
    // An obstacle is named as such whatever its flags say; a finding with report set but not
    // blocking is still an "avviso".
    if (obstacle)
        return QStringLiteral("ostacolo");
    if (f.blocking && f.report)
        return QStringLiteral("bloccante relazione");
    return f.blocking ? QStringLiteral("bloccante") : QStringLiteral("avviso");
}

/// One line per item: kind, location and text; the line breaks of a text become blanks.
QStringList plainLines(const checks::Findings& list, bool obstacles)
{
    QStringList lines;
    for (const checks::Finding& f : list) {
        QString text = f.text;
        // The pair is replaced before the single characters, so "a\r\nb" becomes "a b" with one
        // blank instead of two.
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const QString where = f.where.describe();
        lines << kindOf(f, obstacles) + QStringLiteral(" | ") + (where.isEmpty() ? QStringLiteral("-") : where) +
                     QStringLiteral(" | ") + text;
    }
    return lines;
}

} // namespace

int runPreflight(CommandContext& ctx)
{
    const QString usage =
        QStringLiteral("Uso: preflight [--code CODICE] [--conto] [--relazione] [--format testo|json]");
    // Has to come before the loop, which answers any argument it does not know with the usage
    // error.
    const OutputFormat format = takeFormat(ctx.args, usage);
    QString code;
    bool account = false;
    bool report = false;
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        const QString& a = ctx.args[i];
        // A --code with nothing after it fails this test and ends in the usage error; otherwise
        // the next argument is taken as the code, even if it starts with dashes.
        if (a == u"--code" && i + 1 < ctx.args.size())
            code = ctx.args[++i];
        else if (a == u"--conto")
            account = true;
        else if (a == u"--relazione")
            report = true;
        else
            throw base::Error(usage);
    }
    if (!account && !report)
        account = report = true; // both choices are checked when the dialog opens

    CliPrompter prompter(ctx.err);
    Session session(*ctx.access);
    const app::PreflightResult result = app::runPreflight(session.state(), ctx.folder, session.installation(),
                                                          session.reference(), account, report, code);
    // Notes go to the error stream, so that the output stream carries just the findings, or one
    // JSON document.
    for (const QString& note : result.notes)
        ctx.err << note << '\n';
    if (format == OutputFormat::Json) {
        ctx.out << QString::fromStdString(findingListsJson({{"findings", &result.findings}, {"obstacles", &result.obstacles}},
                                                           {{"wouldBuild", result.wouldBuild()}}))
                << '\n';
    } else {
        for (const QString& line : plainLines(result.findings, false) + plainLines(result.obstacles, true))
            ctx.out << line << '\n';
        // The verdict in words belongs to the text format; JSON carries it as wouldBuild.
        ctx.err << (result.wouldBuild() ? "Nessun ostacolo alla creazione del file."
                                        : "La creazione del file si fermerebbe: correggere quanto elencato.")
                << '\n';
    }
    return result.wouldBuild() ? EXIT_DONE : EXIT_BLOCKING;
}

FolderRun preflightFolder(app::FolderAccess& access, CliPrompter& prompter, const checks::FindingsView& view)
{
    Session session(access);
    const app::PreflightResult result =
        app::runPreflight(session.state(), access.folder(), session.installation(), session.reference(), true, true);
    // The lines reach the view before the notes are shown; both the account and the report are
    // checked here, with no code given.
    view(plainLines(result.findings, false) + plainLines(result.obstacles, true));
    for (const QString& note : result.notes)
        prompter.message(note);
    FolderRun run;
    run.notes = result.notes;
    run.findingList = result.all();
    run.findings = static_cast<int>(run.findingList.size());
    run.blocking = !result.wouldBuild();
    run.exitCode = result.wouldBuild() ? EXIT_DONE : EXIT_BLOCKING;
    return run;
}

} // namespace cli
