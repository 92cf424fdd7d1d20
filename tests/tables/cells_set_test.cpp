/*
 * Tests the command that sets table cells from a file of lines. A test writes the tables into a
 * temporary program folder, runs the command, and then reads the saved files from disk with a new
 * workbook, so it sees only what was really stored. Values pass through the entry rules: refusals
 * are printed and change the exit code, while accepted values are still saved. With the option for
 * locked cells, values are written directly instead.
 */
#include <QFileInfo>
#include <QTextStream>

#include "cli/cli_app.h"
#include "support/cli_run.h"
#include "table_fixture.h"

using namespace tabletest;
using namespace testsupport;

namespace {

// Each test gets its own program folder, as the fixture is built anew for every test.
class CellsSet : public ::testing::Test
{
protected:
    testsupport::TempProgramFolder tmp;

    CliRun set(const QString &table, const QByteArray &lines)
    {
        // One line per cell, as row;column;value. The command gets the path, so the file has to be
        // there before it runs.
        tmp.writeFile(QStringLiteral("valori.txt"), lines);
        return runCli(tmp, {QStringLiteral("cells"), table, QStringLiteral("set"),
                            tmp.path(QStringLiteral("valori.txt"))});
    }
};

} // namespace

// Typing into the table must set off the same work as in the window: recalculate the total, carry
// it to the reconciliation table and leave backup copies.
TEST_F(CellsSet, TypingTable12CarriesItsTotalAndLeavesTheCopies)
{
    // These target cells are locked for the user, yet the program must be able to write the
    // carried total into them.
    writeTable(tmp, QStringLiteral("TabRiconciliazione"),
               [](grid::Workbook &wb) { wb.setLocked(grid::CellRange(9, 2, 35, 2), true); });
    // Row 55 sums rows 11 to 54 of column 11, which gives 12000 + 345.5 = 12345.5 for the two
    // lines below.
    writeTable(tmp, QStringLiteral("Tab12"), [](grid::Workbook &wb) { lockedSum(wb, 55, 11, 11, 54); });
    const CliRun run = set(QStringLiteral("Tab12"), "11;11;12000\n12;11;345.5\n");
    EXPECT_EQ(run.code, cli::EXIT_DONE) << run.err.toStdString();

    grid::Workbook ric;
    ric.ReadWorkbook(tmp.path(QStringLiteral("TabRiconciliazione.vts")));
    EXPECT_EQ(ric.CellNumber(9, 2), 12345.5);
    EXPECT_EQ(ric.CellNumber(33, 2), 12345.5);
    EXPECT_EQ(ric.CellNumber(35, 2), 12345.5);
    // The saved table and both copies must hold the new total, so the copies have to be written
    // after the recalculation.
    for (const QString &file : {QStringLiteral("Tab12.vts"), QStringLiteral("BackupTab/Tab12.vts"),
                                QStringLiteral("BackupTabCurr/Tab12.vts")}) {
        SCOPED_TRACE(file.toStdString());
        grid::Workbook wb;
        wb.ReadWorkbook(tmp.path(file));
        EXPECT_EQ(wb.CellNumber(55, 11), 12345.5);
    }
}

