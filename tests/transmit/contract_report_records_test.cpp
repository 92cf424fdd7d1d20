/*
 * Runs the writers of the contract tables and of report tables 18, 19 and 20 on fake sheets and
 * compares the lines they produce. A test fills a sheet by row and column, registers it under its
 * file name, calls the writer with the fixture's context and the loader, then cuts fields out of
 * the collected lines by 1-based position and width. Failing inputs are checked through the
 * returned false and the exact message, which names the sheet row.
 */
#include <gtest/gtest.h>

#include "record_fixture.h"
#include "transmit/contract_records.h"
#include "transmit/report_records.h"

using namespace transmit;
using namespace transmittest;

namespace {

// Pairs the context a writer works in with the sheets it loads. The tests take a new one for each
// scenario, so lines and messages left by one run cannot count in the next.
struct Writing
{
    Fixture f;
    Sheets sheets;
};

/// A contract table with a six-character code on every item row, as the shipped tables
/// have.
FakeSheet siciTable()
{
    FakeSheet s;
    // The codes run from ABC011 to ABC060. They need all six characters because a shorter code can
    // stop the build even on a row with no answer.
    for (int row = 11; row <= 60; ++row)
        s.set(row, 2, QStringLiteral("ABC%1").arg(row, 3, 10, QLatin1Char('0')));
    return s;
}

} // namespace

TEST(ContractInfoRecords, ItemsDatesAndNotes)
{
    Writing t;
    t.f.set({{"TABCOMP", "SSSSSSSSSSSSSSSSSSSSSS"}});
    FakeSheet sici1 = siciTable();
    // The cell holds the number 42735 but the record must carry its formatted text, 31/12/2016.
    sici1.set(11, 2, QStringLiteral("GEN196")).set(11, 3, QStringLiteral("DATE")).setFormatted(11, 5, 42735.0, QStringLiteral("31/12/2016"));
    sici1.set(12, 2, QStringLiteral("GEN197")).set(12, 3, QStringLiteral("INT")).set(12, 5, QStringLiteral("  123 "));
    // Row 16 lies outside the rows the writer reads, so neither its short code nor its answer may
    // have an effect.
    sici1.set(16, 2, QStringLiteral("bad")).set(16, 5, QStringLiteral("never read"));
    sici1.set(19, 2, QStringLiteral("LEG001")).set(19, 3, QStringLiteral("FLAG")).set(19, 5, QString(1600, QLatin1Char('s')));
    // The two note cells are trimmed and joined, giving "abcdef" in a record of their own after
    // the answered rows.
    sici1.set(65, 4, QStringLiteral("abc")).set(67, 4, QStringLiteral(" def "));
    t.sheets.byName[QStringLiteral("TabSici1.vts")] = sici1;
    t.sheets.byName[QStringLiteral("TabSici2.vts")] = siciTable();
    ASSERT_TRUE(WriteContractInfoRecords(t.f.ctx, t.sheets.loader()));
    // Three answered rows, 11, 12 and 19, plus the note make four.
    ASSERT_EQ(t.f.lines.all.size(), 4);
    const QString date = t.f.lines.all[0];
    ASSERT_EQ(date.size(), 4250);
    // The six-character code is split in two: GEN196 becomes GEN padded to five places, then 196.
    // The type follows, also five wide, which puts the answer at position 24.
    EXPECT_EQ(field(date, 1, 23), QStringLiteral("D43MNF    GEN  196DATE "));
    EXPECT_EQ(field(date, 24, 1500), QStringLiteral("31/12/2016").leftJustified(1500));
    EXPECT_EQ(field(date, 4250, 1), QStringLiteral("X"));
    // Thirteen is the code (5 + 3) plus the type (5). The blanks around 123 are trimmed before the
    // answer is padded to 1500.
    EXPECT_EQ(field(t.f.lines.all[1], 11, 13 + 1500),
              QStringLiteral("GEN  197INT  ") + QStringLiteral("123").leftJustified(1500));
    EXPECT_EQ(field(t.f.lines.all[2], 11, 13), QStringLiteral("LEG  001FLAG "));
    // An answer of 1600 characters is cut to the field's 1500 and does not fail the build.
    EXPECT_EQ(field(t.f.lines.all[2], 24, 1500), QString(1500, QLatin1Char('s')));
    // NOTE stands right-aligned in the five-character type field, unlike DATE and FLAG, which are
    // left-aligned.
    EXPECT_EQ(field(t.f.lines.all[3], 1, 30), QStringLiteral("D43MNF    INF  209 NOTEabcdef "));
}

