/*
 * Drives the versions dialog over a history store in a temporary folder: what its tables show,
 * what a restore hands over and how the grid follows the chosen version. Each test records
 * versions, lets the store go out of scope, then opens a VersionsBrowser on the same path with the
 * bytes as they are now and gives it to the dialog. The chosen row decides the changed cells,
 * which reach the grid through changedCellsShown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "grid/vts_writer.h"
#include "grid/workbook.h"
#include "history/history_store.h"
#include "history/ui/versions_dialog.h"
#include "history/versions_browser.h"
#include "support/temp_program_folder.h"
#include "tables/ui/sheet_model.h"
#include "tables/ui/sheet_view.h"

namespace {

QByteArray table(double a1, double b2)
{
    grid::Workbook wb;
    wb.SetCellNumber(1, 1, a1);
    wb.SetCellNumber(2, 2, b2);
    return grid::serializeVts(wb.data());
}

// An item never set gives an empty string, so a comparison fails instead of dereferencing null.
QString cellText(const QTableWidget* t, int row, int col)
{
    const QTableWidgetItem* item = t->item(row, col);
    return item ? item->text() : QString();
}

} // namespace

TEST(VersionsDialog, ListsNewestFirstShowsTheChangedCellsAndRestoresTheChosenVersion)
{
    testsupport::TempProgramFolder tmp;
    const QString path = tmp.path(history::HistoryStore::fileName());
    const QByteArray versions[] = {table(1, 2), table(5, 2), table(5, 9)};
    {
        history::HistoryStore store(path);
        // The index is also the minute, so version i + 1 is recorded at 09:0i; only the second has
        // another cause.
        for (int i = 0; i < 3; ++i)
            store.record(QStringLiteral("Tab1.vts"), versions[i], i == 1 ? QStringLiteral("Riporto da Tab 12")
                                                                         : QStringLiteral("Salva"),
                         QStringLiteral("anna"), QDateTime(QDate(2017, 4, 2), QTime(9, i)));
    }
    // The window holds an unsaved change over the last version.
    const history::VersionsBrowser browser(path, QStringLiteral("Tab1.vts"), table(5, 10));
    int restoredNumber = 0;
    QByteArray restored;
    // The callback reports success with true; the dialog then ends as Accepted, which the last
    // check looks for.
    history::ui::VersionsDialog dialog(browser, [&](int number, const QByteArray& bytes) {
        restoredNumber = number;
        restored = bytes;
        return true;
    });
    QTableWidget* list = dialog.versionsTable();
    ASSERT_EQ(list->rowCount(), 3);
    struct Row
    {
        const char* number;
        const char* time;
        const char* cause;
        const char* changed;
    };
    // Changes are counted against the window's 5 and 10, not against the next version: version 3
    // has 5 and 9, so 1; version 2 has 5 and 2, so 1; version 1 has 1 and 2, so 2.
    const Row rows[] = {{"3", "02/04/2017 09:02:00", "Salva", "1"},
                        {"2", "02/04/2017 09:01:00", "Riporto da Tab 12", "1"},
                        {"1", "02/04/2017 09:00:00", "Salva", "2"}};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(cellText(list, r, 0), QString::fromUtf8(rows[r].number));
        EXPECT_EQ(cellText(list, r, 1), QString::fromUtf8(rows[r].time));
        EXPECT_EQ(cellText(list, r, 2), QString::fromUtf8(rows[r].cause));
        EXPECT_EQ(cellText(list, r, 3), QStringLiteral("anna"));
        EXPECT_EQ(cellText(list, r, 4), QString::fromUtf8(rows[r].changed));
    }

    list->selectRow(2);
    const QTableWidget* changes = dialog.changesTable();
    ASSERT_EQ(changes->rowCount(), 2);
    // The columns are the cell, the version's value and the value now. B2 shows the unsaved 10,
    // not the 9 saved last.
    EXPECT_EQ(cellText(changes, 0, 0), QStringLiteral("A1"));
    EXPECT_EQ(cellText(changes, 0, 1), QStringLiteral("1"));
    EXPECT_EQ(cellText(changes, 0, 2), QStringLiteral("5"));
    EXPECT_EQ(cellText(changes, 1, 0), QStringLiteral("B2"));
    EXPECT_EQ(cellText(changes, 1, 2), QStringLiteral("10"));

    dialog.restoreButton()->click();
    EXPECT_EQ(restoredNumber, 1);
    EXPECT_EQ(restored, versions[0]);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(VersionsDialog, TheGridHighlightsTheChangedCellsOfTheChosenVersionUntilTheWindowCloses)
{
    testsupport::TempProgramFolder tmp;
    const QString path = tmp.path(history::HistoryStore::fileName());
    {
        history::HistoryStore store(path);
        store.record(QStringLiteral("Tab1.vts"), table(1, 2), QStringLiteral("Salva"), QStringLiteral("anna"),
                     QDateTime(QDate(2017, 4, 2), QTime(9, 0)));
        store.record(QStringLiteral("Tab1.vts"), table(1, 7), QStringLiteral("Salva"), QStringLiteral("anna"),
                     QDateTime(QDate(2017, 4, 2), QTime(9, 1)));
    }
    // The grid shows the table as it is now: A1 5, B2 7.
    grid::Workbook wb;
    wb.SetCellNumber(1, 1, 5);
    wb.SetCellNumber(2, 2, 7);
    wb.SetMaxRow(10);
    wb.SetMaxCol(5);
    tables::ui::SheetModel model(wb);
    tables::ui::SheetView view;
    view.setModel(&model);
    view.resize(400, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    const history::VersionsBrowser browser(path, QStringLiteral("Tab1.vts"), grid::serializeVts(wb.data()));
    history::ui::VersionsDialog dialog(browser, {});
    QObject::connect(&dialog, &history::ui::VersionsDialog::changedCellsShown, &view,
                     &tables::ui::SheetView::setHighlightedCells);
    // The dialog already shows the newest version once built, before the connection existed, so
    // this first set is passed by hand; later ones arrive by the signal.
    view.setHighlightedCells(dialog.shownCells());

    // The colour the grid paints at the middle of a cell, away from its text.
    const auto colourAt = [&](int row, int col) {
        // Pending events run first so that a change of highlight or layout is in place before the
        // grab.
        QApplication::processEvents();
        const QRect rect = view.visualCellRect(row, col);
        const QImage shot = view.viewport()->grab().toImage();
        return shot.pixelColor(rect.left() + 2, rect.center().y());
    };
    // Cell (3, 3) is given no value in any version, so it shows the colour of a cell without
    // highlight.
    const QColor plain = colourAt(3, 3);

    // The newest version differs in A1 only.
    EXPECT_EQ(dialog.shownCells(), (QSet<QPoint>{QPoint(1, 1)}));
    EXPECT_EQ(view.highlightedCells(), (QSet<QPoint>{QPoint(1, 1)}));
    const QColor highlight = colourAt(1, 1);
    EXPECT_NE(highlight, plain);
    EXPECT_EQ(colourAt(2, 2), plain);

    // The older version differs in A1 and B2; choosing it moves the highlight.
    dialog.versionsTable()->selectRow(1);
    EXPECT_EQ(view.highlightedCells(), (QSet<QPoint>{QPoint(1, 1), QPoint(2, 2)}));
    EXPECT_EQ(colourAt(2, 2), highlight);

    // Closing must send an empty set through the signal, since nothing else here clears the view.
    dialog.reject();
    EXPECT_TRUE(view.highlightedCells().isEmpty());
    EXPECT_EQ(colourAt(1, 1), plain);
    EXPECT_EQ(colourAt(2, 2), plain);
}

int main(int argc, char** argv)
{
    // Widgets and the pixmap that grab returns need the application object, so it is made before
    // any test runs and outlives them all.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
