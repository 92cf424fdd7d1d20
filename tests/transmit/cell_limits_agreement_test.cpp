/*
 * Checks that the entry limits and the record writers agree on which numbers a cell can hold. The
 * case table pairs a cell and a value with the writer for its sheet; the loop looks up the limit
 * of that cell, puts the value and the needed codes into a fake sheet, runs the writer and
 * compares its result with the answer of the limit. The table holds no expected outcome of its
 * own, so a change to a field's width has to reach both sides together.
 */
#include <functional>

#include <gtest/gtest.h>

#include "layouts/cell_limits.h"
#include "record_fixture.h"
#include "transmit/account_records.h"
#include "transmit/report_records.h"

using namespace transmit;
using namespace transmittest;

namespace {

// An S at all 22 TABCOMP positions, so that no table counts as switched off and the outcome
// depends on the value in the cell.
const char* const ALL = "SSSSSSSSSSSSSSSSSSSSSS";

using Writer = std::function<bool(WriterContext&, const WorkbookLoader&)>;

/// One value typed into one cell, and the writer that puts that cell into its records.
struct Case
{
    const char* name;
    // Sheet name without its extension: it is the key for the limit look-up and, with ".vts"
    // added, the file name the loader is asked for.
    const char* stem;
    int row;
    int col;
    double value;
    Writer write;
    std::function<void(FakeSheet&)> codes; // the row and item codes the records need
};

Writer fixedColumns(const char* stem)
{
    // The lambda keeps the pointer, not the text, so the stem must outlive the Writer; the string
    // literals passed in the case table do.
    return [stem](WriterContext& ctx, const WorkbookLoader& load) {
        return WriteFixedColumnRecords(ctx, load, QString::fromLatin1(stem));
    };
}

Writer codedItems(const char* stem)
{
    return [stem](WriterContext& ctx, const WorkbookLoader& load) {
        return WriteCodedItemRecords(ctx, load, QString::fromLatin1(stem));
    };
}

std::function<void(FakeSheet&)> code(int row, int col, const char* text)
{
    // Copies the pointer as well, so text has to be a literal or otherwise outlive the returned
    // function.
    return [=](FakeSheet& s) { s.set(row, col, QString::fromLatin1(text)); };
}

/// Table 1 writes a record for every row 11 to 54, each with its six-character code.
void tab1Codes(FakeSheet& s)
{
    // Zero-padded to four digits after "0D", so row 11 gets 0D0011 and row 54 gets 0D0054.
    for (int row = 11; row <= 54; ++row)
        s.set(row, 2, QStringLiteral("0D%1").arg(row, 4, 10, QLatin1Char('0')));
}

} // namespace

