/*
 * Runs the cells command in-process on a temporary folder holding a small table, and checks the
 * exit code, both output streams and the saved file. A test calls writeTable first, then runCells,
 * and reads the result back through a second run or by opening the workbook. Entries travel as
 * row;column;value lines with a point for decimals. The exit codes separate three outcomes: done,
 * some entries refused while the accepted ones are saved, and an error that leaves the table's
 * bytes as they were.
 */
#include <QTextStream>

#include <gtest/gtest.h>

#include "cli/cli_app.h"
#include "grid/workbook.h"
#include "grid_fixtures.h"
#include "support/temp_program_folder.h"

using namespace grid;

namespace {

struct CliRun
{
    int code;
    QString out;
    QString err;
};

// Prepends in reverse, so the command line ends up as --dir, the folder, cells, then the caller's
// arguments. The list is taken by value, which leaves the caller's copy unchanged.
CliRun runCells(const testsupport::TempProgramFolder& tmp, QStringList args)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    args.prepend(QStringLiteral("cells"));
    args.prepend(tmp.folder().dir());
    args.prepend(QStringLiteral("--dir"));
    const int code = cli::runCli(args, QStringLiteral(CA_TEST_PROGRAM_DIR), outStream, errStream);
    return {code, out, err};
}

/// Tab1.vts: a 3 x 2 table of inputs with row and column sums; C1 holds a code text.
void writeTable(const testsupport::TempProgramFolder& tmp)
{
    Workbook wb;
    // Inputs fill rows 2 to 4 of columns 2 and 3, with sums in column 4 and row 5. The expected
    // figures fit a value of 100 * row + column: row 2 holds 202 and 203, which sum to 405.
    gridtest::buildSumTable(wb, 3, 2);
    wb.SetCellString(1, 3, QStringLiteral("000061"));
    wb.SetCellString(1, 1, QStringLiteral("Tabella 1"));
    wb.WriteWorkbook(tmp.path(QStringLiteral("Tab1.vts")), FILE_TYPE_VTS);
}

} // namespace

TEST(CellsCommand, DumpPrintsCalculatedValuesInMachineFormat)
{
    testsupport::TempProgramFolder tmp;
    writeTable(tmp);
    const CliRun run = runCells(tmp, {QStringLiteral("Tab1"), QStringLiteral("dump")});
    EXPECT_EQ(run.code, cli::EXIT_DONE) << run.err.toStdString();
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.first(), QStringLiteral("1;1;Tabella 1"));
    // The apostrophe marks a text that would otherwise read as a number; "Tabella 1" needs none.
    EXPECT_TRUE(lines.contains(QStringLiteral("1;3;'000061")));
    EXPECT_TRUE(lines.contains(QStringLiteral("2;2;202")));
    EXPECT_TRUE(lines.contains(QStringLiteral("2;4;405"))) << "the row sum";
    // The row sums 405, 605 and 805 add up to 1815.
    EXPECT_TRUE(lines.contains(QStringLiteral("5;4;1815"))) << "the grand total";

    const CliRun get = runCells(
        tmp, {QStringLiteral("Tab1"), QStringLiteral("get"), QStringLiteral("5"), QStringLiteral("2")});
    // get prints the bare value without coordinates: 202 + 302 + 402 = 906.
    EXPECT_EQ(get.out, QStringLiteral("906\n"));
}

