/*
 * Checks the account record writers by filling in-memory sheets, running one writer and comparing
 * the lines and prompts it leaves behind. A test sets TABCOMP to select tables, registers sheets
 * under their workbook names and passes the loader to the writer, which pulls its sheet from
 * there. Expected records are compared by 1-based position and width, so a field that shifts by
 * one character fails. Refusals are checked through the message shown, the false result or, for an
 * absent workbook, the exception.
 */
#include <gtest/gtest.h>

#include "record_fixture.h"
#include "transmit/account_records.h"

using namespace transmit;
using namespace transmittest;

namespace {

// One mark per table, S for selected. TableNotMarkedIsNotRead puts an N in the first position to
// deselect Table 1.
const char* const ALL = "SSSSSSSSSSSSSSSSSSSSSS";

QString z(int n)
{
    return QString(n, QLatin1Char('0'));
}

// rightJustified pads but does not cut, so a number of nine digits would come out nine characters
// wide.
QString n8(long long v)
{
    return QString::number(v).rightJustified(8, QLatin1Char('0'));
}

/// Table 1 with a six-character code on every row and one value on row 11.
FakeSheet tab1()
{
    // The codes take the form 0D0011 to 0D0054, because a Table 1 row is refused for a bad code
    // even when its values are all zero. The two notes stand apart from the data rows, and the
    // first carries blanks at both ends to show the trimming.
    FakeSheet s;
    for (int row = 11; row <= 54; ++row)
        s.set(row, 2, QStringLiteral("0D%1").arg(row, 4, 10, QLatin1Char('0')));
    s.set(11, 5, 3.0).set(11, 11, 1.5);
    s.set(58, 1, QStringLiteral("  nota uno ")).set(60, 1, QStringLiteral("due"));
    return s;
}

// Holds the context and the workbooks of one writer run. Tests that run a second scenario usually
// make a new one, so that lines and prompts do not pile up across runs.
struct Writing
{
    Fixture f;
    Sheets sheets;
    bool ok = false;
};

} // namespace

TEST(FixedColumnRecords, Table1RowsWithTheirNotes)
{
    Writing t;
    t.f.set({{"TABCOMP", ALL}});
    t.sheets.byName[QStringLiteral("Tab1.vts")] = tab1();
    ASSERT_TRUE(WriteFixedColumnRecords(t.f.ctx, t.sheets.loader(), QStringLiteral("Tab1")));
    // Rows 12 to 54 have codes but no values and give no record, so only row 11 is written.
    ASSERT_EQ(t.f.lines.all.size(), 1);
    const QString r = t.f.lines.all[0];
    ASSERT_EQ(r.size(), 4250);
    EXPECT_EQ(field(r, 1, 9), QStringLiteral("D010D0011"));
    // Seven numbers of eight digits for columns 5 to 11: the 3, five zero fields (40 characters),
    // then 1.5 rounded to 2. That is 8 + 40 + 8 = 56, so the notes start at position 66.
    EXPECT_EQ(field(r, 10, 56), n8(3) + z(40) + n8(2));
    EXPECT_EQ(field(r, 66, 250), QStringLiteral("nota unodue").leftJustified(250));
    // The padding runs from 316 to 4249 (316 + 3934 = 4250), which leaves the last position for
    // the closing X.
    EXPECT_EQ(field(r, 316, 3934), blanks(3934));
    EXPECT_EQ(field(r, 4250, 1), QStringLiteral("X"));
}

