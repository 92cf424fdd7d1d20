/*
 * Drives the clipboard, delete and undo commands of a real table window through simulated keys and
 * mouse clicks. The fixture stores a small Tab1, and open() shows and loads it; from then on a
 * test sends input to the sheet view and reads the result from the sheet of the window's logic,
 * the system clipboard and the recorded messages. The steps of a test build on one another,
 * because undo and redo depend on all that was done before.
 */
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include "grid/workbook.h"
#include "sample_tables.h"
#include "store/catalogue.h"
#include "support/scripted_prompter.h"
#include "support/temp_program_folder.h"
#include "tables/table_texts.h"
#include "tables/ui/sheet_view.h"
#include "tables/ui/table_window.h"

using tables::ui::TableWindow;

namespace {

class ClipboardKeys : public ::testing::Test
{
protected:
    testsupport::TempProgramFolder tmp;
    testsupport::ScriptedPrompter prompter;
    store::SurveyState state;
    QWidget workArea;
    // Owned by workArea through Qt's parent link, so nothing deletes it here. Being declared last
    // but for the window, workArea is destroyed before the prompter, state and folder, and the
    // window goes with it while they still exist.
    TableWindow *window = new TableWindow(prompter, state, tmp.folder(), &workArea);

    ClipboardKeys()
    {
        // With both texts set, loading finds its heading complete and does not ask for the code,
        // which would add to the messages the tests count.
        state.setText(QStringLiteral("ENTE"), QStringLiteral("Comune di Prova"));
        state.setText(QStringLiteral("IGOP"), QStringLiteral("123456"));
        workArea.resize(1200, 700);
        window->resize(1200, 700);
        grid::Workbook wb;
        tabletest::buildSampleTab1(wb);
        // Three filled cells in a block of two by two; (12, 4) stays empty on purpose.
        wb.SetCellNumber(11, 3, 1500);
        wb.SetCellNumber(11, 4, 6);
        wb.SetCellNumber(12, 3, 7);
        wb.SetEnableProtection(true);
        wb.WriteWorkbook(tmp.path(QStringLiteral("Tab1.vts")), grid::FILE_TYPE_VTS);
    }

    void open()
    {
        const store::TableDef *def = store::catalogue::byTableName(QStringLiteral("Tab1"));
        ASSERT_NE(def, nullptr);
        // The table is handed over first and loaded once the window is shown. Waiting for exposure
        // lets later key and mouse events reach a window that is really on screen.
        window->loadTable(*def);
        workArea.show();
        window->show();
        ASSERT_TRUE(window->load());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&workArea));
        QApplication::processEvents();
    }

    grid::Workbook &wb() { return window->logic().sheet(); }
    tables::ui::SheetView *view() const { return window->sheetView(); }
    // Sends the key to the sheet view, with Ctrl unless told otherwise.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::ControlModifier)
    {
        QTest::keyClick(view(), k, mods);
    }
};

} // namespace

