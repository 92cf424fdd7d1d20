/*
 * Checks Tables 18, 19 and 20 as linked tables: the services of Table 18 reappear four rows lower
 * in Table 19, and groups of product rows in Table 20 point back to them. AREAS and PRODUCTS hold
 * the expected rows and codes, so the templates are compared with these lists as well as with each
 * other. Layout is read from shipped workbooks, and totals are tested by typing into workbooks
 * from load(). A row inserted in one table shifts the pairing and has to be followed in the others
 * and in both lists.
 */
#include <gtest/gtest.h>

#include "base/italian.h"

#include "template_fixture.h"

using namespace templatetest;

namespace {

/// Rows of Table 18 grouped by area, as the report records read them; the rows between
/// the groups are never read.
struct Area
{
    // Both ends are included. The row just above this one holds the area's heading with its code.
    int first;
    int last;
    const char *code;
};
// Neighbouring areas leave exactly one row between them: after 8 to 16 comes heading row 17, then
// 18 to 20.
const Area AREAS[] = {
    {8, 16, "006"},  {18, 20, "007"}, {22, 22, "008"}, {24, 27, "009"}, {29, 30, "010"}, {32, 35, "011"},
    {37, 42, "012"}, {44, 49, "013"}, {51, 51, "014"}, {53, 53, "015"}, {55, 55, "016"}, {57, 58, "017"},
    {60, 61, "018"}, {63, 63, "019"}, {65, 66, "020"}, {68, 70, "021"},
};

// Gives true for row 16 and false for row 17, which is the heading of the area starting at 18.
bool isServiceRow(int row)
{
    for (const Area &a : AREAS) {
        if (row >= a.first && row <= a.last)
            return true;
    }
    return false;
}

/// The rows of Table 20 that belong to a row of Table 18 (the checks' product ranges),
/// with the codes the D20 records give them.
struct Products
{
    // Row of the service in Table 18, whereas first and last are rows of Table 20, both included.
    int tab18Row;
    int first;
    int last;
    const char *area;
    const char *service;
};
// A service row without an entry here, such as row 10 of Table 18, is not looked up in Table 20.
// Area headings fall in the gaps, such as row 33 between 32 and 34.
const Products PRODUCTS[] = {
    {8, 8, 11, "006", "001"},   {9, 12, 12, "006", "002"},  {11, 13, 27, "006", "005"},
    {12, 28, 29, "006", "006"}, {13, 30, 31, "006", "007"}, {14, 32, 32, "006", "008"},
    {24, 34, 35, "009", "001"}, {25, 36, 37, "009", "002"}, {27, 38, 39, "009", "004"},
    {29, 41, 42, "010", "001"}, {30, 43, 44, "010", "002"}, {33, 46, 48, "011", "002"},
    {34, 49, 49, "011", "003"}, {35, 50, 50, "011", "004"}, {37, 52, 53, "012", "001"},
    {38, 54, 54, "012", "002"}, {39, 55, 55, "012", "003"}, {40, 56, 56, "012", "004"},
    {42, 57, 57, "012", "006"}, {44, 59, 59, "013", "001"}, {47, 60, 60, "013", "004"},
    {48, 61, 62, "013", "005"}, {51, 64, 65, "014", "001"}, {53, 67, 68, "015", "001"},
    {55, 70, 70, "016", "001"}, {57, 72, 73, "017", "001"}, {58, 74, 74, "017", "002"},
    {60, 76, 76, "018", "002"}, {61, 77, 77, "018", "003"}, {63, 79, 79, "019", "001"},
    {66, 81, 81, "020", "002"},
};

} // namespace

TEST(ReportTemplates, ServiceRowsHoldNumberAndNameInTables18And19)
{
    const grid::Workbook &t18 = shipped(QStringLiteral("TabXX18"));
    const grid::Workbook &t19 = shipped(QStringLiteral("TabXX19"));
    // Row 8 pairs with row 12 of Table 19 and row 70 with row 74. The loop starts at 7 to take in
    // the first area heading.
    for (int row = 7; row <= 70; ++row) {
        SCOPED_TRACE(row);
        // This comes before the test for service rows, so the area headings must match in both
        // tables as well.
        EXPECT_EQ(t19.CellText(row + 4, 1), t18.CellText(row, 1));
        EXPECT_EQ(t19.CellText(row + 4, 2), t18.CellText(row, 2));
        if (!isServiceRow(row)) {
            // The heading of the next area: nothing to read, no row total.
            EXPECT_EQ(t18.CellNumber(row, 18), 0);
            EXPECT_TRUE(t18.CellFormula(row, 18).isEmpty());
            continue;
        }
        EXPECT_EQ(t18.CellText(row, 1).size(), 3);
        EXPECT_GT(base::parseItalianNumber(t18.CellText(row, 1)).value_or(0), 0); // a code the records read as a number
        EXPECT_FALSE(t18.CellText(row, 2).isEmpty());
        for (int col = 3; col <= 17; ++col) {
            EXPECT_FALSE(t18.CellLocked(row, col)) << col;
            // The table window turns such cells into text cells while the user types.
            EXPECT_TRUE(t18.CellNumberFormat(row, col).endsWith(QLatin1Char('%'))) << col;
        }
        EXPECT_FALSE(t18.CellFormula(row, 18).isEmpty());
        for (int col = 3; col <= 15; ++col) {
            EXPECT_FALSE(t19.CellLocked(row + 4, col)) << col;
        }
    }
    for (const Area &a : AREAS) {
        EXPECT_EQ(t18.CellText(a.first - 1, 1), QString::fromLatin1(a.code));
    }
    for (int row = 74; row <= 77; ++row) {
        EXPECT_FALSE(t18.CellLocked(row, 1)) << row;
    }
}

