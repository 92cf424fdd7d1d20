/*
 * Puts numbers, texts and formulas into workbooks and checks the results, error values and formula
 * texts that come back. Cell calls take the row first, then the column, both from 1, so (3, 1) is
 * A3. A change recalculates at once unless SetAutoRecalc(false) holds it back until Recalc() or
 * SetAutoRecalc(true). Several tests also write a .vts file and read it back, because a workbook
 * read whole is calculated in another order than one built cell by cell.
 */
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <cmath>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

#include "grid/workbook.h"
#include "grid_fixtures.h"

using namespace grid;

TEST(Formulas, AreUpToDateAfterEveryChangeWithAutoRecalc)
{
    Workbook wb;
    wb.SetCellNumber(1, 1, 1);
    wb.SetCellNumber(2, 1, 2);
    wb.SetCellFormula(3, 1, QStringLiteral("=SUM(A1:A2)"));
    // A3 is 3, so A4 is 3*1 + 1/4 - 1 = 2.25. With A1 at 10 it is 12*10 + 10/4 - 1 = 121.5. A4
    // uses A1 both directly and through A3, so calculating it before A3 would give 31.5.
    wb.SetCellFormula(4, 1, QStringLiteral("A3*$A$1+A1/4-1"));
    EXPECT_EQ(wb.CellNumber(3, 1), 3.0);
    EXPECT_EQ(wb.CellNumber(4, 1), 2.25);

    wb.SetCellNumber(1, 1, 10);
    EXPECT_EQ(wb.CellNumber(3, 1), 12.0);
    EXPECT_EQ(wb.CellNumber(4, 1), 121.5);
    // SetCellEntry reads typed input in the Italian manner, where the point groups thousands:
    // "1.000" is one thousand, not one.
    wb.SetCellEntry(2, 1, QStringLiteral("1.000"));
    EXPECT_EQ(wb.CellNumber(3, 1), 1010.0);
    // With its inputs empty the sum is the number 0, neither an empty cell nor an error.
    wb.ClearRange(CellRange(1, 1, 2, 1));
    EXPECT_EQ(wb.CellNumber(3, 1), 0.0);
    EXPECT_EQ(wb.CellType(3, 1), CELL_TYPE_NUMBER);
}

TEST(Formulas, WaitForRecalcWithAutoRecalcOff)
{
    Workbook wb;
    wb.SetCellNumber(1, 1, 1);
    wb.SetCellFormula(1, 2, QStringLiteral("A1*2"));
    wb.SetAutoRecalc(false);
    wb.SetCellNumber(1, 1, 5);
    // B1 still shows 1*2, although A1 is already 5.
    EXPECT_EQ(wb.CellNumber(1, 2), 2.0);
    wb.Recalc();
    EXPECT_EQ(wb.CellNumber(1, 2), 10.0);

    wb.SetCellNumber(1, 1, 7);
    EXPECT_EQ(wb.CellNumber(1, 2), 10.0);
    // Switching back on has to catch up: A1 went to 7 without a Recalc(), so B1 becomes 14 with no
    // further call.
    wb.SetAutoRecalc(true);
    EXPECT_EQ(wb.CellNumber(1, 2), 14.0);
}

TEST(Formulas, TextsAndEmptyCellsCountAsZeroInSums)
{
    Workbook wb;
    wb.SetCellNumber(1, 1, 4);
    // A2 holds text and A3 is never filled. The range sum passes over both, and the plain addition
    // takes the empty A3 as 0.
    wb.SetCellString(2, 1, QStringLiteral("abc"));
    wb.SetCellFormula(4, 1, QStringLiteral("SUM(A1:A3)"));
    wb.SetCellFormula(5, 1, QStringLiteral("A1+A3"));
    EXPECT_EQ(wb.CellNumber(4, 1), 4.0);
    EXPECT_EQ(wb.CellNumber(5, 1), 4.0);
}

