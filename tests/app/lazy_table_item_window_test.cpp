#include <gtest/gtest.h>

#include <QWidget>

#include "app/ui/lazy_table_item_window.h"
#include "fake_windows.h"
#include "store/catalogue.h"

using apptest::FakeTableWindow;

// The main window asks its table window whether it is shown, changed or open, hides it
// and drops a typed value before any table was opened: none of that builds the window.
// Opening a table builds it once, and from then on every call reaches it.
TEST(LazyTableItemWindow, BuildsTheTableWindowOnceWhenATableIsFirstOpened)
{
    QWidget workArea;
    QStringList journal;
    FakeTableWindow fake(journal);
    int builds = 0;
    app::ui::LazyTableItemWindow window(
        [&]() -> app::TableItemWindow* {
            ++builds;
            return &fake;
        },
        &workArea);

    EXPECT_FALSE(window.isShown());
    EXPECT_FALSE(window.isModified());
    EXPECT_FALSE(window.isTableOpen());
    window.hide();
    window.cancelCellEdit();
    EXPECT_EQ(builds, 0);
    EXPECT_FALSE(window.isBuilt());

    const store::TableDef* tab14 = store::catalogue::byTableName(QStringLiteral("Tab14"));
    ASSERT_NE(tab14, nullptr);
    window.loadTable(*tab14);
    window.setTitle(QStringLiteral("Tab 14"));
    EXPECT_TRUE(window.load());
    window.show();
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(window.isBuilt());
    EXPECT_EQ(fake.tag, tab14->tag);
    EXPECT_EQ(fake.title, QStringLiteral("Tab 14"));
    EXPECT_TRUE(window.isShown());
    EXPECT_TRUE(window.isTableOpen());

    EXPECT_TRUE(window.pasteNumber(12.5));
    EXPECT_EQ(fake.pasted, 12.5);
    EXPECT_TRUE(window.isModified());
    EXPECT_TRUE(window.save());
    EXPECT_FALSE(window.isModified());
    EXPECT_TRUE(window.showCell(3, 4));
    window.cancelCellEdit();
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isTableOpen());
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(journal, (QStringList{QStringLiteral("table.load Tab14"), QStringLiteral("table.show"),
                                    QStringLiteral("table.save"), QStringLiteral("table.showCell 3 4"),
                                    QStringLiteral("table.cancelCellEdit"), QStringLiteral("table.close")}));
}