// Covers two layouts: Table 2 takes its code from the sheet and writes decimals, while Table 2A
// writes a code of its own whatever text stands in column 2.
TEST(FixedColumnRecords, Table2DecimalsAndTable2AFixedCodes)
{
    Writing t;
    t.f.set({{"TABCOMP", ALL}});
    FakeSheet tab2;
    tab2.set(11, 2, QStringLiteral("01")).set(11, 3, 1234.567).set(12, 4, 9.0); // row 12 has no code: skipped
    t.sheets.byName[QStringLiteral("Tab2.vts")] = tab2;
    ASSERT_TRUE(WriteFixedColumnRecords(t.f.ctx, t.sheets.loader(), QStringLiteral("Tab2")));
    ASSERT_EQ(t.f.lines.all.size(), 1);
    // The header is five characters, D02 and the code 01, so the first value fills positions 6 to
    // 16 and the next starts at 17. Each value takes eleven characters with a decimal comma:
    // 1234.567 is rounded to 00001234,57.
    EXPECT_EQ(field(t.f.lines.all[0], 1, 16), QStringLiteral("D0201") + QStringLiteral("00001234,57"));
    EXPECT_EQ(field(t.f.lines.all[0], 17, 11), QStringLiteral("00000000,00"));

    FakeSheet tab2a;
    tab2a.set(15, 2, QStringLiteral("x")).set(15, 3, 5.0); // row 15 is never read
    tab2a.set(19, 2, QStringLiteral("qualcosa")).set(19, 10, 12.0);
    t.sheets.byName[QStringLiteral("Tab2A.vts")] = tab2a;
    // Both runs share one sink, so the Table 2 line must go before the Table 2A lines are counted.
    t.f.lines.all.clear();
    ASSERT_TRUE(WriteFixedColumnRecords(t.f.ctx, t.sheets.loader(), QStringLiteral("Tab2A")));
    ASSERT_EQ(t.f.lines.all.size(), 1);
    EXPECT_EQ(field(t.f.lines.all[0], 1, 5), QStringLiteral("D31CB"));
    // Values are seven digits wide and start at position 6 with column 3. Column 10 is the eighth
    // value, hence 7 * 7 characters further on, at position 55.
    EXPECT_EQ(field(t.f.lines.all[0], 6 + 7 * 7, 7), QStringLiteral("0000012"));
}