TEST(Formulas, CommonFunctionsAndOperators)
{
    Workbook wb;
    wb.SetCellNumber(1, 1, 1);
    wb.SetCellNumber(2, 1, 2);
    wb.SetCellNumber(3, 1, 6);
    struct Case
    {
        const char* formula;
        double value;
    };
    // The power binds before the division: (1+2)*6 - 6/2^2 = 18 - 1.5 = 16.5. The leading minus
    // belongs to A3 alone, so -A3+A1 is -6+1 = -5. COUNTA(A1:A5) is 3 because A4 and A5 are empty.
    const Case cases[] = {
        {"SUM(A1:A3)", 9}, {"SUM(A1,A3,10)", 17}, {"AVERAGE(A1:A3)", 3}, {"MAX(A1,A3)", 6},
        {"MIN(A2,A3)", 2}, {"INT(A3/4)", 1},      {"IF(A1>0,A2,A3)", 2}, {"(A1+A2)*A3-A3/A2^2", 16.5},
        {"-A3+A1", -5},    {"COUNTA(A1:A5)", 3},  {"LEN(\"abc\")", 3},
    };
    // Results go to column B from row 10 on, outside A1:A5, so no formula counts the result of
    // another case.
    int row = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_TRUE(wb.SetCellFormula(row, 2, QString::fromUtf8(c.formula)));
        EXPECT_EQ(wb.CellType(row, 2), CELL_TYPE_NUMBER);
        EXPECT_DOUBLE_EQ(wb.CellNumber(row, 2), c.value);
        ++row;
    }
    wb.SetCellFormula(30, 2, QStringLiteral("CONCATENATE(\"a\",\"b\")&\"c\""));
    EXPECT_EQ(wb.CellText(30, 2), QStringLiteral("abc"));
}

// SetCellFormula stores a formula that does not parse: the cell shows an error value, reads as 0
// and gives its text back as entered.
TEST(Formulas, ErrorsStayInTheirCells)
{
    struct Case
    {
        const char* name;
        const char* formula;
        const char* shown;
    };
    // The sheet ends at column IV and row 65536, so IW1 and A65537 are one step too far.
    // SUM(A2:IV10000) covers 9999*256 = 2,559,744 cells; it starts at row 2 and so leaves out Z1,
    // which keeps this case about size and not about a circle.
    const Case cases[] = {
        {"division by zero", "1/0", "#DIV/0!"},
        {"unclosed call", "SUM(A1:A2", "#NOME?"},
        {"operator without operand", "1+", "#NOME?"},
        {"two operands", "A1 A2", "#NOME?"},
        {"unknown function", "NOSUCH(1)", "#NOME?"},
        {"outside the sheet", "IW1+1", "#NOME?"},
        {"reference without a column", "$42", "#NOME?"},
        {"reference without a column in a call", "SUM($4)", "#NOME?"},
        {"row past the last one", "A65537+1", "#NOME?"},
        {"range past the last row", "SUM(A1:A99999999)", "#NOME?"},
        {"range with an end without a column", "SUM(B4:$4)", "#NOME?"},
        {"missing function in the engine", "ROUND(1.5,0)", "#VALORE!"},
        {"self reference", "Z1+1", "#RIF!"},
        {"range with itself", "SUM(Y1:Z1)", "#RIF!"},
        {"too many cells referred to", "SUM(A2:IV10000)", "#NUM!"},
    };
    Workbook wb;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Column 26 is Z, so this is the cell that the two self-reference cases name. In another
        // cell they would be ordinary references.
        wb.SetCellFormula(1, 26, QString::fromUtf8(c.formula));
        EXPECT_EQ(wb.CellType(1, 26), CELL_TYPE_ERROR);
        EXPECT_EQ(wb.CellFormattedText(1, 26), QString::fromUtf8(c.shown));
        EXPECT_EQ(wb.CellNumber(1, 26), 0.0);
        EXPECT_EQ(wb.CellFormula(1, 26), QString::fromUtf8(c.formula));
    }
}

// A1, B1 and C1 form the circle. A2 is outside it but uses A1, so it has to show an error too.
TEST(Formulas, CircularReferencesGiveErrorsAndRecover)
{
    Workbook wb;
    wb.SetCellFormula(1, 1, QStringLiteral("B1+1"));
    wb.SetCellFormula(1, 2, QStringLiteral("C1+1"));
    wb.SetCellFormula(1, 3, QStringLiteral("A1+1"));
    wb.SetCellFormula(2, 1, QStringLiteral("A1*2"));
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(wb.CellType(1, c), CELL_TYPE_ERROR);
    EXPECT_EQ(wb.CellType(2, 1), CELL_TYPE_ERROR);

    wb.SetCellNumber(1, 3, 5); // breaks the circle
    EXPECT_EQ(wb.CellNumber(1, 2), 6.0);
    EXPECT_EQ(wb.CellNumber(1, 1), 7.0);
    EXPECT_EQ(wb.CellNumber(2, 1), 14.0);
}

