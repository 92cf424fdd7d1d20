/*
 * Takes a complete, consistent survey dataset through the command-line check, preflight, export
 * and reference import. Each test starts from the dataset written by the fixture into its own
 * temporary folder, then damages cells, settings or files where it needs a fault. It then compares
 * exit codes, printed findings and written files. Findings are read from standard output and notes
 * from the error stream, a separation several tests depend on.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include "base/italian.h"
#include "base/zip_archive.h"
#include "checks/run_notes.h"
#include "cli/cli_app.h"
#include "grid/workbook.h"
#include "support/cli_run.h"
#include "support/survey_dataset.h"
#include "support/temp_program_folder.h"

namespace {

using Result = testsupport::CliRun;

class Survey : public ::testing::Test
{
protected:
    void SetUp() override { testsupport::writeSurveyDataset(tmp.folder()); }

    Result cli(QStringList args) { return testsupport::runCli(tmp, std::move(args)); }

    /// Sets cells of a saved table as the program does.
    void setCells(const char* stem, std::initializer_list<std::tuple<int, int, double>> cells)
    {
        // The whole table is read, changed and written back, so cells not listed keep their stored
        // values. Each tuple is row, column, value.
        grid::Workbook wb;
        const QString path = tmp.path(QString::fromLatin1(stem) + QStringLiteral(".vts"));
        wb.ReadWorkbook(path);
        for (const auto& [r, c, v] : cells)
            wb.SetCellNumber(r, c, v);
        wb.WriteWorkbook(path, grid::FILE_TYPE_VTS);
    }

    testsupport::TempProgramFolder tmp;
};

QStringList lines(const QString& text)
{
    // Lines are not trimmed, so trailing spaces in a message count when lists are compared.
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

TEST_F(Survey, ConsistentDatasetHasNoFindings)
{
    const Result r = cli({QStringLiteral("check")});
    EXPECT_EQ(r.code, cli::EXIT_DONE) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    // The shipped Iu.dat holds no amount: the run says that the salary check was skipped.
    EXPECT_EQ(r.err.trimmed(), QStringLiteral("Nessuna incongruenza trovata\n\n") + checks::salaryCheckSkippedNote());
}

TEST_F(Survey, FindingsComeInTheirOrderAndTheRunIsRepeatable)
{
    // One more man at year end in category 1 than the balance allows, a Table 15 fund
    // that does not add up, and a report row whose shares do not reach 100.
    setCells("Tab1", {{11, 6, testsupport::datasetMen(1) + 1}});
    setCells("Tab15_2", {{11, 7, 149000}});
    setCells("TabXX18", {{22, 4, 90}});
    // Compared as a whole list below, so a finding that is missing, added or moved fails the test.
    const QStringList expected = {
        QStringLiteral("Squadratura n. 1 <SEGRETARIO A>"),
        QStringLiteral("Squadratura 2 - Tabella 7 <SEGRETARIO A> UOMINI"),
        QStringLiteral("Squadratura 2 - Tabella 8 <SEGRETARIO A> UOMINI"),
        QStringLiteral("Squadratura 2 - Tabella 9 <SEGRETARIO A> UOMINI"),
        QStringLiteral("Incongruenza 9 - Tabella 15.2"),
        QStringLiteral("Tab 18, Codice/Area = 001/Polizia municipale, commerciale e amministrativa - Errore bloccante - "
                       "Percentuale totale di riga diversa da 100"),
    };
    const Result first = cli({QStringLiteral("check")});
    EXPECT_EQ(first.code, cli::EXIT_BLOCKING);
    EXPECT_EQ(lines(first.out), expected);
    // A second run on the same folder must give the same list, so the first may leave nothing
    // behind that changes the result.
    EXPECT_EQ(lines(cli({QStringLiteral("check")}).out), expected);

    // With blocking findings in the report tables the report data cannot be exported.
    const Result exported = cli({QStringLiteral("export"), QStringLiteral("--code"), QStringLiteral("H501"),
                                 QStringLiteral("--relazione"), QStringLiteral("--force")});
    EXPECT_EQ(exported.code, cli::EXIT_FINDINGS);
    EXPECT_TRUE(exported.err.contains(QStringLiteral("Attenzione! Non è possibile esportare i dati della Relazione")));
}

TEST_F(Survey, ExportWritesBothFilesAndTheArchive)
{
    // A settings file of the installation left in the data folder (older versions copied it there).
    tmp.writeFile(QStringLiteral("Installazione.ini"), "[INSTALLAZIONE]\nInitialPassword=Segreta2016\n");
    const Result r = cli({QStringLiteral("export"), QStringLiteral("--code"), QStringLiteral("h501")});
    ASSERT_EQ(r.code, cli::EXIT_DONE) << r.err.toStdString();
    // The code appears in the file name as it was typed, in lower case here, followed by today's
    // date.
    const QString stem = QStringLiteral("Export_h501_") + base::formatFileNameDate(QDate::currentDate());
    EXPECT_EQ(lines(r.out), (QStringList{tmp.path(stem + QStringLiteral(".txt")),
                                         tmp.path(stem + QStringLiteral("_relazione.txt")),
                                         tmp.path(QStringLiteral("invio/") + stem + QStringLiteral(".zip"))}));

    // Each file is paired with the fixed width of its records, counted without the line ending.
    const std::pair<QString, int> files[] = {{stem + QStringLiteral(".txt"), 4250},
                                             {stem + QStringLiteral("_relazione.txt"), 800}};
    // Declared outside the loop so that it gathers the record types of both files, each once, in
    // the order of first appearance.
    QStringList recordTypes;
    for (const auto& [name, width] : files) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = tmp.readFile(name);
        ASSERT_TRUE(bytes.endsWith("END\r\n"));
        // Lines end in CR LF, so splitting at LF leaves the CR on each line and one empty piece
        // after the last.
        const QList<QByteArray> all = bytes.split('\n');
        // Four heading lines, the END line and the empty last piece make six, so more than six
        // means at least one record.
        ASSERT_GT(all.size(), 6);
        EXPECT_EQ(all[0], QByteArray("12.05\r"));
        EXPECT_EQ(all[1], QByteArray("COMUNE DI ROMA\r"));
        EXPECT_EQ(all[3], QByteArray("BEGIN\r"));
        // Records start after BEGIN at index 3 and stop before END. With 10 pieces, END is at 8
        // and the empty piece at 9, so indexes 4 to 7 are checked.
        for (qsizetype i = 4; i < all.size() - 2; ++i) {
            ASSERT_TRUE(all[i].endsWith('\r')) << i;
            // One is taken off for the CR, which does not belong to the record.
            EXPECT_EQ(all[i].size() - 1, width) << "line " << i << ": " << all[i].left(12).toStdString();
            // The first three characters of a record give its type.
            const QString type = QString::fromLatin1(all[i].left(3));
            if (!recordTypes.contains(type))
                recordTypes << type;
            if (width == 4250) {
                // The last of the 4250 positions, index 4249, holds a fixed mark. A field of the
                // wrong length earlier in the record would shift it.
                EXPECT_EQ(all[i].at(4249), 'X') << i;
            }
        }
    }
    // Every section of the return is there, in the order of the file.
    EXPECT_EQ(recordTypes,
              (QStringList{QStringLiteral("T26"), QStringLiteral("D26"), QStringLiteral("T01"), QStringLiteral("D01"),
                           QStringLiteral("T02"), QStringLiteral("D02"), QStringLiteral("T31"), QStringLiteral("D31"),
                           QStringLiteral("T03"), QStringLiteral("D03"), QStringLiteral("T04"), QStringLiteral("D04"),
                           QStringLiteral("T05"), QStringLiteral("D05"), QStringLiteral("T06"), QStringLiteral("D06"),
                           QStringLiteral("T07"), QStringLiteral("D07"), QStringLiteral("T08"), QStringLiteral("D08"),
                           QStringLiteral("T09"), QStringLiteral("D09"), QStringLiteral("T11"), QStringLiteral("D11"),
                           QStringLiteral("T12"), QStringLiteral("D12"), QStringLiteral("T13"), QStringLiteral("D13"),
                           QStringLiteral("T14"), QStringLiteral("D14"), QStringLiteral("T15"), QStringLiteral("D15"),
                           QStringLiteral("T43"), QStringLiteral("D43"), QStringLiteral("T29"), QStringLiteral("D29"),
                           QStringLiteral("T30"), QStringLiteral("D30"), QStringLiteral("T39"), QStringLiteral("D39"),
                           QStringLiteral("T18"), QStringLiteral("D18"), QStringLiteral("T19"), QStringLiteral("D19"),
                           QStringLiteral("T20"), QStringLiteral("D20")}));

    QStringList names;
    for (const base::ZipEntryData& e : base::readZip(tmp.path(QStringLiteral("invio/") + stem + QStringLiteral(".zip"))))
        names << e.name;
    // The two export files must come first in the archive; for the other entries only presence or
    // absence is checked.
    EXPECT_EQ(names.mid(0, 2), (QStringList{stem + QStringLiteral(".txt"), stem + QStringLiteral("_relazione.txt")}));
    EXPECT_TRUE(names.contains(QStringLiteral("Tab1.vts")));
    EXPECT_TRUE(names.contains(QStringLiteral("TabXX20.vts")));
    EXPECT_TRUE(names.contains(QStringLiteral("SI2.ini")));
    // The settings file planted above holds a password, so it must stay out of the archive that is
    // sent.
    EXPECT_FALSE(names.contains(QStringLiteral("Installazione.ini")));
}

TEST_F(Survey, ATableMarkedButMissingStopsTheBuildWithoutArchive)
{
    // Only the table's file is removed; the settings written with the dataset stay as they were.
    QFile::remove(tmp.path(QStringLiteral("Tab8.vts")));
    const Result r = cli({QStringLiteral("export"), QStringLiteral("--code"), QStringLiteral("H501"), QStringLiteral("--conto")});
    EXPECT_NE(r.code, cli::EXIT_DONE);
    // Both a missing folder and an empty one are accepted, since only a file left in it would mean
    // that an archive was produced.
    EXPECT_FALSE(QDir(tmp.path(QStringLiteral("invio"))).exists() &&
                 !QDir(tmp.path(QStringLiteral("invio"))).entryList(QDir::Files).isEmpty());
}

TEST_F(Survey, PreflightListsEveryObstacleWhereTheBuildStopsAtTheFirst)
{
    // The complete return agrees: nothing in the way, and the build then succeeds.
    {
        const Result pre = cli({QStringLiteral("preflight"), QStringLiteral("--code"), QStringLiteral("H501")});
        EXPECT_EQ(pre.code, cli::EXIT_DONE) << pre.out.toStdString();
        EXPECT_TRUE(pre.out.isEmpty());
    }

    // Three faults by hand: a Table 7 count, Table 14 marked compiled but empty, question 15
    // answered "Sì" without the agreement's answer.
    setCells("Tab7", {{11, 5, 3}});
    // The cells are set to zero and the file is kept, so the table exists but holds nothing. This
    // is a different obstacle from a missing file.
    setCells("Tab14", {{9, 3, 0}, {12, 3, 0}, {21, 3, 0}, {25, 3, 0}, {27, 3, 0}});
    ASSERT_EQ(cli({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("x1ConvenzioneAltriEnti"),
                   QStringLiteral("0")})
                  .code,
              cli::EXIT_DONE);
    ASSERT_EQ(cli({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("x1ConvenzioneStipulata"),
                   QStringLiteral("2")})
                  .code,
              cli::EXIT_DONE);

    const Result check = cli({QStringLiteral("check")});
    EXPECT_EQ(check.code, cli::EXIT_BLOCKING);
    EXPECT_TRUE(lines(check.out).contains(QStringLiteral("Squadratura 2 - Tabella 7 <SEGRETARIO A> UOMINI")));
    const Result json = cli({QStringLiteral("check"), QStringLiteral("--format"), QStringLiteral("json")});
    // The output format must not influence the exit status.
    EXPECT_EQ(json.code, check.code);
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"table\": \"Tab7\"")));

    const Result pre = cli({QStringLiteral("preflight"), QStringLiteral("--code"), QStringLiteral("H501")});
    EXPECT_EQ(pre.code, cli::EXIT_BLOCKING);
    const QStringList listed = lines(pre.out);
    // Each line gives the severity, the place and the message. The place is a cell, a whole table
    // or a settings field, depending on the fault.
    const QStringList expected = {
        QStringLiteral("bloccante | Tab7 riga 11 colonna 23 | Squadratura 2 - Tabella 7 <SEGRETARIO A> UOMINI"),
        QStringLiteral("ostacolo | Tab14 | Errore: Nella maschera \"Generale/TAB. COMPILATE\" la Tabella 14  è "
                       "selezionata, ma risulta vuota."),
        QStringLiteral("ostacolo | S.I. 1A CONV, campo x1ConvenzioneStipulata | Rilevati problemi nella 'S.I. 1A': "
                       " - Obbligatorio compilare la Convenzione 1 in 1A_CONV poichè è positiva la risposta alla "
                       "domanda 15 in 1A"),
    };
    // Only presence is required, so further lines and another order are accepted.
    for (const QString& line : expected)
        EXPECT_TRUE(listed.contains(line)) << line.toStdString() << "\n" << pre.out.toStdString();

    // The build, told to go on past the blocking finding, stops at the first obstacle only.
    const Result build = cli({QStringLiteral("export"), QStringLiteral("--code"), QStringLiteral("H501"),
                              QStringLiteral("--force")});
    // With --force the blocking finding no longer decides the status; the obstacle that stops the
    // build gives the findings status instead.
    EXPECT_EQ(build.code, cli::EXIT_FINDINGS);
    EXPECT_TRUE(build.err.contains(QStringLiteral("Obbligatorio compilare la Convenzione 1")));
    // The empty Table 14 is still in the way, but the build has already stopped at the agreement
    // and must not mention it. Only preflight shows both.
    EXPECT_FALSE(build.err.contains(QStringLiteral("la Tabella 14  è selezionata")));
    EXPECT_FALSE(QDir(tmp.path(QStringLiteral("invio"))).exists() &&
                 !QDir(tmp.path(QStringLiteral("invio"))).entryList(QDir::Files).isEmpty());
}

TEST_F(Survey, PreflightListsADamagedWorkbookAndGoesOn)
{
    QFile damaged(tmp.path(QStringLiteral("Tab9.vts")));
    // Truncating removes the valid content, so nothing of the old table can still be read.
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("{ non è un foglio");
    // Closed before the run so that the damaged text has reached the disk.
    damaged.close();
    const Result pre = cli({QStringLiteral("preflight"), QStringLiteral("--code"), QStringLiteral("H501")});
    EXPECT_EQ(pre.code, cli::EXIT_BLOCKING);
    const QStringList listed = lines(pre.out);
    ASSERT_FALSE(listed.isEmpty());
    // The checks go on with the table read as empty: its staff no longer matches Table 1.
    EXPECT_TRUE(listed.contains(QStringLiteral("bloccante | Tab9 riga 10 colonna 15 | Squadratura 2 - Tabella 9 "
                                               "<SEGRETARIO A> UOMINI")))
        << pre.out.toStdString();
    // Counts the obstacle lines naming this table by their prefix, because neither the wording nor
    // the exact number is fixed here.
    const auto damagedLines = std::count_if(listed.begin(), listed.end(), [](const QString& l) {
        return l.startsWith(QStringLiteral("ostacolo | Tab9 |"));
    });
    EXPECT_GE(damagedLines, 1);
}

TEST_F(Survey, ReferenceAmountsMakeTheSalaryCheckFireOnlyOutsideTwoPercent)
{
    // One reference amount per category, the category's average yearly salary in Table 12
    // divided by a factor: beyond 2% either way the check must name the category.
    struct Factor
    {
        double ratio; // reference amount / average salary
        bool fires;
    };
    // The factors lie on both sides of the limit, close to it and far away. A reference at 1.019
    // or 0.981 of the average differs by less than 2% whichever of the two amounts the percentage
    // is taken of; 1.03 and 0.97 exceed it either way.
    const Factor factors[] = {{1.03, true}, {1.015, false}, {1.0, false}, {0.985, false}, {0.97, true},
                              {1.019, false}, {0.981, false}, {1.5, true}, {0.5, true}};
    grid::Workbook tab12;
    tab12.ReadWorkbook(tmp.path(QStringLiteral("Tab12.vts")));
    grid::Workbook tab1;
    tab1.ReadWorkbook(tmp.path(QStringLiteral("Tab1.vts")));
    QByteArray csv = "CODICE;VOCE;IMPORTO\n";
    QStringList expected;
    QSet<QString> codes;
    int tried = 0;
    // Categories 1 to 44 are on rows 11 to 54, and the same row in Table 1 gives the name used in
    // the finding.
    for (int k = 1; k <= 44; ++k) {
        const QString code = tab12.CellText(k + 10, 2).trimmed();
        const double months = tab12.CellNumber(k + 10, 3);
        // Skips rows without a code, two codes left out of the trial, rows without months, which
        // would divide by zero, and codes already used, so that the file has one line per code.
        if (code.isEmpty() || code == u"0D0099" || code == u"0D0100" || months <= 0 || codes.contains(code))
            continue;
        // Scales the amount paid to twelve months: 30000 over 24 months gives 15000 a year, and a
        // ratio of 1.03 then gives a reference of 15450,00.
        const double average = tab12.CellNumber(k + 10, 4) / months * 12;
        if (average <= 0)
            continue;
        codes.insert(code);
        // The counter moves only for categories that are kept, so no factor is lost on a skipped
        // row. The tenth category starts again with 1.03.
        const Factor f = factors[tried++ % std::size(factors)];
        // Italian form with a decimal comma, as an office writes it.
        csv += (code + QStringLiteral(";015;") + QString::number(average * f.ratio, 'f', 2).replace(u'.', u',') +
                QLatin1Char('\n'))
                   .toUtf8();
        // The message ends with a space, which must stay because the lines are compared untrimmed.
        if (f.fires)
            expected << QStringLiteral("Tabella 12 - Incongruenza 2 <elemento ") + tab1.CellText(k + 10, 1).trimmed() +
                            QStringLiteral(" (Cod. ") + code + QStringLiteral(")> ");
    }
    // With fewer than nine categories some factors would never be tried and the test would pass
    // without covering the limits.
    ASSERT_GE(tried, static_cast<int>(std::size(factors))) << "the dataset pays too few categories";

    // Run before the import to show that the dataset has no findings of its own, so those found
    // later come from the loaded amounts.
    const Result before = cli({QStringLiteral("check"), QStringLiteral("--format"), QStringLiteral("json")});
    EXPECT_EQ(before.code, cli::EXIT_DONE);
    EXPECT_TRUE(before.err.contains(checks::salaryCheckSkippedNote()));
    EXPECT_FALSE(before.out.contains(QStringLiteral("Nota")));

    tmp.writeFile(QStringLiteral("importi.csv"), csv);
    const Result loaded =
        cli({QStringLiteral("reference"), QStringLiteral("import-amounts"), tmp.path(QStringLiteral("importi.csv"))});
    ASSERT_EQ(loaded.code, cli::EXIT_DONE) << loaded.err.toStdString();
    // The program must report as many amounts as were written, so none was dropped on the way.
    EXPECT_EQ(loaded.out, QStringLiteral("Iu.dat: %1 importi di riferimento caricati.\n").arg(tried));

    const Result after = cli({QStringLiteral("check")});
    EXPECT_EQ(after.code, cli::EXIT_FINDINGS) << after.err.toStdString();
    // Equality covers both directions: the factors beyond the limit must be reported, and those
    // within it must not appear.
    EXPECT_EQ(lines(after.out), expected);
    // Once amounts are loaded the check really runs, so the note about skipping it must disappear
    // from check and preflight alike.
    EXPECT_FALSE(after.err.contains(checks::salaryCheckSkippedNote()));
    const Result preflight = cli({QStringLiteral("preflight")});
    EXPECT_FALSE(preflight.err.contains(checks::salaryCheckSkippedNote()));
}

TEST_F(Survey, SkippedSalaryCheckIsANoteNeverAFinding)
{
    // A finding of its own, with the shipped empty Iu.dat: the note goes to the error
    // stream beside it; the findings, their JSON and the exit status stay as they are.
    setCells("Tab15_2", {{11, 7, 149000}});
    const Result plain = cli({QStringLiteral("check")});
    EXPECT_EQ(plain.code, cli::EXIT_FINDINGS);
    EXPECT_EQ(lines(plain.out), QStringList{QStringLiteral("Incongruenza 9 - Tabella 15.2")});
    // The note must appear exactly once, not once per category or table.
    EXPECT_EQ(plain.err.count(checks::salaryCheckSkippedNote()), 1) << plain.err.toStdString();

    const Result json = cli({QStringLiteral("check"), QStringLiteral("--format"), QStringLiteral("json")});
    EXPECT_EQ(json.code, cli::EXIT_FINDINGS);
    EXPECT_FALSE(json.out.contains(QStringLiteral("Nota")));
    // Parsing gives a null document when the text is not valid JSON, so this fails if anything
    // else is mixed into standard output.
    EXPECT_FALSE(QJsonDocument::fromJson(json.out.toUtf8()).isNull()) << json.out.toStdString();
    EXPECT_EQ(json.err.count(checks::salaryCheckSkippedNote()), 1);

    const Result preflight = cli({QStringLiteral("preflight")});
    // The same finding that gives check the findings status is only a notice in preflight, which
    // still ends with the done status.
    EXPECT_EQ(preflight.code, cli::EXIT_DONE) << preflight.err.toStdString();
    EXPECT_EQ(lines(preflight.out),
              QStringList{QStringLiteral("avviso | Tab15_2 riga 47 colonna 3 | Incongruenza 9 - Tabella 15.2")});
    EXPECT_EQ(preflight.err.count(checks::salaryCheckSkippedNote()), 1);
}
