/*
 * Runs the viewer of an inspected account file against real windows: double-clicking a field must
 * open the table it came from, at the cell it was written from. The fixture writes a sample
 * program folder, builds the table window and the main window's logic over it, and inspects an
 * account file made in memory from the same workbooks, so the origins shown in the viewer match
 * cells the table window can open. The user's actions are queued with zero timers before
 * runFileViewer is called, and run once its event loop turns. Every queued action must end with
 * the viewer closed, or the call would not return.
 */
#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "app/fake_windows.h"
#include "app/main_window_logic.h"
#include "grid/workbook_cell_source.h"
#include "inspect/transmission_inspector.h"
#include "inspect/ui/inspect_window.h"
#include "program/ui/inspect_wiring.h"
#include "store/catalogue.h"
#include "support/scripted_prompter.h"
#include "support/survey_dataset.h"
#include "support/temp_program_folder.h"
#include "tables/ui/sheet_view.h"
#include "tables/ui/table_window.h"
#include "transmit/account_records.h"
#include "transmit/header_records.h"

namespace {

// Keeps the written records in order in memory, so that accountOfTable5 can set them between the
// head of the file and its END line.
class Lines : public transmit::LineSink
{
public:
    void writeLine(const QString& line) override { all << line; }
    QStringList all;
};

/// The sample return in a temporary folder, with the account file of its Table 5 (one
/// record per row that moved) written by the record writers from the folder's workbook,
/// and a table window with the main window's logic over it.
class FileViewerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The workbooks come first: the inspection and the table window both read them from this
        // folder.
        testsupport::writeSurveyDataset(tmp.folder());
        workArea.resize(1200, 700);
        table = new tables::ui::TableWindow(prompter, state, tmp.folder(), &workArea);
        table->resize(1200, 700);
        workArea.show();
        logic = std::make_unique<app::MainWindowLogic>(prompter, state, tmp.folder(), view, *table,
                                                       std::map<int, app::ItemWindow*>{});
        // Set after logic exists, because the callback goes through it when the table window
        // closes.
        table->setOnClosed([this] { logic->itemClosed(); });
    }

    // Writes the records with a state of its own, adds the four head lines and END, and inspects
    // the resulting bytes directly, with no file on disk. The inspection loads workbooks from the
    // fixture's folder, which lets it trace a field back to a row and column.
    inspect::Inspection accountOfTable5()
    {
        store::SurveyState written;
        const store::KeyDef* tabcomp = store::SurveyState::findKey(QStringLiteral("TABCOMP"));
        // A single S, in fifth place, among N's.
        written.setValue(*tabcomp, store::SurveyState::parseStored(*tabcomp, QStringLiteral("NNNNSNNNNNNNNNNNNNNNNN")));
        Lines lines;
        // A prompter apart from the fixture's, so that a message raised while writing cannot end
        // up in the texts that the second test requires to be empty.
        testsupport::ScriptedPrompter quiet;
        transmit::WriterContext ctx{written, quiet, lines, QStringLiteral("servizio@example.org"), QDate(2017, 3, 5),
                                    [] { return QStringLiteral("6144"); }, {}, nullptr};
        // Order matters: the records of Tab5 belong under the header written last, and the tests
        // pick the last section of the file. EXPECT is used because ASSERT cannot return from a
        // function that gives back a value.
        EXPECT_TRUE(transmit::WriteSectionHeader(ctx, transmit::FileKind::Account, 26));
        EXPECT_TRUE(transmit::WriteSectionHeader(ctx, transmit::FileKind::Account, 5));
        EXPECT_TRUE(transmit::WriteCodedItemRecords(ctx, grid::workbookLoader(tmp.folder()), QStringLiteral("Tab5")));
        QStringList all = {QStringLiteral("12.05"), QStringLiteral("COMUNE DI ROMA"), QStringLiteral("05/03/2017"),
                           QStringLiteral("BEGIN")};
        // The lines are joined with CR LF and the last one gets its own, so END is a complete line
        // too.
        all << lines.all << QStringLiteral("END");
        inspect::InspectOptions options;
        options.workbooks = grid::workbookLoader(tmp.folder());
        return inspect::inspectBytes(QStringLiteral("Export_H501_05032017.txt"),
                                     (all.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1(), options);
    }

    /// The row of the viewer's field table whose origin is `origin`, or -1.
    static int rowFrom(QTableWidget* fields, const QString& origin)
    {
        // Column 7 holds the origin text; the first match wins if several fields share one origin.
        for (int r = 0; r < fields->rowCount(); ++r) {
            if (fields->item(r, 7)->text() == origin)
                return r;
        }
        return -1;
    }

    /// Double-clicks, as a mouse does, the field of the viewer that came from `origin`
    /// once the viewer is up on Table 5's section; closes it when there is no such field.
    static void doubleClickField(inspect::ui::InspectWindow& window, const QString& origin)
    {
        // The origin is captured by copy, since the caller's temporary string is gone when the
        // timer fires. The window is the timer's context object, so the call is dropped if the
        // window dies first.
        QTimer::singleShot(0, &window, [&window, origin] {
            QTreeWidgetItem* file = window.sections()->topLevelItem(0);
            window.sections()->setCurrentItem(file->child(file->childCount() - 1));
            QTableWidget* fields = window.fields();
            const int row = rowFrom(fields, origin);
            if (row < 0) {
                ADD_FAILURE() << "no field from " << origin.toStdString();
                // Without this the viewer would stay open and a missing field would hang the test
                // instead of failing it.
                window.reject();
                return;
            }
            // The item is brought into view and the events are processed before its rectangle is
            // taken, so that the clicks land inside the viewport.
            fields->scrollToItem(fields->item(row, 6));
            QApplication::processEvents();
            const QRect rect = fields->visualItemRect(fields->item(row, 6));
            QTest::mouseClick(fields->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(fields->viewport(), Qt::LeftButton, {}, rect.center());
            // The simulated clicks are delivered synchronously, so the effect of the double-click
            // is already visible here.
            if (window.isVisible()) {
                ADD_FAILURE() << "the double-click left the viewer open";
                window.reject();
            }
        });
    }

    // Members are destroyed in reverse order: logic goes before the view and the work area, and
    // the temporary folder goes last. The journal must also stay ahead of the view that is built
    // from it.
    testsupport::TempProgramFolder tmp;
    testsupport::ScriptedPrompter prompter;
    store::SurveyState state;
    QWidget workArea;
    tables::ui::TableWindow* table = nullptr;
    QStringList journal;
    apptest::FakeShellView view{journal};
    std::unique_ptr<app::MainWindowLogic> logic;
};

TEST_F(FileViewerTest, DoubleClickOnAFieldOpensItsTableAtTheCell)
{
    // The notes on the table's checks come up at every opening; they are closed at once.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        // The viewer is modal as well, so it is spared; otherwise the timer could close it before
        // the double-click.
        if (modal && !qobject_cast<inspect::ui::InspectWindow*>(modal))
            modal->close();
    });
    closer.start(20);

    // One man left category 40 for cause 03: the first value of that item of row 51, from
    // column 5.
    inspect::ui::InspectWindow window;
    doubleClickField(window, QStringLiteral("Tab5 riga 51 colonna 5"));
    EXPECT_TRUE(program::runFileViewer(window, QStringLiteral("Export_H501_05032017.txt"), accountOfTable5(), *logic));

    EXPECT_FALSE(window.isVisible());
    ASSERT_TRUE(table->isTableOpen());
    EXPECT_EQ(logic->currentItem(), store::catalogue::byTableName(QStringLiteral("Tab5"))->itemCode);
    EXPECT_EQ(table->logic().sheet().Row(), 51);
    EXPECT_EQ(table->logic().sheet().Col(), 5);
    // Lets pending layout and scrolling finish; an empty rectangle would mean that the cell is out
    // of sight.
    QApplication::processEvents();
    EXPECT_FALSE(table->sheetView()->visualCellRect(51, 5).isEmpty()) << "the cell is scrolled into sight";
}