TEST(CellsCommand, SetTypesValuesAndTheTotalsFollow)
{
    testsupport::TempProgramFolder tmp;
    writeTable(tmp);
    // The blank line and the CRLF ending are deliberate: neither may stop the command or end up in
    // a value.
    tmp.writeFile(QStringLiteral("in.txt"), "2;2;1234.5\n3;3;7\n\n4;2;-2\r\n");
    const CliRun set =
        runCells(tmp, {QStringLiteral("Tab1"), QStringLiteral("set"), tmp.path(QStringLiteral("in.txt"))});
    EXPECT_EQ(set.code, cli::EXIT_DONE) << set.err.toStdString();

    const CliRun dump = runCells(tmp, {QStringLiteral("Tab1"), QStringLiteral("dump")});
    const QStringList lines = dump.out.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("2;2;1234.5")));
    EXPECT_TRUE(lines.contains(QStringLiteral("3;3;7")));
    EXPECT_TRUE(lines.contains(QStringLiteral("4;2;-2")));
    // The sums are recalculated: 1234.5 + 203 = 1437.5 along row 2, 1234.5 + 302 - 2 = 1534.5 down
    // column 2, and 203 + 7 + 403 = 613 down column 3.
    EXPECT_TRUE(lines.contains(QStringLiteral("2;4;1437.5")));
    EXPECT_TRUE(lines.contains(QStringLiteral("5;2;1534.5"))) << dump.out.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("5;3;613")));

    // Texts go in as the program writes them; typed into a number table they are refused.
    tmp.writeFile(QStringLiteral("texts.txt"), "3;3;'000007\n4;2;abc\n");
    const CliRun typed =
        runCells(tmp, {QStringLiteral("Tab1"), QStringLiteral("set"), tmp.path(QStringLiteral("texts.txt"))});
    EXPECT_EQ(typed.code, cli::EXIT_FINDINGS);
    // The same file now passes: --allow-locked lifts the check on the kind of entry as well as the
    // cell lock. The apostrophe is a marker in the input, and dump writes it again.
    const CliRun written = runCells(tmp, {QStringLiteral("Tab1"), QStringLiteral("set"),
                                          tmp.path(QStringLiteral("texts.txt")), QStringLiteral("--allow-locked")});
    EXPECT_EQ(written.code, cli::EXIT_DONE) << written.err.toStdString();
    const QStringList after =
        runCells(tmp, {QStringLiteral("Tab1"), QStringLiteral("dump")}).out.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(after.contains(QStringLiteral("3;3;'000007")));
    EXPECT_TRUE(after.contains(QStringLiteral("4;2;abc")));
}

TEST(CellsCommand, SetRefusesLockedCellsUnlessAllowed)
{
    testsupport::TempProgramFolder tmp;
    writeTable(tmp);
    // One entry for an input cell, one for a sum and one for the title, so a single run meets both
    // accepted and refused entries.
    tmp.writeFile(QStringLiteral("in.txt"), "2;2;5\n2;4;1000\n1;1;Titolo\n");
    const CliRun set =
        runCells(tmp, {QStringLiteral("Tab1"), QStringLiteral("set"), tmp.path(QStringLiteral("in.txt"))});
    EXPECT_EQ(set.code, cli::EXIT_FINDINGS);
    // The refusals follow the order of the input lines, each naming its row and column.
    EXPECT_EQ(set.err,
              QStringLiteral("Inserire il codice IGOP nella maschera di personalizzazione dei dati dell'Ente.\n"
                             "Riga 2, colonna 4: La cella è protetta e non può essere modificata.\n"
                             "Riga 1, colonna 1: La cella è protetta e non può essere modificata.\n"));
    Workbook wb;
    wb.ReadWorkbook(tmp.path(QStringLiteral("Tab1.vts")));
    EXPECT_EQ(wb.CellNumber(2, 2), 5.0) << "the accepted entries are saved";
    // The refused 1000 has left the row's formula in place.
    EXPECT_EQ(wb.CellFormula(2, 4), QStringLiteral("SUM(B2:C2)"));

    const CliRun allowed =
        runCells(tmp, {QStringLiteral("Tab1"), QStringLiteral("set"), tmp.path(QStringLiteral("in.txt")),
                       QStringLiteral("--allow-locked")});
    EXPECT_EQ(allowed.code, cli::EXIT_DONE) << allowed.err.toStdString();
    wb.ReadWorkbook(tmp.path(QStringLiteral("Tab1.vts")));
    EXPECT_EQ(wb.CellNumber(2, 4), 1000.0);
    EXPECT_EQ(wb.CellFormula(2, 4), QString()) << "the program's write replaces the formula";
    EXPECT_EQ(wb.CellText(1, 1), QStringLiteral("Titolo"));
    // The total adds the row sums in column 4, so the 1000 written over the first of them counts
    // and the 5 in B2 does not: 1000 + 605 + 805 = 2410.
    EXPECT_EQ(wb.CellNumber(5, 4), 1000.0 + 605 + 805) << "the grand total follows";
}

