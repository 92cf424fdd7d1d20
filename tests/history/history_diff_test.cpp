/*
 * Checks how two versions of a file are turned into a list of changes, for tables cell by cell and
 * for settings key by key. A table is built in a workbook, serialized and compared, and the
 * changes are flattened into one line of text that is matched against the expected one.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "base/error.h"
#include "grid/vts_writer.h"
#include "grid/workbook.h"
#include "history/history_diff.h"

namespace {

// Both sides start from A1 = 10 and B2 = testo, so the differences are just what fill does; rows
// and columns count from 1, row first.
QByteArray table(const std::function<void(grid::Workbook&)>& fill)
{
    grid::Workbook wb;
    wb.SetCellNumber(1, 1, 10);
    wb.SetCellString(2, 2, QStringLiteral("testo"));
    fill(wb);
    return grid::serializeVts(wb.data());
}

QString described(const std::vector<history::Change>& changes)
{
    QStringList out;
    for (const history::Change& c : changes)
        out << c.place + QLatin1Char(':') + c.before + QStringLiteral("->") + c.after;
    return out.join(QLatin1Char(' '));
}

} // namespace

TEST(HistoryDiff, NamesTheCellsWhoseValueOrFormulaChanged)
{
    struct Case
    {
        const char* what;
        std::function<void(grid::Workbook&)> change;
        const char* expected;
    };
    const Case cases[] = {
        {"nothing", [](grid::Workbook&) {}, ""},
        {"a number", [](grid::Workbook& wb) { wb.SetCellNumber(1, 1, 12.5); }, "A1:10->12,5"},
        {"a new cell", [](grid::Workbook& wb) { wb.SetCellNumber(7, 3, 4); }, "C7:->4"},
        {"a text emptied", [](grid::Workbook& wb) { wb.SetCellString(2, 2, QString()); }, "B2:testo->"},
        {"two cells in row order",
         [](grid::Workbook& wb) {
             // A9 is written before A1, yet A1 must be listed first.
             wb.SetCellNumber(9, 1, 1);
             wb.SetCellNumber(1, 1, 11);
         },
         "A1:10->11 A9:->1"},
        {"a formula", [](grid::Workbook& wb) { wb.range(QStringLiteral("A3")).fillFormula(QStringLiteral("A1*2")); }, "A3:->=A1*2"},
    };
    const QByteArray before = table([](grid::Workbook&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto changes = history::diffTables(before, table(c.change), QStringLiteral("Tab1.vts"));
        EXPECT_EQ(described(changes), QString::fromUtf8(c.expected));
    }
    EXPECT_THROW(history::diffTables(before, "non una tabella", QStringLiteral("Tab1.vts")), base::Error);
}

TEST(HistoryDiff, NamesTheSettingsKeysThatChangedAndHidesPasswords)
{
    const QByteArray before = "[Ente]\nENTE=COMUNE A\nTIPO=1\nPASSWORD=aaa\nVIA=Roma\n";
    const QByteArray after = "[Ente]\nENTE=COMUNE B\nTIPO=1\nPASSWORD=bbb\n[Altro]\nNUOVA=si\n";
    // Keys of the newer file come first, in its order, and the removed VIA last; TIPO is the same
    // in both and is left out. A changed password is listed with both values hidden.
    EXPECT_EQ(described(history::diffSettings(before, after)),
              QStringLiteral("[Ente] ENTE:COMUNE A->COMUNE B [Ente] PASSWORD:(nascosta)->(nuova, nascosta) "
                             "[Altro] NUOVA:->si [Ente] VIA:Roma->"));
    EXPECT_TRUE(history::diffVersions(before, before, QStringLiteral("Ente.ini")).empty());
}