TEST(ContractInfoRecords, ShortCodeStopsWithTheRowAndEmptyTablesWriteNothing)
{
    Writing t;
    t.f.set({{"TABCOMP", "SSSSSSSSSSSSSSSSSSSSSS"}});
    t.sheets.byName[QStringLiteral("TabSici1.vts")] = siciTable();
    t.sheets.byName[QStringLiteral("TabSici2.vts")] = siciTable().set(40, 2, QStringLiteral("PEO01"));
    // The short code stops the build even though the row has no answer.
    EXPECT_FALSE(WriteContractInfoRecords(t.f.ctx, t.sheets.loader()));
    EXPECT_EQ(t.f.prompter.texts(), QStringList{QStringLiteral("Errore in SICI(2) - riga: 40")});
    EXPECT_TRUE(t.f.lines.all.isEmpty()); // both tables empty: no record

    Writing skipped;
    skipped.f.set({{"TABCOMP", "SSSSSSSSSSSSSSSSSSSSSS"}});
    // Here the one-character code does no harm and the answer gives no record: row 17 of the first
    // table is passed over, as row 16 is in the test above.
    skipped.sheets.byName[QStringLiteral("TabSici1.vts")] = siciTable().set(17, 2, QStringLiteral("x")).set(17, 5, 1.0);
    skipped.sheets.byName[QStringLiteral("TabSici2.vts")] = siciTable().set(38, 2, QString());
    EXPECT_TRUE(WriteContractInfoRecords(skipped.f.ctx, skipped.sheets.loader()));
    EXPECT_TRUE(skipped.f.lines.all.isEmpty());

    Writing off;
    // The N is at position 16, the one that governs section 43. The writer must then succeed
    // before it asks the loader for a sheet, and none is registered here.
    off.f.set({{"TABCOMP", "SSSSSSSSSSSSSSSNSSSSSS"}});
    EXPECT_TRUE(WriteContractInfoRecords(off.f.ctx, off.sheets.loader()));
    EXPECT_TRUE(off.sheets.loaded.isEmpty());
}

TEST(ReportRecords, Table18RecordWithTheNote)
{
    Writing t;
    FakeSheet s;
    s.set(8, 1, 1.0).set(8, 3, 40.0).set(17, 3, 9.0); // row 17 is never read
    s.set(70, 17, 2.0).set(70, 1, 21.0);
    s.set(74, 1, QStringLiteral("nota ")).set(77, 1, QStringLiteral("fine"));
    t.sheets.byName[QStringLiteral("TabXX18.vts")] = s;
    ASSERT_TRUE(WriteTab18Records(t.f.ctx, t.sheets.loader()));
    ASSERT_EQ(t.f.lines.all.size(), 2);
    EXPECT_EQ(t.f.lines.all[0].size(), 800);
    // After D18 come a row code (006), the number from column 1 (001), a column number (01) and
    // the value (040). The column number is two less than the sheet's, so column 3 gives 01 and
    // column 17 gives 15. The trimmed note pieces follow at position 15.
    EXPECT_EQ(field(t.f.lines.all[0], 1, 14 + 8), QStringLiteral("D1800600101040notafine"));
    EXPECT_EQ(field(t.f.lines.all[1], 1, 14), QStringLiteral("D1802102115002"));

    Writing bad;
    // Column 1 goes into three digits, and 1000 needs four.
    bad.sheets.byName[QStringLiteral("TabXX18.vts")] = FakeSheet().set(30, 1, 1000.0);
    EXPECT_FALSE(WriteTab18Records(bad.f.ctx, bad.sheets.loader()));
    EXPECT_EQ(bad.f.prompter.texts(), QStringList{QStringLiteral("Errore TAB18 riga: 30")});
}

