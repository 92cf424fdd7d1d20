/*
 * Checks how a batch summary is turned into CSV, JSON, a text table and an exit status, how the
 * report file is written, and how progress is shown during a run. Most tests share one sample of
 * four rows with awkward texts, so the differences between the forms can be read side by side: CSV
 * rounds and flattens values while JSON keeps them as they are. The file test injects a fault at
 * each step of the write, and the progress tests compare the bar and the plain lines as strings,
 * without a terminal.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QDir>

#include "base/error.h"
#include "base/safe_file.h"
#include "batch/batch_report.h"
#include "batch/progress_view.h"
#include "store/csv_line.h"
#include "support/temp_program_folder.h"

namespace {

// The texts are decoded as UTF-8 because some hold accented letters. The lists are taken by value
// and moved into the row.
batch::EntityResult entity(const char* folder, const char* name, const char* code, batch::Outcome outcome,
                           int findings, bool blocking, QStringList files, double seconds, const char* reason,
                           QStringList messages = {})
{
    batch::EntityResult r;
    r.folder = QString::fromUtf8(folder);
    r.entityName = QString::fromUtf8(name);
    r.entityCode = QString::fromUtf8(code);
    r.outcome = outcome;
    r.findings = findings;
    r.blocking = blocking;
    r.files = std::move(files);
    r.seconds = seconds;
    r.reason = QString::fromUtf8(reason);
    r.messages = std::move(messages);
    return r;
}

/// Rows whose texts hold what a CSV or JSON writer can get wrong: separators, quotes,
/// line breaks, accents.
batch::BatchSummary sample()
{
    // One row each for clean, blocking, failed and not run, but none with plain findings. The
    // interrupted flag keeps its default, which the JSON test expects to be false.
    batch::BatchSummary s;
    s.job = QStringLiteral("export");
    s.entities = {
        entity("/enti/ente001", "COMUNE DI FORLÌ", "D704", batch::Outcome::Clean, 0, false,
               {QStringLiteral("/enti/ente001/Export_D704.txt"), QStringLiteral("/enti/ente001/invio/Export_D704.zip")},
               12.34, ""),
        entity("/enti/ente;002", "COMUNE \"DI\" PROVA", "A001", batch::Outcome::Blocking, 2, true, {}, 0.5,
               "File non creati: errori bloccanti", {QStringLiteral("Squadratura n. 1"), QStringLiteral("Tab 18")}),
        entity("/enti/ente003", "", "", batch::Outcome::Failed, 0, false, {}, 0.04,
               "Impossibile leggere\r\nil file Tab7.vts"),
        entity("/enti/ente004", "COMUNE DI VAIE", "L538", batch::Outcome::NotRun, 0, false, {}, 0,
               "Non eseguito"),
    };
    return s;
}

// Checks the frame of the file and strips it: the byte order mark in front, and a CRLF after the
// last record, which leaves one empty part at the end of the split. A CRLF left inside a field
// would give an extra line and upset the count in the caller.
QStringList csvLines(const QByteArray& bytes)
{
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString());
    return lines;
}

} // namespace

TEST(BatchReport, CsvReadsBackFieldByFieldWithTheProjectsReader)
{
    const QStringList lines = csvLines(batch::summaryCsv(sample()));
    // Seconds have one decimal and a comma: 12.34 becomes 12,3 and 0.04 becomes 0,0. The folder
    // uses the separators of the platform while the written files keep theirs, and the line break
    // inside the third reason becomes a single space.
    const QStringList expected[] = {
        {QStringLiteral("Cartella"), QStringLiteral("Ente"), QStringLiteral("Codice"), QStringLiteral("Esito"),
         QStringLiteral("Rilievi"), QStringLiteral("Bloccanti"), QStringLiteral("File scritti"),
         QStringLiteral("Secondi"), QStringLiteral("Note")},
        {QDir::toNativeSeparators(QStringLiteral("/enti/ente001")), QStringLiteral("COMUNE DI FORLÌ"),
         QStringLiteral("D704"), QStringLiteral("clean"), QStringLiteral("0"), QStringLiteral("NO"),
         QStringLiteral("/enti/ente001/Export_D704.txt | /enti/ente001/invio/Export_D704.zip"),
         QStringLiteral("12,3"), QString()},
        {QDir::toNativeSeparators(QStringLiteral("/enti/ente;002")), QStringLiteral("COMUNE \"DI\" PROVA"),
         QStringLiteral("A001"), QStringLiteral("blocking"), QStringLiteral("2"), QStringLiteral("SI"), QString(),
         QStringLiteral("0,5"), QStringLiteral("File non creati: errori bloccanti")},
        {QDir::toNativeSeparators(QStringLiteral("/enti/ente003")), QString(), QString(), QStringLiteral("failed"),
         QStringLiteral("0"), QStringLiteral("NO"), QString(), QStringLiteral("0,0"),
         QStringLiteral("Impossibile leggere il file Tab7.vts")},
        {QDir::toNativeSeparators(QStringLiteral("/enti/ente004")), QStringLiteral("COMUNE DI VAIE"),
         QStringLiteral("L538"), QStringLiteral("not_run"), QStringLiteral("0"), QStringLiteral("NO"), QString(),
         QStringLiteral("0,0"), QStringLiteral("Non eseguito")},
    };
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(std::size(expected)));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].toStdString());
        // The semicolon in the second folder and the quotes in its name come back whole only if
        // the writer quoted them as the reader expects.
        const std::optional<QStringList> fields = store::splitCsvLine(lines[i]);
        ASSERT_TRUE(fields.has_value());
        EXPECT_EQ(*fields, expected[i]);
    }
}

TEST(BatchReport, JsonHoldsEveryRowForPrograms)
{
    const batch::BatchSummary summary = sample();
    const nlohmann::json doc = nlohmann::json::parse(batch::summaryJson(summary).toStdString());
    EXPECT_EQ(doc.at("job"), "export");
    EXPECT_EQ(doc.at("interrupted"), false);
    // The failed and the not run row both call for 2, which outranks the 3 of the blocking row.
    EXPECT_EQ(doc.at("exit_status"), 2);
    const nlohmann::json& rows = doc.at("entities");
    ASSERT_EQ(rows.size(), summary.entities.size());
    const char* results[] = {"clean", "blocking", "failed", "not_run"};
    // Values are compared with the untouched summary: the reason keeps its line break and the
    // folder its forward slashes, unlike in the CSV.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const batch::EntityResult& r = summary.entities[i];
        EXPECT_EQ(rows[i].at("folder").get<std::string>(), r.folder.toStdString());
        EXPECT_EQ(rows[i].at("entity").get<std::string>(), r.entityName.toStdString());
        EXPECT_EQ(rows[i].at("code").get<std::string>(), r.entityCode.toStdString());
        EXPECT_EQ(rows[i].at("result").get<std::string>(), results[i]);
        EXPECT_EQ(rows[i].at("findings").get<int>(), r.findings);
        EXPECT_EQ(rows[i].at("blocking").get<bool>(), r.blocking);
        EXPECT_EQ(rows[i].at("files").size(), static_cast<std::size_t>(r.files.size()));
        // The full value is kept, 12.34 and not the 12.3 of the CSV.
        EXPECT_DOUBLE_EQ(rows[i].at("seconds").get<double>(), r.seconds);
        EXPECT_EQ(rows[i].at("reason").get<std::string>(), r.reason.toStdString());
        EXPECT_EQ(rows[i].at("messages").size(), static_cast<std::size_t>(r.messages.size()));
    }
    // The loop compares only the sizes of the lists; these two lines check their contents and
    // order at one place each.
    EXPECT_EQ(rows[1].at("messages")[1], "Tab 18");
    EXPECT_EQ(rows[0].at("files")[1], "/enti/ente001/invio/Export_D704.zip");
}

TEST(BatchReport, TableAlignsEveryColumnAndCountsTheOutcomes)
{
    batch::BatchSummary summary = sample();
    // Set by hand to bring out the closing "(interrotto)" of the counts line.
    summary.interrupted = true;
    const QStringList lines = batch::summaryTable(summary).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Heading, four rows and the counts. The line break in the third reason must not reach the
    // table, or there would be more.
    ASSERT_EQ(lines.size(), 6);
    // The columns are located from the heading, and each row must start its own cell at the same
    // position.
    const qsizetype outcomeColumn = lines[0].indexOf(QStringLiteral("Esito"));
    const qsizetype noteColumn = lines[0].indexOf(QStringLiteral("Note"));
    const char* outcomes[] = {"ok", "bloccante", "errore", "non eseguito"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(lines[i + 1].toStdString());
        // qstrlen counts bytes, which equals characters here because the four words are plain
        // ASCII.
        EXPECT_EQ(lines[i + 1].mid(outcomeColumn, qstrlen(outcomes[i])), QString::fromUtf8(outcomes[i]));
        if (!summary.entities[static_cast<std::size_t>(i)].reason.isEmpty()) {
            // Four characters are enough to prove where the note begins; the rest of the note is
            // not checked.
            EXPECT_EQ(lines[i + 1].mid(noteColumn, 4), summary.entities[static_cast<std::size_t>(i)].reason.left(4));
        }
    }
    // An outcome that did not occur is still listed, with a 0.
    EXPECT_EQ(lines[5], QStringLiteral("Enti: 4; ok 1, con rilievi 0, con errori bloccanti 1, non riusciti 1, "
                                       "non eseguiti 1 (interrotto)"));
}

TEST(BatchReport, ExitStatusIsThatOfTheWorstEntity)
{
    using O = batch::Outcome;
    struct Case
    {
        std::vector<O> outcomes;
        int status;
    };
    // The numbers are not in order of gravity: from mild to grave they run 0, 1, 3, 2. Blocking
    // with Failed gives 2, so taking the highest number, 3, would be wrong. No entities at all
    // counts as 0, and an entity not run weighs as much as a failure.
    const Case cases[] = {{{}, 0},
                          {{O::Clean, O::Clean}, 0},
                          {{O::Clean, O::Findings}, 1},
                          {{O::Findings, O::Blocking, O::Clean}, 3},
                          {{O::Blocking, O::Failed}, 2},
                          {{O::Clean, O::NotRun}, 2}};
    for (const Case& c : cases) {
        std::vector<batch::EntityResult> results;
        for (O o : c.outcomes) {
            batch::EntityResult r;
            r.outcome = o;
            results.push_back(r);
        }
        EXPECT_EQ(batch::exitStatus(results), c.status) << c.outcomes.size();
    }
}

TEST(BatchReport, WritesTheFormTheNameAsksForAndKeepsTheOldFileOnAFailure)
{
    testsupport::TempProgramFolder tmp;
    const batch::BatchSummary summary = sample();
    struct Case
    {
        const char* name;
        QByteArray expected;
    };
    // The upper-case name shows that the extension is matched without regard to case. The file
    // must hold exactly the bytes that the two formatting functions return.
    const Case cases[] = {{"resoconto.csv", batch::summaryCsv(summary)},
                          {"RESOCONTO.JSON", batch::summaryJson(summary)}};
    // Every point where the write can fail: before the rename the old report stays whole;
    // a failed sync of the folder is reported with the new one in place.
    const std::pair<base::FileStep, bool> failures[] = {
        {base::FileStep::Open, false}, {base::FileStep::Write, false},  {base::FileStep::Flush, false},
        {base::FileStep::Sync, false}, {base::FileStep::Rename, false}, {base::FileStep::SyncFolder, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tmp.path(QString::fromLatin1(c.name));
        for (const auto& [step, renamed] : failures) {
            SCOPED_TRACE(static_cast<int>(step));
            // Put back before each fault, because the SyncFolder step leaves the new report in
            // place.
            tmp.writeFile(QString::fromLatin1(c.name), "old");
            {
                // The inner block ends the fault before the file is read back and before the next
                // write.
                base::ScopedFileFault fault(step, 1);
                EXPECT_THROW(batch::writeReport(path, summary), base::Error);
            }
            EXPECT_EQ(tmp.readFile(QString::fromLatin1(c.name)), renamed ? c.expected : QByteArray("old"));
            // Whatever step failed, no temporary file may stay behind, hidden ones included.
            EXPECT_EQ(QDir(tmp.folder().dir()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp")),
                      QStringList());
        }
        // With no fault active the same call replaces the old content.
        batch::writeReport(path, summary);
        EXPECT_EQ(tmp.readFile(QString::fromLatin1(c.name)), c.expected);
    }
    // A name with neither extension is refused before any file is created.
    EXPECT_THROW(batch::writeReport(tmp.path(QStringLiteral("resoconto.txt")), summary), base::Error);
    EXPECT_FALSE(QFileInfo::exists(tmp.path(QStringLiteral("resoconto.txt"))));
}

TEST(ProgressView, BarFitsTheTerminalAndShowsCountsFailuresAndTimeLeft)
{
    batch::Progress p;
    p.total = 10;
    p.done = 4;
    p.failed = 1;
    p.elapsedSeconds = 20; // 5 s an entity: 30 s left
    // Narrow widths only have to respect the limit. From 60 columns on, the whole text and a bar
    // are expected as well.
    for (int width : {10, 20, 45, 60, 79, 200}) {
        SCOPED_TRACE(width);
        const QString line = batch::ProgressView::barLine(p, width);
        EXPECT_LE(line.size(), width);
        if (width >= 60) {
            EXPECT_TRUE(line.startsWith(QLatin1Char('[')));
            EXPECT_TRUE(line.contains(QStringLiteral(" 4/10 enti, 1 errori, mancano 00:30")));
            // The opening bracket is at 0, so the index of the closing one less 1 is the number of
            // cells between them. With 4 of 10 done, 30 cells would hold 12 marks and 47 would
            // hold 18, rounded down.
            const qsizetype bar = line.indexOf(QLatin1Char(']')) - 1;
            EXPECT_EQ(line.count(QLatin1Char('#')), bar * 4 / 10);
        }
    }
    // With nothing done there is no pace to reckon from, so dashes replace the time although 20
    // seconds have passed.
    p.done = 0;
    EXPECT_TRUE(batch::ProgressView::barLine(p, 80).contains(QStringLiteral("mancano --:--")));
}

TEST(ProgressView, WritesOnePlainLinePerEntityWhenNotOnATerminal)
{
    QString text;
    QTextStream err(&text);
    // The false selects the output for a stream that is not a terminal.
    batch::ProgressView view(err, false, 80);
    // Kept in a variable because p.finished points into its rows during the loop.
    const batch::BatchSummary summary = sample();
    batch::Progress p;
    p.total = 4;
    view.show(p); // a tick of the clock: nothing
    for (const batch::EntityResult& r : summary.entities) {
        // Raised before show, so that the first line reads "[1/4]" and not "[0/4]".
        ++p.done;
        p.finished = &r;
        view.show(p);
    }
    view.finish();
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Four lines for four entities: neither the tick before the loop nor finish adds one.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("[1/4] %1 (COMUNE DI FORLÌ): ok").arg(QDir::toNativeSeparators(QStringLiteral("/enti/ente001"))));
    // The number in brackets is the count of findings, 2 in this row.
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(": bloccante (2) - File non creati: errori bloccanti")));
    // The two spaces are intended: here CR and LF each become a space, while the CSV folds the
    // pair into one.
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(": errore - Impossibile leggere  il file Tab7.vts")));
    // A carriage return is what redraws a bar in place, and it would garble a log. The one in the
    // third reason must be gone too.
    EXPECT_FALSE(text.contains(QLatin1Char('\r')));
}