// The entry rules take their limits from the same descriptions the writers use: for the
// largest value and the next one of each kind of field, the writer must accept exactly
// what the limit says the field holds.
TEST(CellLimitsAgreeWithTheWriters, LargestValueBuildsAndTheNextOneStopsTheBuild)
{
    const Writer tab14 = [](WriterContext& ctx, const WorkbookLoader& load) { return WriteTab14Record(ctx, load); };
    const Writer tab15 = [](WriterContext& ctx, const WorkbookLoader& load) { return WriteTab15Records(ctx, load); };
    const Writer ric = [](WriterContext& ctx, const WorkbookLoader& load) {
        return WriteReconciliationRecords(ctx, load);
    };
    const Writer tab20 = [](WriterContext& ctx, const WorkbookLoader& load) { return WriteTab20Records(ctx, load); };
    // Most cases come in pairs around an edge: 99999999 fills eight digits and 100000000 needs
    // nine. Others sit on a rounding edge, where 99999999.49 rounds to 99999999 and 99999999.5 to
    // 100000000. Values such as 999999999999.995 have no exact double; the nearest one lies
    // slightly below, so limit and writer must round the same way to agree.
    const Case cases[] = {
        {"Tab1 largest", "Tab1", 12, 5, 99999999, fixedColumns("Tab1"), tab1Codes},
        {"Tab1 one more", "Tab1", 12, 5, 100000000, fixedColumns("Tab1"), tab1Codes},
        {"Tab1 rounds up past the field", "Tab1", 12, 11, 99999999.5, fixedColumns("Tab1"), tab1Codes},
        {"Tab1 rounds down into the field", "Tab1", 12, 11, 99999999.49, fixedColumns("Tab1"),
         tab1Codes},
        {"Tab2 decimal largest", "Tab2", 11, 3, 99999999.99, fixedColumns("Tab2"), code(11, 2, "AB")},
        {"Tab2 decimal rounds past the field", "Tab2", 11, 3, 99999999.995, fixedColumns("Tab2"),
         code(11, 2, "AB")},
        {"Tab2A seven digits", "Tab2A", 14, 3, 9999999, fixedColumns("Tab2A"), code(14, 2, "XX")},
        {"Tab2A one more", "Tab2A", 14, 3, 10000000, fixedColumns("Tab2A"), code(14, 2, "XX")},
        {"Tab4 column coded", "Tab4", 20, 7, 99999999, codedItems("Tab4"),
         [](FakeSheet& s) { s.set(20, 2, QStringLiteral("0D0020")).set(10, 7, QStringLiteral("0D0007")); }},
        {"Tab4 one more", "Tab4", 20, 7, 100000000, codedItems("Tab4"),
         [](FakeSheet& s) { s.set(20, 2, QStringLiteral("0D0020")).set(10, 7, QStringLiteral("0D0007")); }},
        {"Tab5 second of a pair", "Tab5", 12, 4, 99999999, codedItems("Tab5"), code(12, 2, "0D0012")},
        {"Tab5 second of a pair, one more", "Tab5", 12, 4, 100000000, codedItems("Tab5"), code(12, 2, "0D0012")},
        {"Tab11 twelve digits", "Tab11", 12, 3, 999999999999, codedItems("Tab11"), code(12, 2, "0D0012")},
        {"Tab11 one more", "Tab11", 12, 3, 1000000000000, codedItems("Tab11"), code(12, 2, "0D0012")},
        {"Tab12 M000 with decimals", "Tab12", 11, 3, 999999999999.99, codedItems("Tab12"), code(11, 2, "0D0011")},
        {"Tab12 M000 rounds past", "Tab12", 11, 3, 999999999999.995, codedItems("Tab12"), code(11, 2, "0D0011")},
        {"Tab12 whole item", "Tab12", 11, 4, 999999999999.4, codedItems("Tab12"), code(11, 2, "0D0011")},
        {"Tab12 whole item rounds past", "Tab12", 11, 4, 999999999999.5, codedItems("Tab12"),
         code(11, 2, "0D0011")},
        {"Tab14", "Tab14", 20, 3, 999999999999, tab14, code(20, 2, "P065")},
        {"Tab14 one more", "Tab14", 20, 3, 1000000000000, tab14, code(20, 2, "P065")},
        {"Tab15 negative largest", "Tab15_1", 12, 3, -999999999999, tab15, code(12, 2, "F001")},
        {"Tab15 negative one more", "Tab15_1", 12, 3, -1000000000000, tab15, code(12, 2, "F001")},
        {"TabRic amount", "TabRiconciliazione", 11, 3, 12345678901234567.0, ric, {}},
        {"TabRic beyond twenty digits", "TabRiconciliazione", 11, 3, 1e21, ric, {}},
        {"Tab20 amount", "TabXX20", 8, 5, 9999999999999, tab20, code(8, 3, "1")},
        {"Tab20 one more", "TabXX20", 8, 5, 10000000000000, tab20, code(8, 3, "1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString stem = QString::fromLatin1(c.stem);
        const std::optional<layouts::FieldLimit> limit = layouts::transmissionCellLimits().find(stem, c.row, c.col);
        // Without a limit there is nothing to dereference below. A failed ASSERT leaves the whole
        // test, so the cases after this one do not run either.
        ASSERT_TRUE(limit.has_value());
        Fixture f;
        f.set({{"TABCOMP", ALL}});
        Sheets sheets;
        FakeSheet sheet;
        // The TabRic cases have no codes, and calling an empty std::function would throw.
        if (c.codes)
            c.codes(sheet);
        sheet.set(c.row, c.col, c.value);
        sheets.byName[stem + QStringLiteral(".vts")] = sheet;
        // This writer covers two sheets. The second is supplied blank, so the cell under test in
        // the first decides the result.
        if (stem == u"Tab15_1")
            sheets.byName[QStringLiteral("Tab15_2.vts")] = FakeSheet();
        const bool built = c.write(f.ctx, sheets.loader());
        EXPECT_EQ(built, limit->holds(c.value)) << f.prompter.texts().join(u'|').toStdString();
        // A refused value must also produce a message, and an accepted one must leave the prompter
        // silent.
        EXPECT_EQ(f.prompter.texts().isEmpty(), limit->holds(c.value));
    }
}