// Each case spoils one thing in a fresh copy of the valid Table 1. The bad codes sit on rows
// without values, which shows that codes are tested there too. 100000000 is the smallest whole
// number that no longer fits eight digits. The all-zero case keeps its notes, so notes alone do
// not make the table count as filled.
TEST(FixedColumnRecords, RowErrorsAndEmptyTables)
{
    struct Case
    {
        const char* name;
        std::function<void(FakeSheet&)> change;
        QString message;
    };
    const Case cases[] = {
        {"five-character code on a zero row", [](FakeSheet& s) { s.set(30, 2, QStringLiteral("0D003")); },
         QStringLiteral("Errore TAB1 riga: 30")},
        {"blank code", [](FakeSheet& s) { s.set(54, 2, QStringLiteral("   ")); }, QStringLiteral("Errore TAB1 riga: 54")},
        {"negative value", [](FakeSheet& s) { s.set(12, 6, -1.0); }, QStringLiteral("Errore TAB1 riga: 12")},
        {"nine digits", [](FakeSheet& s) { s.set(13, 7, 100000000.0); }, QStringLiteral("Errore TAB1 riga: 13")},
        {"all zero", [](FakeSheet& s) { s.set(11, 5, 0.0).set(11, 11, 0.0); },
         QStringLiteral("Errore: Nella maschera \"Generale/TAB. COMPILATE\" la Tabella 1  è selezionata, ma "
                        "risulta vuota.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Writing t;
        t.f.set({{"TABCOMP", ALL}});
        FakeSheet s = tab1();
        c.change(s);
        t.sheets.byName[QStringLiteral("Tab1.vts")] = s;
        EXPECT_FALSE(WriteFixedColumnRecords(t.f.ctx, t.sheets.loader(), QStringLiteral("Tab1")));
        EXPECT_EQ(t.f.prompter.texts(), QStringList{c.message});
    }
}

// A deselected table counts as success, not as an error: the writer returns true without asking
// the loader for a workbook, and none is registered here.
TEST(FixedColumnRecords, TableNotMarkedIsNotRead)
{
    Writing t;
    t.f.set({{"TABCOMP", "NSSSSSSSSSSSSSSSSSSSSS"}});
    EXPECT_TRUE(WriteFixedColumnRecords(t.f.ctx, t.sheets.loader(), QStringLiteral("Tab1")));
    EXPECT_TRUE(t.sheets.loaded.isEmpty());
    EXPECT_TRUE(t.f.lines.all.isEmpty());
}

// Each case gives the expected start of the record and the shape of one item. The filler is as
// wide as an item, for example 2 + 16 = 18 for Table 5, with blanks for the code and zeros for the
// values. In Table 7 column 21 is set before column 3, yet column 3 comes first in the record,
// since items follow the columns.
TEST(CodedItemRecords, ItemsFillersAndSuffixes)
{
    struct Case
    {
        const char* stem;
        std::function<void(FakeSheet&)> fill;
        int row;
        QString start;  // the record from position 1
        int itemWidth;
        int itemsPerRecord;
        QString filler;
    };
    const Case cases[] = {
        {"Tab5", [](FakeSheet& s) { s.set(12, 2, QStringLiteral("0D0102")).set(12, 4, 7.0); }, 12,
         QStringLiteral("D050D010201") + z(8) + n8(7), 18, 10, QStringLiteral("  ") + z(16)},
        {"Tab7", [](FakeSheet& s) { s.set(11, 2, QStringLiteral("0D0102")).set(11, 21, 2.0).set(11, 3, 1.0); }, 11,
         QStringLiteral("D070D0102A  0") + n8(1) + z(8) + QStringLiteral(" 44") + n8(2) + z(8), 19, 15,
         QStringLiteral("   ") + z(16)},
        {"Tab11", [](FakeSheet& s) { s.set(12, 2, QStringLiteral("0D0102")).set(12, 18, 4.0); }, 12,
         QStringLiteral("D110D0102SS2") + z(12) + QStringLiteral("000000000004"), 27, 15,
         QStringLiteral("   ") + z(24)},
        {"Tab12", [](FakeSheet& s) {
             // The same 1.5 gives two results: column 3 keeps its decimals as 000000000001,50,
             // while column 4 is rounded to 000000000002,00. The 9 in column 5 makes no item, as
             // fillers follow at once.
             s.set(11, 2, QStringLiteral("0D0102")).set(11, 3, 1.5).set(11, 4, 1.5).set(11, 5, 9.0);
         }, 11, QStringLiteral("D120D0102M000000000000001,50A015000000000002,00"), 19, 15,
         QStringLiteral("    000000000000,00")},
        {"Tab13", [](FakeSheet& s) { s.set(11, 2, QStringLiteral("0D0102")).set(11, 9, 3.0).set(11, 23, 4.0); }, 11,
         QStringLiteral("D130D0102I418000000000003T101000000000004"), 16, 50, QStringLiteral("    ") + z(12)},
        {"Tab4", [](FakeSheet& s) {
             // Table 4 takes its item codes from row 10 of the sheet. Blanks inside those codes
             // and inside the row code are dropped, so both spellings here end up as 0D0102.
             s.set(10, 3, QStringLiteral("0D 01 02")).set(10, 46, QStringLiteral("000061"));
             s.set(11, 2, QStringLiteral("0D 0102")).set(11, 3, 5.0).set(11, 46, 6.0);
         }, 11, QStringLiteral("D040D01020D0102") + n8(5) + QStringLiteral("000061") + n8(6), 14, 90,
         QStringLiteral("      ") + z(8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        Writing t;
        t.f.set({{"TABCOMP", ALL}});
        FakeSheet s;
        c.fill(s);
        t.sheets.byName[QString::fromLatin1(c.stem) + QStringLiteral(".vts")] = s;
        ASSERT_TRUE(WriteCodedItemRecords(t.f.ctx, t.sheets.loader(), QString::fromLatin1(c.stem)))
            << t.f.prompter.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(t.f.lines.all.size(), 1);
        const QString r = t.f.lines.all[0];
        EXPECT_EQ(r.size(), 4250);
        EXPECT_EQ(r.left(c.start.size()), c.start);
        // The items found are followed by fillers up to the record's item count.
        const int headerWidth = 9 + (QLatin1String(c.stem) == QLatin1String("Tab7") ? 1 : 0);
        // For Table 7 the start is 48 characters and the header 10, so (48 - 10) / 19 = 2 items
        // were found and 13 fillers must follow to reach 15.
        const int found = static_cast<int>((c.start.size() - headerWidth) / c.itemWidth);
        EXPECT_EQ(field(r, c.start.size() + 1, c.filler.size() * (c.itemsPerRecord - found)),
                  c.filler.repeated(c.itemsPerRecord - found));
    }
}

// Unlike the fixed-column tables, a row's code is tested here only once the row has an item. The
// bad code on row 20 therefore passes unnoticed, and the message names row 21 for its negative
// value.
TEST(CodedItemRecords, RowsWithoutItemsAreSkippedAndErrorsNameTheRow)
{
    Writing t;
    t.f.set({{"TABCOMP", ALL}});
    FakeSheet s;
    s.set(20, 2, QStringLiteral("bad")); // no item on this row: never tested
    s.set(21, 2, QStringLiteral("0D0102")).set(21, 5, -3.0).set(21, 6, 1.0);
    t.sheets.byName[QStringLiteral("Tab6.vts")] = s;
    EXPECT_FALSE(WriteCodedItemRecords(t.f.ctx, t.sheets.loader(), QStringLiteral("Tab6")));
    EXPECT_EQ(t.f.prompter.texts(), QStringList{QStringLiteral("Errore TAB6 riga: 21")});

    Writing empty;
    empty.f.set({{"TABCOMP", ALL}});
    empty.sheets.byName[QStringLiteral("Tab9.vts")] = FakeSheet();
    EXPECT_FALSE(WriteCodedItemRecords(empty.f.ctx, empty.sheets.loader(), QStringLiteral("Tab9")));
    EXPECT_EQ(empty.f.prompter.texts(),
              QStringList{QStringLiteral("Errore: Nella maschera \"Generale/TAB. COMPILATE\" la Tabella 9  è "
                                         "selezionata, ma risulta vuota.")});
}

// Items are 16 characters, a trimmed four-character code and twelve digits, after the three of
// D14: 3 + 2 * 16 = 35. The first note starts at 804, which leaves room for 50 items (3 + 50 * 16
// = 803). Rows 38 and 41 are trimmed and joined into that note, row 45 goes into the second, and
// TRUE in the flag cell becomes S.
TEST(Tab14Record, ItemsNotesAndFlag)
{
    Writing t;
    t.f.set({{"TABCOMP", ALL}});
    FakeSheet s;
    s.set(9, 2, QStringLiteral(" L105 ")).set(9, 3, 12.0).set(34, 2, QStringLiteral("P065")).set(34, 3, 1.0);
    s.set(38, 1, QStringLiteral("prima ")).set(41, 1, QStringLiteral("ultima")).set(45, 1, QStringLiteral("seconda"));
    s.set(27, 4, QStringLiteral("TRUE"));
    t.sheets.byName[QStringLiteral("Tab14.vts")] = s;
    ASSERT_TRUE(WriteTab14Record(t.f.ctx, t.sheets.loader()));
    const QString r = t.f.lines.all.value(0);
    ASSERT_EQ(r.size(), 4250);
    EXPECT_EQ(field(r, 1, 35), QStringLiteral("D14L105000000000012P065000000000001"));
    EXPECT_EQ(field(r, 36, 16), QStringLiteral("    000000000000"));
    EXPECT_EQ(field(r, 804, 1000), QStringLiteral("primaultima").leftJustified(1000));
    EXPECT_EQ(field(r, 1804, 1000), QStringLiteral("seconda").leftJustified(1000));
    EXPECT_EQ(field(r, 2804, 1), QStringLiteral("S"));

    // The flag alone does not count as content: with no item the table is refused as empty and no
    // line is written.
    Writing empty;
    empty.f.set({{"TABCOMP", ALL}});
    empty.sheets.byName[QStringLiteral("Tab14.vts")] = FakeSheet().set(27, 4, QStringLiteral("TRUE"));
    EXPECT_FALSE(WriteTab14Record(empty.f.ctx, empty.sheets.loader()));
    EXPECT_TRUE(empty.f.lines.all.isEmpty());
    EXPECT_EQ(empty.f.prompter.texts().value(0),
              QStringLiteral("Errore: Nella maschera \"Generale/TAB. COMPILATE\" la Tabella 14  è selezionata, ma "
                             "risulta vuota."));
}

// An item is 23 characters: six digits, a four-character code, a letter and twelve digits. The
// columns 2 and 3 are gone through for all rows before columns 6 and 7, so U016 from row 16
// follows F030 from row 30. The sign is dropped, and -250 is written as 250.
TEST(Tab15Records, TwoPassesMagnitudesAndTheSharedEmptyTest)
{
    Writing t;
    t.f.set({{"TABCOMP", ALL}});
    FakeSheet first;
    first.set(12, 2, QStringLiteral("F001")).set(12, 3, -250.0);
    first.set(28, 2, QStringLiteral("SKIP")).set(28, 3, 9.0); // skipped row
    first.set(30, 2, QStringLiteral("F030")).set(30, 3, 10.0);
    first.set(16, 6, QStringLiteral("U016")).set(16, 7, 5.0);
    t.sheets.byName[QStringLiteral("Tab15_1.vts")] = first;
    t.sheets.byName[QStringLiteral("Tab15_2.vts")] = FakeSheet();
    ASSERT_TRUE(WriteTab15Records(t.f.ctx, t.sheets.loader()));
    ASSERT_EQ(t.f.lines.all.size(), 1); // Table 15 (2) is empty and writes nothing
    const QString r = t.f.lines.all[0];
    ASSERT_EQ(r.size(), 4250);
    EXPECT_EQ(field(r, 1, 6 + 23 * 3), QStringLiteral("D15MNF") + QStringLiteral("008007F001F000000000250") +
                                           QStringLiteral("008009F030F000000000010") +
                                           QStringLiteral("008020U016U000000000005"));
    // Three items end at 6 + 3 * 23 = 75, so the first filler starts at 76.
    EXPECT_EQ(field(r, 76, 23), QStringLiteral("000000     000000000000"));

    // An empty first sheet is no error as long as the second has an item. Only when both are empty
    // does the writer refuse, with one message for the pair.
    Writing onlySecond;
    onlySecond.f.set({{"TABCOMP", ALL}});
    onlySecond.sheets.byName[QStringLiteral("Tab15_1.vts")] = FakeSheet();
    onlySecond.sheets.byName[QStringLiteral("Tab15_2.vts")] =
        FakeSheet().set(23, 6, QStringLiteral("U023")).set(23, 7, 1.0);
    ASSERT_TRUE(WriteTab15Records(onlySecond.f.ctx, onlySecond.sheets.loader()));
    ASSERT_EQ(onlySecond.f.lines.all.size(), 1);
    EXPECT_EQ(field(onlySecond.f.lines.all[0], 1, 29), QStringLiteral("D15MND025020U023U000000000001"));

    Writing both;
    both.f.set({{"TABCOMP", ALL}});
    both.sheets.byName[QStringLiteral("Tab15_1.vts")] = FakeSheet();
    both.sheets.byName[QStringLiteral("Tab15_2.vts")] = FakeSheet();
    EXPECT_FALSE(WriteTab15Records(both.f.ctx, both.sheets.loader()));
    EXPECT_EQ(both.f.prompter.texts(),
              QStringList{QStringLiteral("Errore: Nella maschera \"Generale/TAB. COMPILATE\" la Tabella 15  è "
                                         "selezionata, ma la Tab. 15(1) e la Tab. 15(2) risultano vuote.")});
}

// A row is written if it has a number or a note, so row 20 appears with twenty zeros. Its code is
// the first four characters of the trimmed label, while rows 11 and 34 get A999 and P999 whatever
// their label holds. The note starts at position 28, after 7 characters of header and 20 of
// number.
TEST(ReconciliationRecords, RowsWithANumberOrANote)
{
    Writing t;
    t.f.set({{"TABCOMP", ALL}});
    FakeSheet s;
    s.set(11, 1, QStringLiteral("ignored")).set(11, 3, 1000.0);
    s.set(20, 1, QStringLiteral("  R020 Voce di riconciliazione")).set(20, 4, QStringLiteral(" spiegazione "));
    s.set(33, 3, 5.0); // never read
    s.set(34, 3, 7.0);
    t.sheets.byName[QStringLiteral("TabRiconciliazione.vts")] = s;
    ASSERT_TRUE(WriteReconciliationRecords(t.f.ctx, t.sheets.loader()));
    ASSERT_EQ(t.f.lines.all.size(), 3);
    EXPECT_EQ(field(t.f.lines.all[0], 1, 27), QStringLiteral("D39A999") + QString::number(1000).rightJustified(20, QLatin1Char('0')));
    EXPECT_EQ(field(t.f.lines.all[1], 1, 27 + 12), QStringLiteral("D39R020") + z(20) + QStringLiteral("spiegazione "));
    EXPECT_EQ(field(t.f.lines.all[2], 1, 7), QStringLiteral("D39P999"));
    EXPECT_EQ(t.f.lines.all[1].size(), 4250);
}

// With no workbook registered, the failure reaches the caller as an exception instead of a prompt
// and a false result.
TEST(AccountTables, MissingWorkbookIsAnError)
{
    Writing t;
    t.f.set({{"TABCOMP", ALL}});
    EXPECT_THROW(WriteCodedItemRecords(t.f.ctx, t.sheets.loader(), QStringLiteral("Tab8")), base::Error);
}

// Runs the same two bad rows, 13 and 20, in both modes. Setting dryRun in the context is what
// turns prompts into collected findings and lets the writer go on after a refusal.
TEST(FixedColumnRecords, DryRunListsEveryRowTooWideWhereTheBuildStopsAtTheFirst)
{
    FakeSheet s = tab1();
    s.set(13, 7, 100000000.0).set(20, 5, -4.0);
    // The build shows the first refusal and stops.
    {
        Writing t;
        t.f.set({{"TABCOMP", ALL}});
        t.sheets.byName[QStringLiteral("Tab1.vts")] = s;
        EXPECT_FALSE(WriteFixedColumnRecords(t.f.ctx, t.sheets.loader(), QStringLiteral("Tab1")));
        EXPECT_EQ(t.f.prompter.texts(), QStringList{QStringLiteral("Errore TAB1 riga: 13")});
    }
    // The dry run shows nothing, lists both rows at their cells and writes the good rows.
    Writing t;
    t.f.set({{"TABCOMP", ALL}});
    t.sheets.byName[QStringLiteral("Tab1.vts")] = s;
    checks::Findings listed;
    t.f.ctx.dryRun = &listed;
    WriteFixedColumnRecords(t.f.ctx, t.sheets.loader(), QStringLiteral("Tab1"));
    EXPECT_TRUE(t.f.prompter.texts().isEmpty());
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].text, QStringLiteral("Errore TAB1 riga: 13"));
    // The location names column 5, the first value column, although the value too wide is in
    // column 7: the finding points at the row, not at the offending cell.
    EXPECT_EQ(listed[0].where, checks::Location::inTable(QStringLiteral("Tab1"), {{13, 5}}));
    EXPECT_EQ(listed[1].text, QStringLiteral("Errore TAB1 riga: 20"));
    EXPECT_EQ(listed[1].where, checks::Location::inTable(QStringLiteral("Tab1"), {{20, 5}}));
    EXPECT_TRUE(listed[0].blocking);
    EXPECT_EQ(t.f.lines.all.size(), 1); // row 11, the only one with values that fit
}
