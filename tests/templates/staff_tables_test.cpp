/*
 * Checks the staff tables, which share one list of 44 categories: labels and codes, column
 * headings, open and locked ranges, and totals. sourceCategories() is the reference for the list,
 * and the tables are also compared with Tab1. Headings, ranges and totals are driven by lists of
 * cases inside the tests, so a change of layout in a template has to be followed there. Reading
 * tests use shipped(), while the totals test takes a workbook from load() for each case because it
 * types into it.
 */
#include <gtest/gtest.h>

#include "grid/cell_range.h"
#include "template_fixture.h"

using namespace templatetest;

namespace {

// A cell address with a number, which is a value to type or a result to expect depending on the
// list it stands in.
struct Cell
{
    int row;
    int col;
    double value;
};

/// Sets the cells, as the user would, then reads the expected ones.
struct TotalCase
{
    const char *stem;
    std::vector<Cell> typed;
    std::vector<Cell> expected;
};

// A block of cells that must be open throughout or locked throughout, so a mixed area has to be
// split into several entries.
struct Range
{
    const char *stem;
    const char *cells; // "C11:K54"
    bool open;
};

// Turns A1 notation into row and column bounds: C11:K54 gives rows 11 to 54 and columns 3 to 11.
// The text must be a valid range, because the parsed value is taken out directly.
grid::CellRange cells(const char *a1)
{
    return *grid::CellRange::parse(QString::fromLatin1(a1));
}

} // namespace

TEST(StaffTemplates, TheSameFortyFourCategoriesSitInTheRowsTheChecksRead)
{
    const std::vector<Category> &source = sourceCategories();
    // The loops below index the list by category number, so a list of another length has to end
    // the test here.
    ASSERT_EQ(source.size(), 44u);
    for (const StaffTable &t : staffTables()) {
        const QString stem = QString::fromLatin1(t.stem);
        const grid::Workbook &wb = shipped(stem);
        for (int k = 1; k <= 44; ++k) {
            // Category k sits k - 1 rows below the first row. In a table that starts at row 12,
            // category 1 is in row 12 and is compared with row 11 of Tab1.
            const int row = t.firstRow + k - 1;
            SCOPED_TRACE(at(stem, row, 1).toStdString());
            EXPECT_EQ(wb.CellText(row, 1), source[k - 1].label);
            EXPECT_EQ(wb.CellText(row, 2), source[k - 1].code);
            EXPECT_EQ(wb.CellText(row, 2).size(), 6);
            // Every table shows exactly the labels and codes of Table 1.
            EXPECT_EQ(wb.CellText(row, 1), shipped(QStringLiteral("Tab1")).CellText(10 + k, 1));
            EXPECT_EQ(wb.CellText(row, 2), shipped(QStringLiteral("Tab1")).CellText(10 + k, 2));
        }
    }
}

TEST(StaffTemplates, Table1GroupsSitWhereTheSquadratura7Totals)
{
    const grid::Workbook &tab1 = shipped(QStringLiteral("Tab1"));
    const std::vector<Category> &source = sourceCategories();
    EXPECT_EQ(tab1.CellText(18, 2), QStringLiteral("0D0100"));
    EXPECT_EQ(tab1.CellText(19, 2), QStringLiteral("0D0099"));
    for (int row = 11; row <= 54; ++row) {
        // Row 11 is entry 0 of the list, so row 18 is entry 7 and row 54 is entry 43.
        const QString group = source[static_cast<std::size_t>(row - 11)].group;
        SCOPED_TRACE(row);
        // Comparing two truth values checks both directions: the group must be found in these rows
        // and must not turn up in another one. The same holds for the two groups below.
        EXPECT_EQ(group == u"DIRIGENTI", row == 18 || row == 19);
        EXPECT_EQ(group == u"CATEGORIA D", row >= 21 && row <= 30);
        EXPECT_EQ(group == u"CATEGORIA C", row >= 31 && row <= 35);
    }
}

TEST(StaffTemplates, Table4ColumnsCarryTheCodesOfTheirCategories)
{
    const grid::Workbook &tab4 = shipped(QStringLiteral("Tab4"));
    // Columns 3 to 46 stand for the same 44 categories as rows 11 to 54, so column 3 pairs with
    // row 11 and column 46 with row 54.
    for (int col = 3; col <= 46; ++col) {
        SCOPED_TRACE(col);
        // The D04 records take the code of a column from row 10 without blanks; the
        // "PASSAGGI DA" panel describes column c with the row c + 8.
        EXPECT_EQ(tab4.CellText(10, col).remove(QLatin1Char(' ')), tab4.CellText(col + 8, 2));
        // The heading is measured with its blanks here, unlike in the comparison above, which
        // removes them.
        EXPECT_EQ(tab4.CellText(10, col).size(), 6);
        EXPECT_EQ(tab4.CellText(7, col), tab4.CellText(col + 8, 1));
        // Nobody moves from a category to itself.
        EXPECT_TRUE(tab4.CellLocked(col + 8, col));
    }
}

