/*
 * Follows a finding from the list of check results to the cell it speaks of, with a real dialog
 * and table window around the main window's logic. A double click calls the dialog's opener, which
 * passes the location to the logic; the logic opens the table and selects the cell, and its result
 * decides whether the dialog stays or goes. One finding points to a table whose file is absent,
 * the other to a table that can be opened.
 */
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/fake_windows.h"
#include "app/main_window_logic.h"
#include "checks/ui/findings_dialog.h"
#include "grid/workbook.h"
#include "sample_tables.h"
#include "store/catalogue.h"
#include "support/scripted_prompter.h"
#include "support/temp_program_folder.h"
#include "tables/ui/sheet_view.h"
#include "tables/ui/table_window.h"

using checks::Location;

TEST(FindingsWindowUi, ADoubleClickOpensTheTableWithTheCellSelected)
{
    testsupport::TempProgramFolder tmp;
    testsupport::ScriptedPrompter prompter;
    store::SurveyState state;
    grid::Workbook wb;
    tabletest::buildSampleTab1(wb);
    wb.WriteWorkbook(tmp.path(QStringLiteral("Tab1.vts")), grid::FILE_TYPE_VTS);

    QWidget workArea;
    workArea.resize(1200, 700);
    auto* table = new tables::ui::TableWindow(prompter, state, tmp.folder(), &workArea);
    table->resize(1200, 700);
    workArea.show();
    QStringList journal;
    apptest::FakeShellView view(journal);
    app::MainWindowLogic logic(prompter, state, tmp.folder(), view, *table, {});
    // Without this link the logic would go on treating a closed table as its current item.
    table->setOnClosed([&logic] { logic.itemClosed(); });

    checks::ui::FindingsDialog dialog;
    dialog.setOpener([&logic](const Location& where) { return logic.openLocation(where); });
    // Row 0 names Tab15_1, which has no file in the folder. Row 1 names two cells of Tab1, of
    // which the first, (54, 12), should become the active one.
    dialog.setEntries(checks::listEntries(
        {{QStringLiteral("Incongruenza 9 - Tabella 15.1"), false, false,
          Location::inTable(QStringLiteral("Tab15_1"), {{46, 3}})},
         {QStringLiteral("Squadratura n. 1 <Categoria>"), true, false,
          Location::inTable(QStringLiteral("Tab1"), {{54, 12}, {54, 13}})}}));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The notes on the table's checks come up at every opening; they are closed at once.
    QTimer closer;
    // A modal box runs its own event loop, so the double click would not return until the box is
    // closed. The timer still fires inside that loop; the findings dialog itself is spared.
    QObject::connect(&closer, &QTimer::timeout, [&dialog] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &dialog)
            modal->close();
    });
    closer.start(20);

    QListWidget* list = dialog.list();
    ASSERT_EQ(list->count(), 2);
    auto doubleClick = [list](int row) {
        // Lets pending layout finish, as the item's rectangle is needed to aim the clicks.
        QApplication::processEvents();
        const QRect rect = list->visualItemRect(list->item(row));
        ASSERT_FALSE(rect.isEmpty());
        // A double click as a mouse makes it: a click, then a second press that doubles it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QApplication::processEvents();
    };

    // A table without its file opens nothing, says why, and the list stays.
    doubleClick(0);
    EXPECT_FALSE(table->isTableOpen());
    EXPECT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(dialog.isVisible());

    doubleClick(1);
    EXPECT_TRUE(table->isTableOpen());
    EXPECT_EQ(logic.currentItem(), store::catalogue::byTableName(QStringLiteral("Tab1"))->itemCode);
    EXPECT_EQ(table->logic().sheet().Row(), 54);
    EXPECT_EQ(table->logic().sheet().Col(), 12);
    EXPECT_TRUE(table->logic().sheet().Selection().contains(54, 12));
    QApplication::processEvents();
    EXPECT_FALSE(table->sheetView()->visualCellRect(54, 12).isEmpty()) << "the cell is scrolled into sight";
    // A successful opening hides the list, unlike the failed one above.
    EXPECT_FALSE(dialog.isVisible());
}