TEST(CellsCommand, DamagedTableStopsWithStatusTwoAndStaysAsItWas)
{
    testsupport::TempProgramFolder tmp;
    writeTable(tmp);
    const QByteArray whole = tmp.readFile(QStringLiteral("Tab1.vts"));
    // Half the file is enough to make it unreadable while it still exists under its own name.
    const QByteArray truncated = whole.left(whole.size() / 2);
    tmp.writeFile(QStringLiteral("Tab1.vts"), truncated);
    tmp.writeFile(QStringLiteral("in.txt"), "2;2;5\n");
    // One reading and one writing action, since both must stop before producing output or saving.
    for (const QStringList& args :
         {QStringList{QStringLiteral("Tab1"), QStringLiteral("dump")},
          QStringList{QStringLiteral("Tab1"), QStringLiteral("set"), tmp.path(QStringLiteral("in.txt"))}}) {
        const CliRun run = runCells(tmp, args);
        EXPECT_EQ(run.code, cli::EXIT_ERROR);
        EXPECT_TRUE(run.err.startsWith(
            QStringLiteral("Il file %1 è danneggiato").arg(tmp.path(QStringLiteral("Tab1.vts")))))
            << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // Compares with the cut bytes, not the whole table: the command must neither repair nor
    // rewrite a damaged file.
    EXPECT_EQ(tmp.readFile(QStringLiteral("Tab1.vts")), truncated);
}

TEST(CellsCommand, BadArgumentsAndInputLinesAreErrors)
{
    testsupport::TempProgramFolder tmp;
    writeTable(tmp);
    const QByteArray before = tmp.readFile(QStringLiteral("Tab1.vts"));
    // The first line is valid and the second has a word for its row. The unchanged file at the end
    // shows that the good line is not applied either.
    tmp.writeFile(QStringLiteral("bad.txt"), "2;2;5\nsette;2;5\n");
    // In order: a table that does not exist, a name leading out of the folder, row 0 where
    // numbering starts at 1, an unknown action, a malformed input file and an absent one.
    const QStringList cases[] = {
        {QStringLiteral("Tab9"), QStringLiteral("dump")},
        {QStringLiteral("../Tab1"), QStringLiteral("dump")},
        {QStringLiteral("Tab1"), QStringLiteral("get"), QStringLiteral("0"), QStringLiteral("1")},
        {QStringLiteral("Tab1"), QStringLiteral("frobnicate")},
        {QStringLiteral("Tab1"), QStringLiteral("set"), tmp.path(QStringLiteral("bad.txt"))},
        {QStringLiteral("Tab1"), QStringLiteral("set"), tmp.path(QStringLiteral("none.txt"))},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun run = runCells(tmp, args);
        EXPECT_EQ(run.code, cli::EXIT_ERROR);
        EXPECT_FALSE(run.err.isEmpty());
    }
    EXPECT_EQ(tmp.readFile(QStringLiteral("Tab1.vts")), before) << "nothing typed from a bad file";
}

TEST(CellsCommand, SetRefusesATextTheTableCouldNotReadBack)
{
    testsupport::TempProgramFolder tmp;
    writeTable(tmp);
    const QByteArray before = tmp.readFile(QStringLiteral("Tab1.vts"));
    // One character over the limit: 32767 + 1 = 32768, the count quoted in the message, and row 2,
    // column 2 appears there as B2.
    tmp.writeFile(QStringLiteral("in.txt"), "2;2;" + QByteArray(MAX_TEXT_LENGTH + 1, 'x') + "\n");
    // --allow-locked is needed to get a text past the number check, so that the length limit at
    // saving is what refuses it.
    const CliRun run = runCells(tmp, {QStringLiteral("Tab1"), QStringLiteral("set"),
                                      tmp.path(QStringLiteral("in.txt")), QStringLiteral("--allow-locked")});
    EXPECT_EQ(run.code, cli::EXIT_ERROR);
    EXPECT_EQ(run.err, QStringLiteral("Impossibile salvare la tabella: il testo della cella B2 ha 32768 caratteri, più "
                                      "dei 32767 ammessi. Il file non è stato modificato.\n"));
    EXPECT_EQ(tmp.readFile(QStringLiteral("Tab1.vts")), before);

    // Typed as a user would, the table still opens afterwards, whatever happened to the entry.
    runCells(tmp, {QStringLiteral("Tab1"), QStringLiteral("set"), tmp.path(QStringLiteral("in.txt"))});
    Workbook wb;
    EXPECT_NO_THROW(wb.ReadWorkbook(tmp.path(QStringLiteral("Tab1.vts"))));
}