// The text is written for the top left cell, C2, and parts without $ shift by the distance from
// it. C4 is two rows down, so A2 becomes A4 and B$1 stays. D3 is one row down and one column on,
// so A2 becomes B3 and B$1 becomes C$1.
TEST(Formulas, FillMovesRelativeReferencesOnly)
{
    Workbook wb;
    wb.range(QStringLiteral("C2:D4")).fillFormula(QStringLiteral("=A2*$A$1+B$1+$B2"));
    EXPECT_EQ(wb.CellFormula(2, 3), QStringLiteral("A2*$A$1+B$1+$B2"));
    EXPECT_EQ(wb.CellFormula(4, 3), QStringLiteral("A4*$A$1+B$1+$B4"));
    EXPECT_EQ(wb.CellFormula(3, 4), QStringLiteral("B3*$A$1+C$1+$B3"));
    // fillFormula throws on a text that does not parse, where SetCellFormula stores it and shows
    // an error.
    EXPECT_THROW(wb.range(QStringLiteral("A1:A2")).fillFormula(QStringLiteral("SUM(A1:A")), WorkbookError);
    // B65535 could take A65536, but one row down the reference would be A65537, past the last row.
    EXPECT_THROW(wb.range(QStringLiteral("B65535:B65536")).fillFormula(QStringLiteral("A65536")),
                 WorkbookError);
    EXPECT_EQ(wb.CellFormula(65535, 2), QString()) << "nothing is filled when one cell fails";
}

TEST(Formulas, RowAndColumnTotalsFollowTheirInputs)
{
    Workbook wb;
    // The inputs fill B2:E4, the row totals are in column F and the grand total is F5. A change to
    // an input therefore passes through two layers of sums.
    const CellKey total = gridtest::buildSumTable(wb, 3, 4);
    double expected = 0;
    for (int r = 2; r <= 4; ++r)
        for (int c = 2; c <= 5; ++c)
            expected += r * 100 + c;
    EXPECT_EQ(wb.CellNumber(total.row, total.col), expected);
    // C3 held 3*100 + 3 = 303, so the grand total drops by exactly that.
    wb.SetCellNumber(3, 3, 0);
    EXPECT_EQ(wb.CellNumber(total.row, total.col), expected - 303);
    EXPECT_EQ(wb.CellNumber(3, 6), 302 + 0 + 304 + 305);
}

TEST(Formulas, RandomFormulasGiveAValueOrAnErrorValue)
{
    // Pieces that build odd but possible formulas: nested calls, ranges in arithmetic,
    // empty arguments, text in arithmetic, references to formula cells and to themselves.
    const char* const pieces[] = {
        "SUM(", "AVERAGE(", "IF(",   "MAX(", "MIN(", "INT(",  "ROUND(", "COUNTA(", "LEN(", "CONCATENATE(",
        "(",    ")",        ")",     ",",    "+",    "-",     "*",      "/",       "^",    "&",
        "=",    "<",        "A1",    "B2",   "$C$3", "A1:C3", "B1:B9",  "D4",      "E5",   "1",
        "0",    "2.5",      "\"x\"", "\"\"", "1e3"};
    // The fixed seed makes a failure repeatable. mt19937 with % gives the same sequence on every
    // standard library, which the distributions of <random> do not promise.
    std::mt19937 rng(31122016);
    Workbook wb;
    wb.SetCellNumber(1, 1, 2);
    wb.SetCellString(2, 2, QStringLiteral("testo"));
    wb.SetCellFormula(3, 3, QStringLiteral("A1*3"));
    for (int round = 0; round < 3000; ++round) {
        QString formula;
        const int length = 1 + static_cast<int>(rng() % 12);
        for (int i = 0; i < length; ++i)
            formula += QString::fromLatin1(pieces[rng() % std::size(pieces)]);
        // The target is D4:F6, which holds D4 and E5 from the pieces, so circles can also form
        // over several rounds. A1, B2 and C3 are not written again.
        const int row = 4 + static_cast<int>(rng() % 3);
        const int col = 4 + static_cast<int>(rng() % 3);
        wb.SetCellFormula(row, col, formula);
        const CellValue v = wb.cellValue(row, col);
        // Overflow and undefined results have to be error values; infinity or NaN must not pass as
        // a number.
        if (v.kind == CellValue::Kind::Number) {
            EXPECT_TRUE(std::isfinite(v.number)) << formula.toStdString();
        }
        // One leading "=" is dropped and the rest comes back as entered: "==A1" comes back as
        // "=A1".
        QString expected = formula;
        if (expected.startsWith(u'='))
            expected = expected.mid(1);
        EXPECT_EQ(wb.CellFormula(row, col), expected);
    }
    wb.Recalc();
    EXPECT_EQ(wb.CellNumber(3, 3), 6.0);
}