TEST(StaffTemplates, ColumnHeadingsShowTheItemCodesOfTheRecords)
{
    struct Codes
    {
        const char *stem;
        int row;
        int firstCol;
        // Distance between two columns that carry a code. With a step of 2, the eight codes of
        // Tab5 stand in columns 3, 5, 7 and so on up to 17.
        int step;
        std::vector<const char *> codes;
    };
    // The order of the codes is the order of the columns, so a code added in the middle moves
    // those after it by one step.
    const Codes cases[] = {
        {"Tab5", 11, 3, 2, {"01", "03", "17", "18", "19", "21", "25", "99"}},
        {"Tab6", 11, 3, 2, {"23", "24", "27", "28", "29", "30", "31", "35", "40"}},
        {"Tab7", 10, 3, 2, {"0", "6", "11", "16", "21", "26", "31", "36", "41", "44"}},
        {"Tab8", 10, 3, 2, {"0", "20", "25", "30", "35", "40", "45", "50", "55", "60", "65", "68"}},
        {"Tab9", 9, 3, 2, {"003000", "004000", "004500", "005000", "007000", "008000"}},
        {"Tab11", 11, 3, 2, {"F00", "M04", "O10", "PR4", "PR5", "PR6", "SC1", "SS2", "Z01"}},
        {"Tab12", 10, 3, 1, {"M000", "A015", "", "A030", "A035", "A120", "A045", "A070"}},
        {"Tab13", 10, 3, 1, {"I422", "I125", "I143", "I207", "I212", "I222", "I418",
                             "I424", "S190", "S604", "S710", "S615", "S630", "S720",
                             "S740", "S750", "S761", "S997", "S998", "S999", "T101"}},
    };
    for (const Codes &c : cases) {
        const QString stem = QString::fromLatin1(c.stem);
        const grid::Workbook &wb = shipped(stem);
        int col = c.firstCol;
        for (const char *code : c.codes) {
            EXPECT_EQ(wb.CellText(c.row, col), QString::fromLatin1(code))
                << at(stem, c.row, col).toStdString();
            col += c.step;
        }
    }
}

TEST(StaffTemplates, InputCellsAreOpenAndEverythingElseLocked)
{
    // The input blocks for the categories are 44 rows high but start at different rows: C10:N53 in
    // Tab9, C11:K54 in Tab1 and C12:R55 in Tab5. The blocks beside and below them hold totals and
    // must be locked.
    const Range ranges[] = {
        {"Tab1", "C11:K54", true},     {"Tab1", "L11:M55", false},   {"Tab1", "C55:K55", false},
        {"Tab1", "A58:A61", true},     {"Tab1", "A57:M57", false},   {"Tab3", "C11:R54", true},
        {"Tab3", "C55:R55", false},    {"Tab4", "AU11:AU55", false}, {"Tab4", "C55:AT55", false},
        {"Tab4", "C10:AT10", false},   {"Tab5", "C12:R55", true},    {"Tab5", "S12:T56", false},
        {"Tab6", "C12:T55", true},     {"Tab6", "U12:V56", false},   {"Tab7", "C11:V54", true},
        {"Tab7", "W11:X55", false},    {"Tab8", "C11:Z54", true},    {"Tab8", "AA11:AC55", false},
        {"Tab9", "C10:N53", true},     {"Tab9", "O10:P54", false},   {"Tab11", "C12:T55", true},
        {"Tab11", "U12:V56", false},   {"Tab12", "C11:J54", true},   {"Tab12", "K11:K55", false},
        {"Tab13", "C11:W54", true},    {"Tab13", "X11:X55", false},  {"Tab10", "C11:AR54", true},
        {"Tab10", "AS11:AT55", false},
    };
    for (const Range &r : ranges) {
        const QString stem = QString::fromLatin1(r.stem);
        const grid::Workbook &wb = shipped(stem);
        const grid::CellRange range = cells(r.cells);
        for (int row = range.row1; row <= range.row2; ++row) {
            for (int col = range.col1; col <= range.col2; ++col) {
                if (stem == u"Tab4" && r.open && col == row - 8)
                    continue;
                EXPECT_EQ(wb.CellLocked(row, col), !r.open) << at(stem, row, col).toStdString();
            }
        }
    }
}