TEST(ReportTemplates, Table18TotalsFollowWhatIsTyped)
{
    std::unique_ptr<grid::Workbook> wb = load(QStringLiteral("TabXX18"));
    // The cells have a percent format, yet 40 counts as 40 and not as 0.40: the row total of 40
    // and 60 is 100, not 1.
    ASSERT_TRUE(wb->UserSetCellEntry(8, 3, QStringLiteral("40")));
    ASSERT_TRUE(wb->UserSetCellEntry(8, 17, QStringLiteral("60")));
    ASSERT_TRUE(wb->UserSetCellEntry(70, 17, QStringLiteral("5")));
    EXPECT_EQ(wb->CellNumber(8, 18), 100);
    EXPECT_EQ(wb->CellNumber(70, 18), 5);
    // This is 60 from row 8 plus 5 from row 70. The column total sits in row 67, an area heading
    // row, and takes in rows below it too.
    EXPECT_EQ(wb->CellNumber(67, 17), 65); // the column "ALTRO"
}

TEST(ReportTemplates, Table19HasTheContractCellsAndHourTotals)
{
    std::unique_ptr<grid::Workbook> wb = load(QStringLiteral("TabXX19"));
    // Written by the contract code chooser, never typed.
    EXPECT_TRUE(wb->CellLocked(4, 7));
    EXPECT_TRUE(wb->CellLocked(4, 8));
    EXPECT_EQ(wb->CellText(4, 7), QString());
    EXPECT_EQ(wb->CellText(4, 8), QString());
    // SetCellText can write these locked cells, and the leading blanks of the name must be kept.
    wb->SetCellText(4, 7, QStringLiteral("RALN"));
    wb->SetCellText(4, 8, QStringLiteral("  Regioni ed autonomie locali"));
    EXPECT_EQ(wb->CellText(4, 7), QStringLiteral("RALN"));
    EXPECT_EQ(wb->CellText(4, 8), QStringLiteral("  Regioni ed autonomie locali"));
    const char *const codes[] = {"ADI", "SP",  "ACD", "ACC", "ACB", "ACA", "ADF",
                                 "ARP", "APC", "ATD", "AFL", "AIT", "ALU"};
    for (int col = 3; col <= 15; ++col) {
        // Column 3 takes index 0 and column 15 index 12, so the list and the loop must both keep
        // their length of 13.
        EXPECT_EQ(wb->CellText(9, col), QString::fromLatin1(codes[col - 3])) << col;
    }
    // Rows 12 and 74 are the first and last service rows in this table, so 100 + 20 = 120 in row
    // 76 shows that the total spans both ends.
    ASSERT_TRUE(wb->UserSetCellEntry(12, 3, QStringLiteral("100")));
    ASSERT_TRUE(wb->UserSetCellEntry(74, 3, QStringLiteral("20")));
    EXPECT_EQ(wb->CellNumber(76, 3), 120);
}

TEST(ReportTemplates, Table20ProductsBelongToTheirServiceOfTable18)
{
    const grid::Workbook &t18 = shipped(QStringLiteral("TabXX18"));
    const grid::Workbook &t20 = shipped(QStringLiteral("TabXX20"));
    for (const Products &p : PRODUCTS) {
        SCOPED_TRACE(p.tab18Row);
        EXPECT_EQ(t18.CellText(p.tab18Row, 1), QString::fromLatin1(p.service));
        for (int row = p.first; row <= p.last; ++row) {
            EXPECT_EQ(t20.CellText(row, 1), QString::fromLatin1(p.service)) << row;
            EXPECT_EQ(t20.CellText(row, 3).size(), 3) << row;
            // A code that cannot be parsed counts as 0 and fails.
            EXPECT_GT(base::parseItalianNumber(t20.CellText(row, 3)).value_or(0), 0) << row;
            EXPECT_FALSE(t20.CellLocked(row, 5)) << row;
        }
        // The area heading above the group of rows names the area code.
        int heading = p.first - 1;
        // Product rows of earlier services in the same area are open in column 5, so the search
        // climbs past them to the first locked row. For the service at row 25 it starts at 35,
        // passes 34 and stops at 33. Row 7 is the upper limit.
        while (heading > 7 && !t20.CellLocked(heading, 5))
            --heading;
        EXPECT_EQ(t20.CellText(heading, 1), QString::fromLatin1(p.area));
    }
}