// The formulas stand in A1 and C1, outside column B and row 7. Inside the range they sum they
// would be circles.
TEST(Formulas, WholeRowsAndColumnsAreReferencesInsideTheSheet)
{
    Workbook wb;
    wb.SetCellNumber(3, 2, 4);
    wb.SetCellNumber(7, 2, 5);
    EXPECT_TRUE(wb.SetCellFormula(1, 1, QStringLiteral("SUM(B:B)")));
    EXPECT_EQ(wb.CellNumber(1, 1), 9.0);
    EXPECT_TRUE(wb.SetCellFormula(1, 3, QStringLiteral("SUM(7:7)")));
    EXPECT_EQ(wb.CellNumber(1, 3), 5.0);
}

TEST(Formulas, LongChainsOfFormulasCalculateWithoutRecursion)
{
    // 65000 formulas each using the one above (A2=A1+1, A3=A2+1, ...): the engine's own
    // sort of the cells to calculate recurses once per link. The work runs on a thread
    // with the 1 MiB stack of a Windows program's main thread, which that recursion
    // overflows.
    constexpr int LAST = 65000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tab1.vts"));
    // QThread::create gives the caller a thread to own, hence the unique_ptr. The lambda captures
    // by reference, so the locals must outlive it, which the wait() below ensures.
    std::unique_ptr<QThread> thread(QThread::create([&] {
        Workbook wb;
        wb.SetAutoRecalc(false);
        wb.SetCellNumber(1, 1, 1);
        for (int r = 2; r <= LAST; ++r)
            wb.SetCellFormula(r, 1, QStringLiteral("A%1+1").arg(r - 1));
        wb.SetCellFormula(1, 2, QStringLiteral("A%1*2").arg(LAST));
        // The chain was entered with recalculation off, so this call calculates it in one go.
        wb.SetAutoRecalc(true);
        EXPECT_EQ(wb.CellNumber(LAST, 1), double(LAST));
        EXPECT_EQ(wb.CellNumber(1, 2), 2.0 * LAST);

        wb.SetCellNumber(1, 1, 10); // one change runs down the whole chain
        EXPECT_EQ(wb.CellNumber(LAST, 1), double(LAST + 9));
        EXPECT_EQ(wb.CellNumber(1, 2), 2.0 * (LAST + 9));

        wb.WriteWorkbook(path, FILE_TYPE_VTS);
        Workbook read;
        read.ReadWorkbook(path);
        EXPECT_EQ(read.CellNumber(LAST, 1), double(LAST + 9));
        read.SetCellNumber(1, 1, 20);
        EXPECT_EQ(read.CellNumber(1, 2), 2.0 * (LAST + 19));

        // Closing the chain into a circle: every link shows #RIF!, the cell outside too.
        wb.SetCellFormula(1, 1, QStringLiteral("A%1+1").arg(LAST));
        EXPECT_EQ(wb.CellFormattedText(1, 1), QStringLiteral("#RIF!"));
        EXPECT_EQ(wb.CellFormattedText(LAST / 2, 1), QStringLiteral("#RIF!"));
        EXPECT_EQ(wb.CellType(1, 2), CELL_TYPE_ERROR);
        wb.SetCellNumber(1, 1, 0); // and recovers when it opens again
        EXPECT_EQ(wb.CellNumber(LAST, 1), double(LAST - 1));
    }));
    // The stack size has to be set before start() to take effect.
    thread->setStackSize(1024 * 1024);
    thread->start();
    ASSERT_TRUE(thread->wait());
}

