/*
 * Checks the layout and the arithmetic of the accounting table templates: codes in their rows,
 * cells open or locked, and totals recomputed after typing. Layout checks read the workbook
 * returned by shipped(), while checks that write cells load a separate workbook and change that
 * one. The helpers expectTexts and expectTotals take a template stem and lists of cells. Row and
 * column numbers are agreed with the checks, carries and records that read these tables, so moving
 * a row in a template means changing that code too.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "template_fixture.h"

using namespace templatetest;

namespace {

struct Expected
{
    int row;
    int col;
    const char *text;
};

// Compares cell texts with the shared, unmodified workbook. The match is exact, blanks included,
// since nothing is trimmed here.
void expectTexts(const QString &stem, std::initializer_list<Expected> cells)
{
    const grid::Workbook &wb = shipped(stem);
    for (const Expected &e : cells) {
        EXPECT_EQ(wb.CellText(e.row, e.col), QString::fromUtf8(e.text))
            << at(stem, e.row, e.col).toStdString();
    }
}

/// Types numbers into cells as the user would and checks the results.
void expectTotals(const QString &stem, std::initializer_list<std::tuple<int, int, double>> typed,
                  std::initializer_list<std::tuple<int, int, double>> expected)
{
    // load() gives this call a workbook of its own, so the typed numbers do not reach the one that
    // shipped() hands out. The results are read after the last entry, so they reflect the typed
    // values together.
    std::unique_ptr<grid::Workbook> wb = load(stem);
    for (const auto &[r, c, v] : typed) {
        // User entries take a decimal comma, so 0.25 is typed as 0,25. QString::number keeps six
        // significant digits and turns to an exponent for large values, so amounts must stay
        // short: 1000000 would become 1e+06. A refused entry leaves this helper at once, but the
        // calling test goes on.
        ASSERT_TRUE(
            wb->UserSetCellEntry(r, c, QString::number(v).replace(QLatin1Char('.'), QLatin1Char(','))))
            << at(stem, r, c).toStdString();
    }
    for (const auto &[r, c, v] : expected) {
        // The comparison is exact, which suits whole numbers and fractions such as 0.25 or 1.5
        // that a double holds without rounding.
        EXPECT_EQ(wb->CellNumber(r, c), v) << at(stem, r, c).toStdString();
    }
}

} // namespace

TEST(AccountTemplates, Table2RowsCarryTwoCharacterCodesAndRow19TheTotals)
{
    const grid::Workbook &wb = shipped(QStringLiteral("Tab2"));
    // Rows 11 to 18 are the item rows above the totals in row 19, and each must be open from
    // column 3 to column 16.
    for (int row = 11; row <= 18; ++row) {
        EXPECT_EQ(wb.CellText(row, 2).trimmed().size(), 2) << row;
        for (int col = 3; col <= 16; ++col) {
            EXPECT_FALSE(wb.CellLocked(row, col)) << at(QStringLiteral("Tab2"), row, col).toStdString();
        }
    }
    // The four kinds the checks compare with Table 14: columns 3+4, 5+6, 7+8, 9+10 of row 19.
    expectTotals(QStringLiteral("Tab2"), {{11, 3, 1.5}, {18, 4, 0.25}, {12, 7, 2}, {13, 10, 0.5}},
                 {{19, 3, 1.5}, {19, 4, 0.25}, {19, 7, 2}, {19, 10, 0.5}});
}

TEST(AccountTemplates, Table2ARowsHoldTheCodesOfTheD31Records)
{
    expectTexts(QStringLiteral("Tab2A"),
                {{14, 2, "XX"}, {17, 2, "CD"}, {18, 2, "CC"}, {19, 2, "CB"}, {20, 2, "CA"}, {21, 2, "PC"}});
    const grid::Workbook &wb = shipped(QStringLiteral("Tab2A"));
    for (int row : {14, 17, 18, 19, 20, 21}) {
        for (int col = 3; col <= 10; ++col) {
            EXPECT_FALSE(wb.CellLocked(row, col)) << at(QStringLiteral("Tab2A"), row, col).toStdString();
        }
    }
    // Rows 14 and 21 are the first and last code rows, so 1 + 2 = 3 in row 22 shows that the total
    // spans both ends. Column 10 adds up on its own.
    expectTotals(QStringLiteral("Tab2A"), {{14, 3, 1}, {21, 3, 2}, {17, 10, 4}}, {{22, 3, 3}, {22, 10, 4}});
}

TEST(AccountTemplates, Table14ItemsSitAtTheRowsTheChecksAndCarriesRead)
{
    expectTexts(QStringLiteral("Tab14"), {{15, 2, "L105"},
                                          {17, 2, "L108"},
                                          {18, 2, "L109"},
                                          {19, 2, "L115"},
                                          {21, 2, "P015"},
                                          {22, 2, "P016"},
                                          {25, 2, "P055"},
                                          {27, 2, "P061"},
                                          {28, 2, "P062"},
                                          {29, 2, "P065"}});
    const grid::Workbook &wb = shipped(QStringLiteral("Tab14"));
    for (int row = 9; row <= 34; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(wb.CellText(row, 2).trimmed().size(), 4);
        EXPECT_FALSE(wb.CellLocked(row, 3));
        // The expected lock is the result of row != 27, so column 4 must be open in row 27 and
        // locked in the other rows.
        EXPECT_EQ(wb.CellLocked(row, 4), row != 27); // the IRAP flag
    }
    for (int row : {38, 39, 40, 41, 45, 46, 47, 48}) {
        EXPECT_FALSE(wb.CellLocked(row, 1)) << row;
    }
    // Row 34 is subtracted in the total: 100 + 10 - 30 = 80.
    expectTotals(QStringLiteral("Tab14"), {{9, 3, 100}, {31, 3, 10}, {34, 3, 30}}, {{35, 3, 80}});
}

TEST(AccountTemplates, Table15ItemsHaveFourCharacterCodesAndTheTotalsAreFormulas)
{
    // The two variants of the table differ in where their rows lie, so the loop below takes its
    // row numbers from here.
    struct Part
    {
        const char *stem;
        int firstResource, lastResource;
        // Rows inside the resource range that need no code. In Tab15_1 row 28 is one of them; it
        // shows a subtotal, as the typed example further down confirms.
        std::vector<int> resourceSkipped;
        // Rows of the uses side, with the amount in column 7 and the code in column 6.
        std::vector<int> useRows;
        // Both rows must hold formulas. The fund row lies inside the resource range, so it needs a
        // code as well.
        int fundRow, totalRow;
    };
    const Part parts[] = {
        {"Tab15_1", 12, 43, {28, 29}, {12, 13, 16}, 42, 46},
        {"Tab15_2", 11, 44, {26, 27}, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 23, 24, 25, 26}, 43, 47},
    };
    for (const Part &p : parts) {
        const QString stem = QString::fromLatin1(p.stem);
        const grid::Workbook &wb = shipped(stem);
        // Every cell the D15 records may read with a value has a code of four characters.
        auto checkCell = [&](int row, int amountCol, int codeCol) {
            const bool formula = !wb.CellFormula(row, amountCol).isEmpty();
            // A locked cell without a formula is passed over, as neither typing nor calculation
            // brings a value to it. An open cell or a formula must have its code.
            if (!wb.CellLocked(row, amountCol) || formula) {
                EXPECT_EQ(wb.CellText(row, codeCol).trimmed().size(), 4)
                    << at(stem, row, codeCol).toStdString();
            }
        };
        int openResources = 0;
        for (int row = p.firstResource; row <= p.lastResource; ++row) {
            if (std::find(p.resourceSkipped.begin(), p.resourceSkipped.end(), row) != p.resourceSkipped.end())
                continue;
            checkCell(row, 3, 2);
            openResources += wb.CellLocked(row, 3) ? 0 : 1;
        }
        // checkCell accepts locked cells without formulas, so a column locked by mistake would
        // pass it unnoticed. Asking for more than five open amounts catches that.
        EXPECT_GT(openResources, 5) << p.stem;
        for (int row : p.useRows)
            checkCell(row, 7, 6);
        EXPECT_FALSE(wb.CellFormula(p.fundRow, 3).isEmpty()) << p.stem;
        EXPECT_FALSE(wb.CellFormula(p.totalRow, 3).isEmpty()) << p.stem;
        EXPECT_FALSE(wb.CellFormula(p.totalRow, 7).isEmpty()) << p.stem;
    }
    // Fixed 1000 + variable 500 - a cut of 200 = fund 1300; with 50 outside the limit the
    // resources are 1350; the uses add up on their side.
    expectTotals(QStringLiteral("Tab15_1"),
                 {{12, 3, 1000}, {30, 3, 500}, {38, 3, 200}, {43, 3, 50}, {12, 7, 900}, {16, 7, 450}},
                 {{28, 3, 1000}, {42, 3, 1300}, {46, 3, 1350}, {14, 7, 900}, {46, 7, 1350}});
    // Rows 11 and 28 less row 42 give the fund in row 43: 2000 + 300 - 100 = 2200. Row 44 adds 10
    // for 2210, and the uses come to 1000 + 5 = 1005.
    expectTotals(QStringLiteral("Tab15_2"),
                 {{11, 3, 2000}, {28, 3, 300}, {42, 3, 100}, {44, 3, 10}, {11, 7, 1000}, {26, 7, 5}},
                 {{26, 3, 2000}, {43, 3, 2200}, {47, 3, 2210}, {21, 7, 1000}, {47, 7, 1005}});
}

TEST(AccountTemplates, ReconciliationRowsBeginWithTheCodesOfTheD39Records)
{
    const grid::Workbook &ric = shipped(QStringLiteral("TabRiconciliazione"));
    const grid::Workbook &tab14 = shipped(QStringLiteral("Tab14"));
    // Rows 12 to 31 receive Table 14 rows 10 to 29, and name their items.
    for (int row = 12; row <= 31; ++row) {
        // Four characters are compared because the cell goes on with the name of the item after
        // its code.
        EXPECT_EQ(ric.CellText(row, 1).left(4), tab14.CellText(row - 2, 2)) << row;
    }
    EXPECT_TRUE(ric.CellText(11, 1).startsWith(QStringLiteral("A999")));
    EXPECT_TRUE(ric.CellText(32, 1).startsWith(QStringLiteral("P998")));
    EXPECT_TRUE(ric.CellText(34, 1).startsWith(QStringLiteral("P999")));
    for (int row = 9; row <= 35; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(ric.CellLocked(row, 2)); // written by the table window's carries
        // Rows 9 and 10 and the formula rows 33 and 35 take no input, so their columns 3 to 5 must
        // be locked.
        const bool input = row >= 11 && row <= 34 && row != 33;
        for (int col = 3; col <= 5; ++col) {
            EXPECT_EQ(ric.CellLocked(row, col), !input) << col;
        }
    }
    // The carries write column 2 and the formulas of rows 33 and 35 follow.
    std::unique_ptr<grid::Workbook> wb = load(QStringLiteral("TabRiconciliazione"));
    // Column 2 is locked, so these values go in through SetCellNumber, as a write by the program
    // and not as a user entry.
    wb->SetCellNumber(9, 2, 12345);
    wb->SetCellNumber(10, 2, 5);
    wb->SetCellNumber(32, 2, 50);
    wb->SetCellNumber(34, 2, 400);
    ASSERT_TRUE(wb->UserSetCellEntry(12, 3, QStringLiteral("70")));
    ASSERT_TRUE(wb->UserSetCellEntry(34, 5, QStringLiteral("9")));
    // Free text is accepted in this column and must come back unchanged.
    ASSERT_TRUE(wb->UserSetCellEntry(20, 4, QStringLiteral("vedi delibera n. 12")));
    // Rows 9, 10 and 32 enter this sum: 12345 + 5 + 50 = 12400.
    EXPECT_EQ(wb->CellNumber(33, 2), 12400);
    // Row 34 is subtracted from row 33: 12400 - 400 = 12000.
    EXPECT_EQ(wb->CellNumber(35, 2), 12000);
    EXPECT_EQ(wb->CellNumber(33, 3), 70);
    // Nothing else was typed in column 5, so the result is 0 - 9 = -9.
    EXPECT_EQ(wb->CellNumber(35, 5), -9);
    EXPECT_EQ(wb->CellText(20, 4), QStringLiteral("vedi delibera n. 12"));
}
