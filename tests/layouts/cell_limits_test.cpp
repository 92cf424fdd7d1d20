/*
 * Checks how wide a value a table cell may hold when its content goes into a field of fixed size.
 * The tests climb from one limit on its own, through a small hand-filled CellLimits where cells
 * feed several fields, to the shared table from transmissionCellLimits(). A limit is written as
 * whole digits and then decimals, so {8, 2} means eight digits before the comma and two after it.
 */
#include <gtest/gtest.h>

#include "layouts/cell_limits.h"

using layouts::CellLimits;
using layouts::FieldLimit;

TEST(FieldLimit, HoldsWhatTheFieldWritesAndNamesItsLargestValue)
{
    struct Case
    {
        FieldLimit limit;
        double value;
        bool holds;
    };
    // A value is judged as the field would write it, after rounding to its decimals. 999.49
    // becomes 999 and fits three digits, while 999.5 becomes 1000 and does not. A minus sign takes
    // no digit, so -999 still fits.
    const Case cases[] = {
        {{3, 0}, 999, true},           {{3, 0}, 1000, false},       {{3, 0}, 999.49, true},
        {{3, 0}, 999.5, false},        {{3, 0}, -999, true},        {{3, 0}, -999.5, false},
        {{8, 2}, 99999999.99, true},   {{8, 2}, 99999999.995, false}, {{8, 2}, -99999999.99, true},
        {{12, 0}, 999999999999, true}, {{12, 0}, 1e12, false},      {{3, 0}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.limit.digits << " digits, value " << c.value);
        EXPECT_EQ(c.limit.holds(c.value), c.holds);
    }
    EXPECT_EQ((FieldLimit{3, 0}).largestText(), QStringLiteral("999"));
    EXPECT_EQ((FieldLimit{8, 0}).largestText(), QStringLiteral("99.999.999"));
    EXPECT_EQ((FieldLimit{12, 2}).largestText(), QStringLiteral("999.999.999.999,99"));
}

TEST(CellLimits, ACellFeedingTwoFieldsTakesTheNarrowerAndOtherCellsHaveNone)
{
    CellLimits limits;
    // The narrowest limit is added between two wider ones, so neither "first wins" nor "last wins"
    // would pass.
    limits.add(QStringLiteral("Tab9"), 10, 3, FieldLimit{12, 0});
    limits.add(QStringLiteral("Tab9"), 10, 3, FieldLimit{8, 2});
    limits.add(QStringLiteral("Tab9"), 10, 3, FieldLimit{9, 0});
    // With equal digits the limit without decimals is the tighter one: 99999999.5 fits {8, 2}, but
    // rounds to 100000000 in {8, 0}.
    limits.add(QStringLiteral("Tab9"), 11, 3, FieldLimit{8, 2});
    limits.add(QStringLiteral("Tab9"), 11, 3, FieldLimit{8, 0});
    EXPECT_EQ(limits.find(QStringLiteral("Tab9"), 10, 3), (FieldLimit{8, 2}));
    EXPECT_EQ(limits.find(QStringLiteral("Tab9"), 11, 3), (FieldLimit{8, 0})) << "the whole field rounds sooner";
    EXPECT_FALSE(limits.find(QStringLiteral("Tab9"), 10, 4));
    EXPECT_FALSE(limits.find(QStringLiteral("Tab8"), 10, 3));
}

TEST(CellLimits, TheTablesCellsCarryTheirFieldsWidths)
{
    struct Case
    {
        const char* stem;
        int row;
        int col;
        std::optional<FieldLimit> limit;
    };
    // Several pairs sit on either side of an edge, such as rows 54 and 55 of Tab1 or columns 46
    // and 47 of Tab4, so a range off by one shows up. nullopt stands for a cell without a limit.
    const Case cases[] = {
        {"Tab1", 11, 5, FieldLimit{8, 0}},       {"Tab1", 54, 11, FieldLimit{8, 0}},
        {"Tab1", 55, 5, std::nullopt},            {"Tab1", 11, 4, std::nullopt},
        {"Tab2", 18, 16, FieldLimit{8, 2}},      {"Tab2A", 15, 3, std::nullopt},
        {"Tab4", 54, 46, FieldLimit{8, 0}},      {"Tab4", 54, 47, std::nullopt},
        {"Tab12", 30, 3, FieldLimit{12, 2}},     {"Tab12", 30, 5, std::nullopt},
        {"Tab13", 30, 23, FieldLimit{12, 0}},    {"Tab15_1", 28, 3, std::nullopt},
        {"Tab15_2", 26, 7, FieldLimit{12, 0}},   {"TabRiconciliazione", 33, 3, std::nullopt},
        {"TabRiconciliazione", 34, 3, FieldLimit{20, 0}}, {"TabXX18", 8, 17, FieldLimit{3, 0}},
        {"TabXX19", 12, 15, FieldLimit{9, 0}},   {"TabXX19", 8, 15, std::nullopt},
        {"TabXX20", 81, 5, FieldLimit{13, 0}},   {"TabSici1", 11, 5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stem << " " << c.row << "," << c.col);
        EXPECT_EQ(layouts::transmissionCellLimits().find(QString::fromLatin1(c.stem), c.row, c.col), c.limit);
    }
}