TEST_F(ClipboardKeys, CopyPasteDeleteUndoAndRedoFromTheKeyboard)
{
    open();
    wb().SelectRange(11, 3, 12, 4);
    key(Qt::Key_C);
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    // Cells are parted by tabs and rows end in CR LF. Numbers go out without a thousands
    // separator, and the empty (12, 4) leaves a tab with nothing after it.
    EXPECT_EQ(copied->text(), QStringLiteral("1500\t6\r\n7\t\r\n"));
    EXPECT_TRUE(copied->hasHtml());

    // Paste at another row: one summary, the table changed.
    wb().MoveActiveCell(20, 3);
    key(Qt::Key_V);
    EXPECT_EQ(wb().CellNumber(20, 3), 1500.0);
    EXPECT_EQ(wb().CellNumber(20, 4), 6.0);
    EXPECT_EQ(wb().CellNumber(21, 3), 7.0);
    // The block has four cells, but the empty one is not counted.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Celle incollate: 3.")});
    EXPECT_TRUE(window->isModified());

    // One undo takes back the whole paste, and as that was the only change the window counts as
    // unmodified again.
    key(Qt::Key_Z);
    EXPECT_EQ(wb().CellEntry(20, 3), QString());
    EXPECT_EQ(wb().CellEntry(21, 3), QString());
    EXPECT_FALSE(window->isModified());
    key(Qt::Key_Y);
    EXPECT_EQ(wb().CellNumber(21, 3), 7.0);
    key(Qt::Key_Z);
    // Ctrl+Shift+Z redoes just as Ctrl+Y does; the paste is in place again for the steps below.
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(wb().CellNumber(20, 3), 1500.0);

    // Delete on a block with the locked labels and totals: the open cells are emptied,
    // nothing is refused, nothing is said.
    wb().SelectRange(11, 1, 12, 4);
    key(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(wb().CellEntry(11, 3), QString());
    EXPECT_EQ(wb().CellEntry(12, 3), QString());
    EXPECT_FALSE(wb().CellText(11, 1).isEmpty());
    // Still only the summary of the paste.
    EXPECT_EQ(prompter.texts().size(), 1);
    key(Qt::Key_Z);
    EXPECT_EQ(wb().CellNumber(11, 3), 1500.0);

    // A typed entry is a step of its own.
    wb().MoveActiveCell(30, 3);
    QTest::keyClicks(view(), QStringLiteral("9"));
    // Typing opens an editor inside the view, so Return has to go to the editor to complete the
    // entry.
    QTest::keyClick(view()->editor(), Qt::Key_Return);
    EXPECT_EQ(wb().CellNumber(30, 3), 9.0);
    key(Qt::Key_Z);
    EXPECT_EQ(wb().CellEntry(30, 3), QString());
    // The undo removed the 9 alone; the paste made earlier stays.
    EXPECT_EQ(wb().CellNumber(20, 3), 1500.0);
}

TEST_F(ClipboardKeys, APasteWithRefusalsAndTheContextMenu)
{
    open();
    // Text as another program might supply it. "1.234" is read with the dot as thousands separator
    // and gives 1234, while "molti" is no number and is refused.
    QGuiApplication::clipboard()->setText(QStringLiteral("1.234\tmolti\r\n5\t6\r\n"));
    // The second row lands on the locked totals: the one showing the pasted value already
    // is no refusal.
    wb().MoveActiveCell(54, 3);
    key(Qt::Key_V);
    EXPECT_EQ(wb().CellNumber(54, 3), 1234.0);
    EXPECT_EQ(wb().CellEntry(54, 4), QString());
    ASSERT_EQ(prompter.texts().size(), 1);
    const QString summary = prompter.texts().constFirst();
    EXPECT_TRUE(summary.contains(QStringLiteral("riga 54, colonna 4"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("riga 55, colonna 3"))) << summary.toStdString();
    // Column 4 totals 6, the figure stored in (11, 4), and 6 is what the paste brings, so this
    // cell is left out of the summary. The 5 for column 3 differs from its total and is listed.
    EXPECT_FALSE(summary.contains(QStringLiteral("riga 55, colonna 4"))) << summary.toStdString();
    EXPECT_EQ(prompter.shown().back().icon, base::Prompter::Icon::Warning);

    // The menu of a right click offers the commands, undo included.
    const QRect cell = view()->visualCellRect(54, 3);
    // An empty rectangle would mean the cell is out of view, and the click below would miss it.
    ASSERT_FALSE(cell.isEmpty());
    QTest::mouseClick(view()->viewport(), Qt::RightButton, {}, cell.center());
    QMenu *menu = window->contextMenu();
    ASSERT_TRUE(menu->isVisible());
    QStringList captions;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            captions << action->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Copia"), QStringLiteral("Incolla"),
                                     QStringLiteral("Cancella"), QStringLiteral("Annulla"),
                                     QStringLiteral("Ripeti"), QStringLiteral("Calcolatrice")}));
    QAction *undo = menu->findChild<QAction *>(QStringLiteral("actAnnulla"));
    QAction *redo = menu->findChild<QAction *>(QStringLiteral("actRipeti"));
    ASSERT_TRUE(undo && redo);
    EXPECT_TRUE(undo->isEnabled());
    // Nothing has been undone yet, so there is nothing to redo.
    EXPECT_FALSE(redo->isEnabled());
    menu->hide();
    // Triggered from the menu, undo must reach the same history as Ctrl+Z and empty the pasted
    // cell.
    undo->trigger();
    EXPECT_EQ(wb().CellEntry(54, 3), QString());

    bool calculator = false;
    // The menu only emits a signal; opening the calculator is left to whoever listens.
    QObject::connect(window, &TableWindow::calculatorRequested, [&calculator] { calculator = true; });
    menu->findChild<QAction *>(QStringLiteral("actCalcolatrice"))->trigger();
    EXPECT_TRUE(calculator);
}