TEST(ReportRecords, Table19SharesAddUpToOneHundred)
{
    EXPECT_EQ(tab19SharesInHundredths({1, 1, 1}), (std::vector<int>{3333, 3333, 3334}));
    EXPECT_EQ(tab19SharesInHundredths({2, 0, 1, 0}), (std::vector<int>{6667, 0, 3333, 0}));
    EXPECT_EQ(tab19SharesInHundredths({0, 5, 0}), (std::vector<int>{0, 10000, 0}));
    // With a total of zero there is nothing to divide by, so the shares stay at zero.
    EXPECT_EQ(tab19SharesInHundredths({0, 0}), (std::vector<int>{0, 0}));

    Writing t;
    FakeSheet s;
    // Column 3 holds three ones, in rows 12, 13 and 74, and column 4 a single 8. Shares are worked
    // out per column, while the records come out in row order.
    s.set(12, 1, 1.0).set(12, 3, 1.0).set(13, 3, 1.0).set(74, 3, 1.0).set(14, 4, 8.0);
    t.sheets.byName[QStringLiteral("TabXX19.vts")] = s;
    ASSERT_TRUE(WriteTab19Records(t.f.ctx, t.sheets.loader()));
    ASSERT_EQ(t.f.lines.all.size(), 4);
    EXPECT_EQ(field(t.f.lines.all[0], 1, 31), QStringLiteral("D19RALNADI006001033,33000000001"));
    EXPECT_EQ(field(t.f.lines.all[1], 1, 31), QStringLiteral("D19RALNADI006000033,33000000001"));
    EXPECT_EQ(field(t.f.lines.all[2], 1, 31), QStringLiteral("D19RALN SP006000100,00000000008"));
    // Row 74 is the last entry of column 3 and carries the remainder: 33,33 + 33,33 + 33,34 = 100.
    EXPECT_EQ(field(t.f.lines.all[3], 1, 31), QStringLiteral("D19RALNADI021000033,34000000001"));
    EXPECT_EQ(t.f.lines.all[3].size(), 800);

    Writing bad;
    // The count field has nine digits and 1e9 needs ten. This message names the column as well as
    // the row.
    bad.sheets.byName[QStringLiteral("TabXX19.vts")] = FakeSheet().set(20, 15, 1e9);
    EXPECT_FALSE(WriteTab19Records(bad.f.ctx, bad.sheets.loader()));
    EXPECT_EQ(bad.f.prompter.texts(), QStringList{QStringLiteral("Errore TAB19 riga: 20colonna15")});
}

TEST(ReportRecords, Table20AmountsAndCodes)
{
    Writing t;
    FakeSheet s;
    s.set(13, 3, 2.0).set(13, 5, 1234.56).set(33, 5, 9.0).set(81, 5, 1.0);
    t.sheets.byName[QStringLiteral("TabXX20.vts")] = s;
    ASSERT_TRUE(WriteTab20Records(t.f.ctx, t.sheets.loader()));
    ASSERT_EQ(t.f.lines.all.size(), 2);
    // The amount is rounded to a whole number, 1234.56 to 1235, and then written with ",00" behind
    // thirteen digits. The 002 before it comes from column 3. Row 33 gives no record although it
    // holds an amount.
    EXPECT_EQ(field(t.f.lines.all[0], 1, 28), QStringLiteral("D200060050020000000001235,00"));
    EXPECT_EQ(field(t.f.lines.all[1], 1, 28), QStringLiteral("D200200020000000000000001,00"));
    EXPECT_EQ(t.f.lines.all[1].size(), 800);

    Writing bad;
    // A negative number is refused, here in column 3.
    bad.sheets.byName[QStringLiteral("TabXX20.vts")] = FakeSheet().set(41, 3, -1.0);
    EXPECT_FALSE(WriteTab20Records(bad.f.ctx, bad.sheets.loader()));
    EXPECT_EQ(bad.f.prompter.texts(), QStringList{QStringLiteral("Errore TAB20 riga: 41")});
}