TEST(StaffTemplates, TotalsFollowWhatIsTyped)
{
    // In the first case column 12 adds columns 6, 8 and 10, 3 + 2 + 1 = 6, and column 13 adds 7
    // and 11, 4 + 5 = 9. The 20 in column 5 reaches row 55 of its own column but neither sum. Row
    // 55 of column 12 is then 6 + 7 = 13. In Tab8 column 29 joins the two sums, 2 + 3 = 5. In
    // Tab12 the result is 1000 + 100 - 50 = 1050, and the 12 in column 3 stays out.
    const TotalCase cases[] = {
        // Staff present at year end: full time + part time up to 50% + over 50%.
        {"Tab1",
         {{11, 6, 3}, {11, 8, 2}, {11, 10, 1}, {11, 7, 4}, {11, 11, 5}, {30, 6, 7}, {11, 5, 20}},
         {{11, 12, 6}, {11, 13, 9}, {30, 12, 7}, {55, 12, 13}, {55, 13, 9}, {55, 5, 20}}},
        // Columns 3 and 4 (previous year) do not count as staff at year end.
        {"Tab1", {{12, 3, 8}, {12, 4, 9}}, {{12, 12, 0}, {12, 13, 0}, {55, 3, 8}, {55, 4, 9}}},
        {"Tab3", {{11, 3, 2}, {54, 18, 5}}, {{55, 3, 2}, {55, 18, 5}}},
        {"Tab4",
         {{11, 4, 2}, {11, 46, 3}, {54, 3, 1}},
         {{11, 47, 5}, {55, 4, 2}, {55, 46, 3}, {55, 3, 1}, {55, 47, 6}}},
        {"Tab5",
         {{12, 3, 1}, {12, 17, 2}, {12, 18, 4}},
         {{12, 19, 3}, {12, 20, 4}, {56, 19, 3}, {56, 20, 4}}},
        {"Tab6", {{55, 19, 2}, {55, 4, 1}}, {{55, 21, 2}, {55, 22, 1}, {56, 21, 2}}},
        {"Tab7", {{11, 21, 2}, {11, 4, 3}}, {{11, 23, 2}, {11, 24, 3}, {55, 24, 3}}},
        {"Tab8", {{11, 25, 2}, {11, 4, 3}}, {{11, 27, 2}, {11, 28, 3}, {11, 29, 5}, {55, 29, 5}}},
        {"Tab9", {{10, 13, 2}, {53, 4, 3}}, {{10, 15, 2}, {53, 16, 3}, {54, 15, 2}, {54, 16, 3}}},
        {"Tab11",
         {{12, 9, 10}, {12, 10, 4}, {12, 7, 1}},
         {{12, 21, 11}, {12, 22, 4}, {56, 9, 10}, {56, 7, 1}}},
        // Table 12: salary items less the recoveries; months are not an amount.
        {"Tab12",
         {{11, 3, 12}, {11, 4, 1000}, {11, 7, 100}, {11, 10, 50}},
         {{11, 11, 1050}, {55, 11, 1050}, {55, 3, 12}}},
        {"Tab13", {{11, 3, 10}, {11, 23, 5}, {20, 21, 7}}, {{11, 24, 15}, {55, 24, 22}, {55, 21, 7}}},
    };
    for (const TotalCase &c : cases) {
        const QString stem = QString::fromLatin1(c.stem);
        // A new workbook for each case keeps the entries apart: the second Tab1 case expects row
        // 55 to show its own values, with nothing left from the first.
        std::unique_ptr<grid::Workbook> wb = load(stem);
        for (const Cell &typed : c.typed) {
            // The typed values are whole numbers, so no decimal comma has to be put in. A refused
            // entry ends the whole test, later cases included.
            ASSERT_TRUE(wb->UserSetCellEntry(typed.row, typed.col, QString::number(typed.value)))
                << at(stem, typed.row, typed.col).toStdString();
        }
        for (const Cell &e : c.expected) {
            // An expected 0, as for row 12 in the second Tab1 case, shows that the typed columns
            // stay out of that sum.
            EXPECT_EQ(wb->CellNumber(e.row, e.col), e.value) << at(stem, e.row, e.col).toStdString();
        }
    }
}