TEST_F(FileViewerTest, ClosingOrAFieldOfNoCellOpensNothing)
{
    struct Case
    {
        const char* name;
        const char* field; // the field double-clicked; empty: the viewer is closed
    };
    // An empty field name selects the branch that only closes the viewer. The other two name
    // fields without a source cell, so they are looked up by their name in column 3 and not by
    // origin.
    const Case cases[] = {
        {"closed without a choice", ""},
        {"the record type, a fixed text", "Tipo record"},
        {"an item code, from no cell", "Codice voce"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inspect::ui::InspectWindow window;
        if (*c.field) {
            // Capturing the case by reference is sound because runFileViewer returns within the
            // same turn of the loop.
            QTimer::singleShot(0, &window, [&window, &c] {
                QTreeWidgetItem* file = window.sections()->topLevelItem(0);
                window.sections()->setCurrentItem(file->child(file->childCount() - 1));
                QTableWidget* fields = window.fields();
                int row = -1;
                for (int r = 0; r < fields->rowCount() && row < 0; ++r) {
                    if (fields->item(r, 3)->text() == QLatin1String(c.field))
                        row = r;
                }
                EXPECT_GE(row, 0);
                // Emits the table's signal directly instead of moving a mouse; the connected slot
                // has run by the time visibility is checked.
                if (row >= 0)
                    emit fields->cellDoubleClicked(row, 6);
                // Nothing was chosen: the viewer stays until it is closed.
                EXPECT_TRUE(window.isVisible());
                window.reject();
            });
        } else {
            QTimer::singleShot(0, &window, &QDialog::reject);
        }
        // False means that no cell was chosen. The table must stay closed and the prompter silent,
        // so a field without a cell is ignored without a message.
        EXPECT_FALSE(program::runFileViewer(window, QStringLiteral("Export_H501_05032017.txt"), accountOfTable5(), *logic));
        EXPECT_FALSE(table->isTableOpen());
        EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(u'\n').toStdString();
    }
}

} // namespace