TEST(Formulas, AWorkbookReadFromItsFileCalculatesAsWhenItWasBuilt)
{
    // Built cell by cell, the engine works out what each change reaches; read from a file,
    // the workbook is calculated whole in an order of its own. Both must agree, circles
    // included, before and after a later change.
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> cells; ///< cell, entry ("=" formula)
        std::pair<const char*, double> change;
    };
    // In the circle case C1, C2 and C3 take A1 and D5 with them, while E1 = B9*3 stays good and
    // goes from 3 to 6. In "texts and errors" 1/B1 has to turn from an error into 0.25. In "range
    // over a circle" no formula uses A1, so the change must leave the errors in place.
    const Case cases[] = {
        {"chain downwards", {{"A1", "1"}, {"A2", "=A1+1"}, {"A3", "=A2+1"}, {"A4", "=A3*A2"}}, {"A1", 4}},
        {"chain upwards", {{"A1", "=A2+1"}, {"A2", "=A3+1"}, {"A3", "=A4*2"}, {"A4", "5"}}, {"A4", -1}},
        {"sums of sums",
         {{"A1", "1"}, {"B1", "2"}, {"A2", "3"}, {"B2", "4"}, {"C1", "=SUM(A1:B1)"}, {"C2", "=SUM(A2:B2)"},
          {"A3", "=SUM(A1:A2)"}, {"B3", "=SUM(B1:B2)"}, {"C3", "=SUM(A3:B3)-SUM(C1:C2)"}},
         {"B2", 40}},
        {"circle used by earlier and later cells",
         {{"A1", "=C3*2"}, {"C1", "=C2+1"}, {"C2", "=C3+1"}, {"C3", "=C1+B9"}, {"D5", "=A1+1"}, {"B9", "1"},
          {"E1", "=B9*3"}},
         {"B9", 2}},
        {"cell using itself", {{"A1", "=A1+1"}, {"B1", "=A1"}, {"B2", "=B9+1"}}, {"B9", 3}},
        {"range holding its own cell", {{"A1", "1"}, {"A2", "2"}, {"A5", "=SUM(A1:A5)"}, {"B1", "=A2*2"}}, {"A2", 7}},
        {"whole column", {{"A1", "4"}, {"A7", "5"}, {"B1", "=SUM(A:A)"}, {"C1", "=B1+A1"}}, {"A7", 50}},
        {"texts and errors",
         {{"A1", "x"}, {"A2", "=A1&\"y\""}, {"A3", "=1/B1"}, {"A4", "=A3+1"}, {"A5", "=LEN(A2)"}, {"B1", "0"}},
         {"B1", 4}},
        {"range over a circle", {{"B1", "=SUM(B2:B3)"}, {"B2", "=B3"}, {"B3", "=B2"}, {"C1", "=B1"}}, {"A1", 1}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tab1.vts"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workbook built;
        // These bounds match the loops in sameValues. A case that reaches further needs both
        // enlarged.
        built.SetMaxRow(20);
        built.SetMaxCol(10);
        for (const auto& [ref, entry] : c.cells) {
            const CellRange at = *CellRange::parse(QString::fromLatin1(ref));
            built.SetCellEntry(at.row1, at.col1, QString::fromLatin1(entry));
        }
        built.WriteWorkbook(path, FILE_TYPE_VTS);
        Workbook read;
        read.ReadWorkbook(path);
        const auto sameValues = [&](const char* when) {
            for (int r = 1; r <= 20; ++r) {
                for (int col = 1; col <= 10; ++col) {
                    EXPECT_EQ(read.cellValue(r, col), built.cellValue(r, col))
                        << when << " " << cellName(r, col).toStdString() << " "
                        << built.CellFormattedText(r, col).toStdString() << " / "
                        << read.CellFormattedText(r, col).toStdString();
                }
            }
        };
        sameValues("read");
        // Recalculates the read workbook alone, so its full calculation is held against values
        // that were built up change by change.
        read.Recalc();
        sameValues("recalculated");
        const CellRange at = *CellRange::parse(QString::fromLatin1(c.change.first));
        built.SetCellNumber(at.row1, at.col1, c.change.second);
        read.SetCellNumber(at.row1, at.col1, c.change.second);
        sameValues("changed");
    }
}

