/*
 * Checks how the 22 rows of ticks turn into the TABCOMP string of "S" and "N" and back, plus the
 * rhythm of the blinking legend. Rows and string positions are two different numberings: rows 1
 * and 11 have no position in the string, and positions 9 and 16, counted from 0, belong to no row
 * and are written as "N". Whatever is not read as "S" counts as not ticked.
 */
#include <gtest/gtest.h>

#include "forms/legend_blink.h"
#include "forms/tabcomp_rows.h"

using forms::TabcompRows;

namespace {

TabcompRows::Rows rowsTicked(std::initializer_list<int> rows)
{
    TabcompRows::Rows r{};
    for (int row : rows)
        r[std::size_t(row)] = true;
    return r;
}

TabcompRows::Rows allRows()
{
    TabcompRows::Rows r{};
    r.fill(true);
    return r;
}

} // namespace

TEST(TabcompRows, FirstRunDefaultTicksTheEighteenOldPositions)
{
    const TabcompRows::Rows rows = TabcompRows::fromTabcomp(QStringLiteral("SSSSSSSSSSSSSSSSSS"));
    for (int row = 0; row < TabcompRows::ROW_COUNT; ++row) {
        SCOPED_TRACE(row);
        // Eighteen "S" fill positions 0 to 17, but 9 and 16 have no row, so sixteen rows are
        // ticked. Writing them back gives all 22 letters, with "N" at those two positions.
        const bool expected = row == 0 || row == 2 || (row >= 4 && row <= 10) || (row >= 12 && row <= 18);
        EXPECT_EQ(rows[std::size_t(row)], expected);
    }
    EXPECT_EQ(TabcompRows::toTabcomp(rows), QStringLiteral("SSSSSSSSSNSSSSSSNSNNNN"));
}

TEST(TabcompRows, StringsWrittenForTicks)
{
    struct Case
    {
        const char* name;
        TabcompRows::Rows rows;
        const char* expected;
    };
    // Row order is not string order: row 3 is written at index 19, while rows 4 and 16 go to
    // indexes 2 and 14, which the last name counts from 1 as 3 and 15.
    const Case cases[] = {
        {"only Table 2A", rowsTicked({3}), "NNNNNNNNNNNNNNNNNNNSNN"},
        {"every row", allRows(), "SSSSSSSSSNSSSSSSNSSSSS"},
        {"Tabella 1E and Tabella 10 are never stored", rowsTicked({1, 11}), "NNNNNNNNNNNNNNNNNNNNNN"},
        {"SICI, CoCoCo, S.I. 1A, reconciliation, CONV", rowsTicked({17, 18, 19, 20, 21}), "NNNNNNNNNNNNNNNSNSSNSS"},
        {"Table 3 at position 3, Table 15 at 15", rowsTicked({4, 16}), "NNSNNNNNNNNNNNSNNNNNNN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString written = TabcompRows::toTabcomp(c.rows);
        EXPECT_EQ(written, QString::fromLatin1(c.expected));
        EXPECT_EQ(written.size(), TabcompRows::STRING_LENGTH);
    }
}

TEST(TabcompRows, ReadingBackGivesTheTicksExceptTheTwoFixedRows)
{
    TabcompRows::Rows all = allRows();
    const TabcompRows::Rows back = TabcompRows::fromTabcomp(TabcompRows::toTabcomp(all));
    all[1] = false;
    all[11] = false;
    EXPECT_EQ(back, all);

    const TabcompRows::Rows some = rowsTicked({0, 3, 7, 19, 21});
    EXPECT_EQ(TabcompRows::fromTabcomp(TabcompRows::toTabcomp(some)), some);
}

TEST(TabcompRows, PositionsBeyondAShortStringAndOtherLettersCountAsNotTicked)
{
    const TabcompRows::Rows rows = TabcompRows::fromTabcomp(QStringLiteral("SsS"));
    EXPECT_TRUE(rows[0]);
    EXPECT_FALSE(rows[2]); // lower-case "s" is not "S"
    EXPECT_TRUE(rows[4]);
    EXPECT_FALSE(rows[3]);
    EXPECT_FALSE(rows[21]);
    EXPECT_EQ(TabcompRows::fromTabcomp(QString()), TabcompRows::Rows{});
}

TEST(TabcompRows, TheCheckListHasItsTwentyTwoCaptions)
{
    ASSERT_EQ(TabcompRows::captions().size(), TabcompRows::ROW_COUNT);
    EXPECT_EQ(TabcompRows::captions().at(3), QStringLiteral("Tabella 2A"));
    EXPECT_EQ(TabcompRows::captions().at(11), QStringLiteral("Tabella 10   (Compilata solo dalle Regioni)"));
    EXPECT_EQ(TabcompRows::captions().at(21), QStringLiteral("Tabella SI_1A_CONV"));
}

TEST(LegendBlink, IsDarkForOneSecondInEveryFive)
{
    forms::LegendBlink blink;
    QString pattern;
    for (int i = 0; i < 10; ++i)
        pattern += blink.tick() ? QLatin1Char('D') : QLatin1Char('-');
    // The first dark tick is the fourth, then the ninth, so the cycle is five calls long and does
    // not begin with the dark one.
    EXPECT_EQ(pattern, QStringLiteral("---D----D-"));
}
