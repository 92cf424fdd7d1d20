/*
 * Drives the table window as a user would, from the opening of a file to typing, saving and
 * closing, and checks the two small dialogs on their own. The window tests write a sample workbook
 * into a temporary program folder, open it by its catalogue name and then work through toolbar
 * buttons found by object name. Messages go to a scripted prompter that records them, so no
 * message box stops the run. A test must write its file before it opens the table, because opening
 * reads from that folder.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "grid/workbook.h"
#include "sample_tables.h"
#include "store/catalogue.h"
#include "support/scripted_prompter.h"
#include "support/temp_program_folder.h"
#include "tables/table_texts.h"
#include "tables/ui/checks_info_dialog.h"
#include "tables/ui/sheet_view.h"
#include "tables/ui/table_window.h"
#include "tables/ui/text_box_dialog.h"

using tables::ui::TableWindow;

namespace {

// The members are destroyed from the last to the first, so the work area goes before the state,
// prompter and folder that the window was given. The window is a plain pointer because its parent,
// the work area, deletes it.
class TableWindowUi : public ::testing::Test
{
protected:
    testsupport::TempProgramFolder tmp;
    testsupport::ScriptedPrompter prompter;
    store::SurveyState state;
    QWidget workArea;
    TableWindow *window = new TableWindow(prompter, state, tmp.folder(), &workArea);
    int closed = 0;

    // Both texts must be in the state before a table is loaded: they end up in its header cell as
    // Cod.Ente: 123456 - Comune di Prova.
    TableWindowUi()
    {
        state.setText(QStringLiteral("ENTE"), QStringLiteral("Comune di Prova"));
        state.setText(QStringLiteral("IGOP"), QStringLiteral("123456"));
        window->setOnClosed([this] { ++closed; });
        workArea.resize(1200, 700);
        window->resize(1200, 700);
    }

    // The file name has to be the catalogue name plus .vts, for instance Tab1.vts for
    // open("Tab1"), or the table won't be found.
    void write(const QString &fileName, void (*build)(grid::Workbook &))
    {
        grid::Workbook wb;
        build(wb);
        wb.WriteWorkbook(tmp.path(fileName), grid::FILE_TYPE_VTS);
    }

    /// Opens the table as the main window does.
    void open(const QString &stem)
    {
        const store::TableDef *def = store::catalogue::byTableName(stem);
        ASSERT_NE(def, nullptr);
        // Resets the optional buttons before loadTable(), so that what is visible afterwards
        // depends on the table just opened.
        window->hideOptionalButtons();
        window->loadTable(*def);
        window->setTitle(def->treeCaption);
        workArea.show();
        window->show();
        window->discard();
        ASSERT_TRUE(window->load());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&workArea));
        QApplication::processEvents();
    }

    // Finds a widget by type and object name, so renaming one in the window breaks these tests. It
    // returns a value and therefore can't use ASSERT; a missing widget is reported and null comes
    // back.
    template <typename T> T *child(const char *name) const
    {
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

} // namespace

TEST_F(TableWindowUi, EveryToolbarCommandStaysReachableOnANarrowWindow)
{
    write(QStringLiteral("Tab1.vts"), tabletest::buildSampleTab1);
    open(QStringLiteral("Tab1"));
    QWidget *bar = child<QWidget>("ToolBar1");
    // From a width with plenty of room down to one where the buttons can hardly stand in a single
    // row.
    for (int width : {1200, 760, 520}) {
        SCOPED_TRACE(width);
        workArea.resize(width, 700);
        window->resize(width, 700);
        QApplication::processEvents();
        QList<QWidget *> shown;
        // Direct children only: the inner parts of a combo box overlap it by nature and would fail
        // the check below.
        for (QWidget *w : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (w->isVisibleTo(window))
                shown << w;
        }
        // Guards against an empty list, with which the loops below would pass without checking
        // anything.
        ASSERT_GE(shown.size(), 10);
        for (QWidget *w : shown) {
            SCOPED_TRACE(w->objectName().toStdString());
            // A child's geometry is given in its parent's coordinates, so it can be compared with
            // the toolbar's own rectangle.
            EXPECT_TRUE(bar->rect().contains(w->geometry())) << "inside the toolbar";
            EXPECT_LE(bar->geometry().right(), window->width()) << "the toolbar fits the window";
            EXPECT_GE(w->width(), w->sizeHint().width()) << "shown whole";
            for (QWidget *other : shown) {
                if (other != w) {
                    EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                        << other->objectName().toStdString();
                }
            }
        }
        EXPECT_GT(window->sheetView()->y(), bar->geometry().bottom()) << "the grid below it";
    }
    const auto *zoom = child<QComboBox>("cbScale");
    EXPECT_GE(zoom->width(), zoom->fontMetrics().horizontalAdvance(QStringLiteral("Zoom 100%")));
}

TEST_F(TableWindowUi, OpeningShowsTheTableWithItsToolbar)
{
    write(QStringLiteral("Tab1.vts"), tabletest::buildSampleTab1);
    open(QStringLiteral("Tab1"));
    EXPECT_EQ(window->objectName(), QStringLiteral("TFormTab"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tab1"));
    EXPECT_EQ(child<QLabel>("lbTab")->text(), QStringLiteral("Tab 1"));
    // Nothing has changed yet, so there is nothing to save and printing is allowed. The first edit
    // turns both around.
    EXPECT_FALSE(child<QToolButton>("btnSave")->isEnabled());
    EXPECT_TRUE(child<QToolButton>("btnStampa")->isEnabled());
    EXPECT_TRUE(child<QToolButton>("btnGrafici")->isVisible());
    EXPECT_TRUE(child<QToolButton>("btnAiuto")->isVisible());
    EXPECT_TRUE(child<QToolButton>("ImportaAnnoPrecedente")->isVisible());
    EXPECT_FALSE(child<QToolButton>("ImportaAnnoPrecedente")->isEnabled()) << "no import is plugged in";
    EXPECT_FALSE(child<QToolButton>("Btn_CodiceContratto")->isVisible());
    EXPECT_FALSE(child<QLabel>("PanelAiuto")->isVisible());
    EXPECT_EQ(child<QComboBox>("cbSpace")->currentIndex(), 1);
    EXPECT_EQ(child<QComboBox>("cbScale")->currentIndex(), 1);
    EXPECT_EQ(window->logic().sheet().CellText(2, 8), QStringLiteral("Cod.Ente: 123456 - Comune di Prova"));
    EXPECT_TRUE(window->sheetView()->hasFocus());
    EXPECT_FALSE(window->sheetView()->visualCellRect(11, 3).isEmpty()) << "the opening cell is in sight";
}

TEST_F(TableWindowUi, ImportFromFileSitsBesideTheExcelExportAndRunsWhatIsPluggedIn)
{
    write(QStringLiteral("Tab1.vts"), tabletest::buildSampleTab1);
    open(QStringLiteral("Tab1"));
    auto *excel = child<QToolButton>("ToolButton1");
    auto *import = child<QToolButton>("btnImportaFile");
    QLayout *bar = child<QWidget>("ToolBar1")->layout();
    // The position is read from the layout, so it holds even if the toolbar breaks into rows and
    // the two buttons aren't side by side on screen.
    EXPECT_EQ(bar->indexOf(import), bar->indexOf(excel) + 1);
    // The button depends on the callback: it is disabled without one and enabled as soon as one is
    // set. A click on a disabled button does nothing, so the count of 1 also proves that it was
    // enabled.
    EXPECT_FALSE(import->isEnabled()) << "nothing is plugged in";
    int runs = 0;
    window->setImportFromFile([&runs] { ++runs; });
    EXPECT_TRUE(import->isEnabled());
    import->click();
    EXPECT_EQ(runs, 1);
}

TEST_F(TableWindowUi, TypingRefusingAndSavingGoThroughTheRules)
{
    write(QStringLiteral("Tab1.vts"), tabletest::buildSampleTab1);
    open(QStringLiteral("Tab1"));
    tables::ui::SheetView *view = window->sheetView();
    QTest::keyClicks(view, QStringLiteral("12%"));
    QTest::keyClick(view->editor(), Qt::Key_Return);
    // The whole list is compared, so one refused entry must give exactly one message.
    EXPECT_EQ(prompter.texts(), QStringList{tables::texts::onlyNumbers()});
    EXPECT_EQ(window->logic().sheet().CellText(11, 3), QString());
    // The table counts as changed although the entry was refused and the cell is still empty;
    // printing is held back until a save.
    EXPECT_TRUE(child<QToolButton>("btnSave")->isEnabled());
    EXPECT_FALSE(child<QToolButton>("btnStampa")->isEnabled());

    window->logic().sheet().MoveActiveCell(11, 3);
    QTest::keyClicks(view, QStringLiteral("4"));
    // No Enter comes before the click: the 4 is still in the editor, and saving has to store it
    // first or it would be lost.
    QTest::mouseClick(child<QToolButton>("btnSave"), Qt::LeftButton);
    EXPECT_FALSE(child<QToolButton>("btnSave")->isEnabled());
    grid::Workbook saved;
    // The saved copy is read from the BackupTabCurr folder into a fresh workbook, so the value
    // comes from disk and not from the open sheet.
    saved.ReadWorkbook(tmp.path(QStringLiteral("BackupTabCurr/Tab1.vts")));
    EXPECT_EQ(saved.CellNumber(11, 3), 4.0) << "the value being typed is kept by the save";

    QTest::mouseClick(child<QToolButton>("btnClose"), Qt::LeftButton);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->isTableOpen());
}

TEST_F(TableWindowUi, Table4ShowsWhereEachTransferComesFromAndGoes)
{
    write(QStringLiteral("Tab4.vts"), tabletest::buildSampleTab4);
    open(QStringLiteral("Tab4"));
    QLabel *panel = child<QLabel>("PanelAiuto");
    EXPECT_TRUE(panel->isVisible());
    // Row 12 is category 12 - 10 = 2, the one left. Column 5 is code 5 - 2 = 3, the one entered.
    // The column headings hold only codes, so the name for the second part must come from the row
    // label with the same code.
    window->logic().sheet().MoveActiveCell(12, 5);
    EXPECT_EQ(panel->text(),
              QStringLiteral("  Usciti da: \"Categoria 2 - posizione economica (000002)\"   Entrati in: "
                             "\"Categoria 3 - posizione economica (000003)\""));
}

TEST_F(TableWindowUi, AReportTableOpensWithLargerSpacingAndNoAccountButtons)
{
    write(QStringLiteral("TabXX18.vts"), tabletest::buildSampleTab18);
    open(QStringLiteral("TabXX18"));
    EXPECT_FALSE(child<QToolButton>("btnGrafici")->isVisible());
    EXPECT_FALSE(child<QToolButton>("btnAiuto")->isVisible());
    // Tab1 opens with entry 1 of this list, a report table with entry 2.
    EXPECT_EQ(child<QComboBox>("cbSpace")->currentIndex(), 2);
    EXPECT_EQ(window->logic().sheet().CellText(3, 1), QStringLiteral("Comune di Prova"));
}

TEST_F(TableWindowUi, TheKeyThatOpensTheTextWindowIsTheNotesFirstCharacter)
{
    write(QStringLiteral("Tab1.vts"), tabletest::buildSampleTab1);
    open(QStringLiteral("Tab1"));
    tables::ui::SheetView *view = window->sheetView();
    window->logic().sheet().MoveActiveCell(58, 1);
    QString shown;
    // Has to be scheduled before the key is pressed: the dialog is modal and keyClick() doesn't
    // return until it closes. The timer fires inside the dialog's own event loop and plays the
    // user there.
    QTimer::singleShot(0, window, [&shown] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        auto *text = modal->findChild<QPlainTextEdit *>(QStringLiteral("TextBox"));
        ASSERT_NE(text, nullptr);
        // Read before more is typed, to show that the opening key is already in the box. The rest
        // then completes D to Delibera n. 12.
        shown = text->toPlainText();
        QTest::keyClicks(text, QStringLiteral("elibera n. 12"));
        modal->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    });
    QTest::keyClick(view, 'D');

    EXPECT_EQ(shown, QStringLiteral("D"));
    EXPECT_EQ(window->logic().sheet().CellText(58, 1), QStringLiteral("Delibera n. 12"));
    EXPECT_FALSE(view->isEditing()) << "the cell itself is never edited";
}

TEST(TextBoxDialog, TypesTheOpeningKeyAfterTheTextAndWithinTheLimit)
{
    struct Case
    {
        const char *name;
        const char *text;
        int limit;
        const char *typed;
        const char *result;
    };
    // The key that opened the dialog goes after the existing text: abc and d give abcd. A note
    // that already has its 10 characters drops it, and without a key the text is unchanged.
    const Case cases[] = {
        {"empty note", "", 10, "x", "x"},
        {"note with text", "abc", 10, "d", "abcd"},
        {"full note", "abcdefghij", 10, "k", "abcdefghij"},
        {"nothing typed", "abc", 10, "", "abc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tables::ui::TextBoxDialog dialog;
        dialog.setContent({QStringLiteral("Titolo"), QStringLiteral("----"), c.limit,
                           QString::fromUtf8(c.text), QString::fromUtf8(c.typed)});
        EXPECT_EQ(dialog.text(), QString::fromUtf8(c.result));
    }
}

TEST(TextBoxDialog, KeepsTheNoteOnOneLineAndWithinItsLimit)
{
    tables::ui::TextBoxDialog dialog;
    dialog.setContent(
        {QStringLiteral("Titolo"), QStringLiteral("----"), 10, QStringLiteral("abc"), QString()});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("fTextBox"));
    auto *text = dialog.findChild<QPlainTextEdit *>(QStringLiteral("TextBox"));
    ASSERT_NE(text, nullptr);
    dialog.show();
    text->setFocus();
    // Return must add nothing. The 11 letters after it would make 14 with abc, so only d to j are
    // taken, up to the limit of 10.
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, QStringLiteral("defghijklmn"));
    EXPECT_EQ(dialog.text(), QStringLiteral("abcdefghij"));
    // Text can also arrive with a line break already in it, without a key press; the break is then
    // read back as a space.
    text->setPlainText(QStringLiteral("a\nb"));
    EXPECT_EQ(dialog.text(), QStringLiteral("a b"));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Titolo"));
}

TEST(ChecksInfoDialog, ShowsTheTitleAndOneLinePerLine)
{
    tables::ui::ChecksInfoDialog dialog;
    // The empty entry in the middle must survive as a blank line, hence two line breaks in a row
    // in the expected text.
    dialog.setInfo({QStringLiteral("Tabella 19"), {QStringLiteral("uno"), QString(), QStringLiteral("tre")}});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Informazioni sui controlli del sistema"));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("Titolo"))->text(), QStringLiteral("Tabella 19"));
    auto *memo = dialog.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("uno\n\ntre"));
}