TEST(Formulas, CopiedFormulasCalculateEachAtItsOwnCell)
{
    // A formula filled down a column or across a row reads the same relative to every cell:
    // each copy must still use its own cells, after reading from a file, after one copy is
    // replaced and after an input changes.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tab1.vts"));
    {
        // Column B gives r*2 + 1, that is 3, 5, 7 and 9, so A5 is 10 and B5 is 24.
        Workbook built;
        for (int r = 1; r <= 4; ++r)
            built.SetCellNumber(r, 1, r);
        built.range(QStringLiteral("B1:B4")).fillFormula(QStringLiteral("A1*2+$A$1"));
        built.range(QStringLiteral("A5:B5")).fillFormula(QStringLiteral("SUM(A1:A4)"));
        built.SetCellFormula(1, 3, QStringLiteral("A1*2+$A$1")); // the text of B1, another formula here
        built.SetCellFormula(2, 3, QStringLiteral("\"n\"&A2"));
        built.SetCellFormula(3, 3, QStringLiteral("\"n\"&A3"));
        built.WriteWorkbook(path, FILE_TYPE_VTS);
    }
    // The file is read again for each pass, so the changes at the end of the first do not reach
    // the second.
    for (const bool recalculated : {false, true}) {
        SCOPED_TRACE(recalculated ? "recalculated" : "as read");
        Workbook wb;
        wb.ReadWorkbook(path);
        if (recalculated)
            wb.Recalc();
        EXPECT_EQ(wb.CellNumber(1, 2), 3.0);
        EXPECT_EQ(wb.CellNumber(4, 2), 9.0);
        EXPECT_EQ(wb.CellNumber(5, 1), 10.0);
        EXPECT_EQ(wb.CellNumber(5, 2), 24.0);
        EXPECT_EQ(wb.CellNumber(1, 3), 3.0) << "A1 at C1 is two columns on, not B1";
        EXPECT_EQ(wb.CellFormattedText(3, 3), QStringLiteral("n3"));

        // B2 leaves the filled group while B1, B3 and B4 keep its formula. With A3 at 30, B3 is
        // 30*2 + 1 = 61 and A5 is 1 + 2 + 30 + 4 = 37.
        wb.SetCellFormula(2, 2, QStringLiteral("A2*10"));
        wb.SetCellNumber(3, 1, 30);
        EXPECT_EQ(wb.CellNumber(2, 2), 20.0);
        EXPECT_EQ(wb.CellNumber(3, 2), 61.0);
        EXPECT_EQ(wb.CellNumber(4, 2), 9.0);
        EXPECT_EQ(wb.CellNumber(5, 1), 37.0);
        EXPECT_EQ(wb.CellNumber(5, 2), 3.0 + 20.0 + 61.0 + 9.0);
        EXPECT_EQ(wb.CellFormattedText(3, 3), QStringLiteral("n30"));
        EXPECT_EQ(wb.CellFormattedText(2, 3), QStringLiteral("n2"));
    }
}

TEST(Formulas, AFormulaUsingOneFarAwayIsCalculatedAfterIt)
{
    // Read from a file, the workbook is calculated whole in an order where each formula
    // comes after those it uses, however many formulas lie between them.
    constexpr int ROWS = 200;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tab1.vts"));
    {
        Workbook built;
        for (int r = 1; r <= ROWS; ++r)
            built.SetCellNumber(r, 1, r);
        built.range(CellRange(1, 2, ROWS, 2)).fillFormula(QStringLiteral("A1*2"));
        built.SetCellFormula(ROWS, 3, QStringLiteral("B1+1"));     // far above
        built.SetCellFormula(1, 3, QStringLiteral("B200+C200"));   // far below
        built.SetCellFormula(ROWS / 2, 4, QStringLiteral("SUM(B1:B200)"));
        built.WriteWorkbook(path, FILE_TYPE_VTS);
    }
    Workbook wb;
    wb.ReadWorkbook(path);
    // Column B holds 2*r. C200 is 2 + 1 = 3, and C1 needs it from below: 400 + 3 = 403. D100 is 2
    // + 4 + ... + 400 = 200*201 = 40200.
    const auto expectValues = [&] {
        EXPECT_EQ(wb.CellNumber(ROWS, 3), 3.0);
        EXPECT_EQ(wb.CellNumber(1, 3), 403.0);
        EXPECT_EQ(wb.CellNumber(ROWS / 2, 4), ROWS * (ROWS + 1.0));
    };
    expectValues();
    wb.Recalc();
    expectValues();
}

TEST(Formulas, TextResultLongerThanACellMayHoldIsAnError)
{
    Workbook wb;
    // The limit is 32767, so A1 gets 16384 characters and A1&A1 would have 32768, one too many.
    wb.SetCellString(1, 1, QString(MAX_TEXT_LENGTH / 2 + 1, QLatin1Char('x')));
    wb.SetCellFormula(1, 2, QStringLiteral("A1&A1"));
    EXPECT_EQ(wb.CellFormattedText(1, 2), QStringLiteral("#VALORE!"));
    wb.SetCellString(1, 1, QString(MAX_TEXT_LENGTH / 2, QLatin1Char('x')));
    // The half rounds down to 16383, so the doubled text has 32766 characters, one less than
    // MAX_TEXT_LENGTH.
    EXPECT_EQ(wb.CellText(1, 2).size(), MAX_TEXT_LENGTH / 2 * 2);
}
