/*
 * Runs one job over many entity folders in parallel and reports the outcome. The arguments are
 * parsed into a job, folders and options, the folders are resolved to entities, and a worker pool
 * fills one result per entity while a progress view draws on standard error. Arguments that gave
 * no usable folder are then added as failed results, so the table, the optional report and the
 * exit status all work from the same list.
 */
#include <algorithm>
#include <chrono>
#include <thread>

#include "base/error.h"
#include "batch/batch_report.h"
#include "batch/entity_folders.h"
#include "batch/interrupt.h"
#include "batch/progress_view.h"
#include "batch/terminal.h"
#include "cli/batch_jobs.h"
#include "cli/cli_app.h"

namespace cli {

namespace {

/// How long each worker waits after an entity when CONTOANNUALE_BATCH_PAUSE_MS is set
/// (whole milliseconds, at most ten seconds): lets a test interrupt a run that would
/// otherwise end before the interrupt arrives. Nothing else reads it.
std::chrono::milliseconds pauseAfterEachEntity()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("CONTOANNUALE_BATCH_PAUSE_MS", &ok);
    // Unset or not a whole number gives no pause; -5 becomes 0 and 60000 becomes 10000.
    return std::chrono::milliseconds(ok ? std::clamp(ms, 0, 10000) : 0);
}

QString usage()
{
    QStringList names;
    for (const BatchJob& job : batchJobs())
        names << QString::fromLatin1(job.name);
    return QStringLiteral("Uso: batch ") + names.join(QLatin1Char('|')) +
           QStringLiteral(" CARTELLA... [--jobs N] [--report FILE.csv|FILE.json] [--code-from-settings] [--force]");
}

struct BatchArguments
{
    const BatchJob* job = nullptr;
    QStringList folders;
    // 0 means that --jobs was not given, and runBatch then takes the pool's default; parse accepts
    // no 0 from the user.
    int workers = 0;
    QString report;
    BatchOptions options;
};

BatchArguments parse(const QStringList& args)
{
    BatchArguments parsed;
    // The empty test has to come first, because first() needs a non-empty list. The job pointer is
    // set inside the condition, so past this line it is never null.
    if (args.isEmpty() || !(parsed.job = findBatchJob(args.first())))
        throw base::Error(usage());
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option that takes a value matches only when an argument follows. A final "--jobs"
        // therefore falls through to the "--" branch and gives the usage, while "--jobs --force"
        // takes "--force" as the number and is refused.
        if (a == u"--jobs" && i + 1 < args.size()) {
            bool ok = false;
            parsed.workers = args[++i].toInt(&ok);
            if (!ok || parsed.workers < 1 || parsed.workers > 256)
                throw base::Error(QStringLiteral("Il numero di lavori paralleli (--jobs) deve essere tra 1 e 256."));
        } else if (a == u"--report" && i + 1 < args.size()) {
            parsed.report = args[++i];
            if (!batch::isReportName(parsed.report))
                throw base::Error(QStringLiteral("Il file del resoconto deve terminare in .csv o .json."));
        } else if (a == u"--code-from-settings") {
            parsed.options.codeFromSettings = true;
        } else if (a == u"--force") {
            parsed.options.force = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            throw base::Error(usage());
        } else {
            // Anything without a leading "--" counts as a folder, even before or between options;
            // whether it exists is not looked at here.
            parsed.folders << a;
        }
    }
    if (parsed.folders.isEmpty())
        throw base::Error(usage());
    // One code for every entity would be wrong for all but one: each takes its own.
    if (QLatin1String(parsed.job->name) == QLatin1String("export") && !parsed.options.codeFromSettings)
        throw base::Error(QStringLiteral("batch export prende il codice Belfiore di ogni Ente dal suo Ente.ini: "
                                         "indicare --code-from-settings."));
    return parsed;
}

} // namespace

int runBatch(CommandContext& ctx)
{
    const BatchArguments parsed = parse(ctx.args);
    const batch::EntityFolders found = batch::findEntityFolders(parsed.folders);

    batch::BatchSummary summary;
    summary.job = QString::fromLatin1(parsed.job->name);
    std::vector<batch::EntityResult> entities;
    for (const QString& dir : found.folders) {
        batch::EntityResult r;
        r.folder = dir;
        entities.push_back(r);
    }

    // Standard error carries the progress, so its own terminal state and width count, not those of
    // standard output. Without a terminal the width is 80.
    const bool terminal = batch::writesToTerminal(ctx.err);
    batch::ProgressView view(ctx.err, terminal, terminal ? batch::terminalWidth(stderr) : 80);
    // Watched until the report is written: a Ctrl+C that comes after the last entity (or
    // while the summary and the report are written) no longer ends the process half-way.
    const batch::InterruptWatch interrupts;
    {
        batch::EntityJob job = parsed.job->make(parsed.options, ctx.folder.installDir());
        if (const std::chrono::milliseconds pause = pauseAfterEachEntity(); pause.count() > 0) {
            // The job is moved into the wrapper before the wrapper replaces it, so the new job
            // does not call itself. The pause comes after the inner job, when the entity's result
            // is already filled.
            job = [inner = std::move(job), pause](const QString& folder, batch::EntityResult& result) {
                inner(folder, result);
                std::this_thread::sleep_for(pause);
            };
        }
        batch::WorkerPool pool(parsed.workers > 0 ? parsed.workers : batch::WorkerPool::defaultWorkers(),
                               std::move(job));
        // The flag is handed to the pool so that an interrupt can stop the run early; entities it
        // never reached come back as NotRun and get their reason below.
        summary.entities = pool.run(std::move(entities), batch::InterruptWatch::flag(),
                                    [&view](const batch::Progress& p) { view.show(p); });
        // Read once, right after the run: a Ctrl+C during the summary or the report does not mark
        // a finished run as interrupted.
        summary.interrupted = batch::InterruptWatch::flag().load();
    }
    view.finish();
    // Added after the run, since there is no folder to work on. As Failed results they still count
    // in the exit status, even when all the entities found went well.
    for (const batch::EntityFolders::Problem& problem : found.problems) {
        batch::EntityResult r;
        r.folder = problem.argument;
        r.outcome = batch::Outcome::Failed;
        r.reason = problem.reason;
        summary.entities.push_back(r);
    }
    for (batch::EntityResult& r : summary.entities) {
        if (r.outcome == batch::Outcome::NotRun && r.reason.isEmpty())
            r.reason = QStringLiteral("Non eseguito: lavoro interrotto.");
    }

    ctx.out << batch::summaryTable(summary);
    // Flushed before the report is written, so the table is already out if writeReport throws.
    ctx.out.flush();
    if (summary.interrupted)
        ctx.err << "Interrotto: gli enti in corso sono stati completati, gli altri non sono stati eseguiti.\n";
    if (!parsed.report.isEmpty()) {
        batch::writeReport(parsed.report, summary); // throws: exit 2 with its message
        ctx.err << "Resoconto scritto in " << parsed.report << '\n';
    }
    return batch::exitStatus(summary.entities);
}

} // namespace cli
