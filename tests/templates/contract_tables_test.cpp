/*
 * Checks the two templates whose item rows the D43 records read, with a code in column 2, a tag
 * for the kind of answer in column 3 and the answer in column 5. TABLES drives the first test,
 * which walks the sections and then the two notes blocks. The second test types a date and a
 * percentage into a workbook of its own and checks how they are shown.
 */
#include <gtest/gtest.h>

#include "grid/number_format.h"
#include "template_fixture.h"

using namespace templatetest;

namespace {

struct Section
{
    int first;
    int last;
    const char *code;
};

struct ContractTable
{
    const char *stem;
    std::vector<Section> sections; // the rows the D43 records read
};

// Both ends of a section are included. Rows between sections, such as 16 to 18, are not checked as
// items.
const ContractTable TABLES[] = {
    {"TabSici1", {{11, 15, "GEN"}, {19, 26, "LEG"}, {30, 40, "ORG"}, {44, 50, "PRD"}, {54, 57, "CPL"}}},
    {"TabSici2",
     {{11, 15, "GEN"}, {19, 26, "LEG"}, {30, 37, "ORG"}, {40, 45, "PEO"}, {49, 54, "PRD"}, {58, 60, "CPL"}}},
};

} // namespace

TEST(ContractTemplates, EveryItemRowHasCodeTagAndAnOpenAnswer)
{
    for (const ContractTable &t : TABLES) {
        const QString stem = QString::fromLatin1(t.stem);
        const grid::Workbook &wb = shipped(stem);
        // Stays 0 if no item has the code GEN196, and the check after the loops then fails.
        int dateOfContract = 0;
        for (const Section &s : t.sections) {
            for (int row = s.first; row <= s.last; ++row) {
                SCOPED_TRACE(at(stem, row, 2).toStdString());
                const QString code = wb.CellText(row, 2);
                const QString tag = wb.CellEntry(row, 3);
                EXPECT_EQ(code.size(), 6);
                EXPECT_EQ(code.left(3), QLatin1String(s.code));
                // toInt gives 0 for text that is not a number, so the suffix 000 has to be allowed
                // by name. GEN196 passes with 196.
                EXPECT_TRUE(code.mid(3).toInt() > 0 || code.mid(3) == u"000");
                EXPECT_TRUE(tag == u"INT" || tag == u"FLAG" || tag == u"DATE" || tag == u"PERC")
                    << tag.toStdString();
                EXPECT_FALSE(wb.CellLocked(row, 5));
                EXPECT_TRUE(wb.CellLocked(row, 2));
                EXPECT_TRUE(wb.CellLocked(row, 3));
                // The answer cell itself must have a date format, or a typed date would not be
                // shown as one.
                if (tag == u"DATE") {
                    EXPECT_TRUE(grid::isDateFormat(wb.CellNumberFormat(row, 5)));
                }
                if (code == u"GEN196") {
                    EXPECT_EQ(tag, QStringLiteral("DATE"));
                    dateOfContract = row;
                }
            }
        }
        EXPECT_GT(dateOfContract, 0) << t.stem;
        // The two notes blocks: codes above them, six open lines each in column 4.
        EXPECT_EQ(wb.CellText(64, 2), QStringLiteral("INF209")) << t.stem;
        EXPECT_EQ(wb.CellText(72, 2), QStringLiteral("INF127")) << t.stem;
        for (int row : {65, 66, 67, 68, 69, 70, 73, 74, 75, 76, 77, 78}) {
            EXPECT_FALSE(wb.CellLocked(row, 4)) << at(stem, row, 4).toStdString();
            EXPECT_EQ(wb.CellText(row, 4), QString()) << at(stem, row, 4).toStdString();
        }
    }
}

TEST(ContractTemplates, AnswersShowAsTheRecordsWriteThem)
{
    std::unique_ptr<grid::Workbook> wb = load(QStringLiteral("TabSici2"));
    int dateRow = 0;
    int percentRow = 0;
    for (int row = 11; row <= 60; ++row) {
        if (wb->CellText(row, 2) == u"GEN196")
            dateRow = row;
        // The first PERC row is kept, while dateRow takes the last match. The scan starts at row
        // 11, so 0 can stand for not found.
        if (!percentRow && wb->CellEntry(row, 3) == u"PERC")
            percentRow = row;
    }
    ASSERT_GT(dateRow, 0);
    ASSERT_GT(percentRow, 0);
    ASSERT_TRUE(wb->UserSetCellEntry(dateRow, 5, QStringLiteral("31/12/2016")));
    EXPECT_EQ(wb->CellFormattedText(dateRow, 5), QStringLiteral("31/12/2016"));
    ASSERT_TRUE(wb->UserSetCellEntry(percentRow, 5, QStringLiteral("12,5")));
    // The cell's format adds the second decimal, so 12,5 is shown as 12,50.
    EXPECT_EQ(wb->CellFormattedText(percentRow, 5), QStringLiteral("12,50"));
}