// Four of the five lines are refused for different reasons and one is accepted. The whole error
// output is compared, so wording and order both count.
TEST_F(CellsSet, EachRefusalIsPrintedWithItsMessageAndTheRestIsSaved)
{
    writeTable(tmp, QStringLiteral("Tab12"), [](grid::Workbook &wb) {
        wb.SetCellNumber(21, 10, 7);
        lockedSum(wb, 55, 11, 11, 54);
    });
    writeTable(tmp, QStringLiteral("TabRiconciliazione"));
    const CliRun run = set(QStringLiteral("Tab12"), "21;10;-1\n22;10;1.5\n14;5;10\n55;11;3\n23;10;4\n");
    EXPECT_EQ(run.code, cli::EXIT_FINDINGS);
    // The first message has no row or column because it concerns the settings and not a line of
    // the file. The refusals follow in the order of the input.
    EXPECT_EQ(run.err, QStringLiteral(
                           "Inserire il codice IGOP nella maschera di personalizzazione dei dati "
                           "dell'Ente.\n"
                           "Riga 21, colonna 10: Sono ammessi solo valori positivi\n"
                           "Riga 22, colonna 10: Inserire solo valori Numerici. L'indicatore di percentuale "
                           "(%) non è ammesso\n"
                           "Riga 14, colonna 5: Attenzione.  I contratti di lavoro prevedono (per il "
                           "personale non dirigente) il conglobamento  dell'IIS (\"Indennità Integrativa "
                           "Speciale\") nella voce \"Stipendio\".  Quindi, per le categorie interessate, "
                           "l'intero importo (Stipendio+Ind.) va caricato  cumulativamente nella sola "
                           "colonna \"Stipendio\".\n"
                           "Riga 55, colonna 11: La cella è protetta e non può essere modificata.\n"));
    grid::Workbook wb;
    wb.ReadWorkbook(tmp.path(QStringLiteral("Tab12.vts")));
    // A typed value that is refused empties this cell, so the earlier 7 is gone. A block paste
    // differs here: it keeps the old value.
    EXPECT_EQ(wb.CellText(21, 10), QString()) << "emptied";
    EXPECT_EQ(wb.CellNumber(23, 10), 4.0);
    // The heading is filled in by the save itself; it was not among the values given.
    EXPECT_EQ(wb.CellText(2, 7), QStringLiteral("Cod.Ente:  - ")) << "saved as the window saves";
}

// With this option a number replaces the locked sum, and a word goes into column 5, where the
// entry rules would refuse it. The exit code shows no findings.
TEST_F(CellsSet, AllowLockedStillWritesAsTheProgram)
{
    writeTable(tmp, QStringLiteral("Tab12"), [](grid::Workbook &wb) { lockedSum(wb, 55, 11, 11, 54); });
    tmp.writeFile(QStringLiteral("valori.txt"), "55;11;3\n14;5;abc\n");
    const CliRun run =
        runCli(tmp, {QStringLiteral("cells"), QStringLiteral("Tab12"), QStringLiteral("set"),
                     tmp.path(QStringLiteral("valori.txt")), QStringLiteral("--allow-locked")});
    EXPECT_EQ(run.code, cli::EXIT_DONE) << run.err.toStdString();
    grid::Workbook wb;
    wb.ReadWorkbook(tmp.path(QStringLiteral("Tab12.vts")));
    EXPECT_EQ(wb.CellNumber(55, 11), 3.0);
    EXPECT_EQ(wb.CellText(14, 5), QStringLiteral("abc"));
    // Writing directly skips the steps of a window save, so no backup folder appears.
    EXPECT_FALSE(QFileInfo::exists(tmp.path(QStringLiteral("BackupTab"))));
}

// A note is stored exactly as written. Were it treated as a number, the thousands dot in "1.000"
// could be lost.
TEST_F(CellsSet, NoteCellsTakeTheirTextAsIs)
{
    writeTable(tmp, QStringLiteral("Tab1"));
    // One character above the limit of 250, to test the boundary itself.
    const QByteArray tooLong = "59;1;" + QByteArray(251, 'x') + "\n";
    const CliRun run = set(QStringLiteral("Tab1"), "58;1;1.000 dipendenti (delibera 12/2015)\n" + tooLong);
    EXPECT_EQ(run.code, cli::EXIT_FINDINGS);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Riga 59, colonna 1: Il testo supera i 250 caratteri")))
        << run.err.toStdString();
    grid::Workbook wb;
    wb.ReadWorkbook(tmp.path(QStringLiteral("Tab1.vts")));
    EXPECT_EQ(wb.CellText(58, 1), QStringLiteral("1.000 dipendenti (delibera 12/2015)"));
    // A note that is too long is refused whole; it is not cut to the limit.
    EXPECT_EQ(wb.CellText(59, 1), QString());
}
