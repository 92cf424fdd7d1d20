/*
 * Drives the real widgets of the program's main window, index panel and help window, and checks
 * what a user would see: captions, order, sizes, enabled states and scrolling. Most tests share a
 * fixture that builds a fresh window for each test; the keyboard and help tests build only the
 * widgets they need. Input is simulated by triggering actions, clicking buttons, sending keys or
 * emitting the signal a widget would emit, and the result is read back from the widgets. Tests
 * that depend on visibility or layout show the window first, and after a resize they process
 * events before measuring. The program supplies its own entry point because widgets need a
 * QApplication.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "app/main_window_logic.h"
#include "app/shell_texts.h"
#include "app/ui/help_window.h"
#include "app/ui/index_panel.h"
#include "app/ui/information_panel.h"
#include "app/ui/main_window.h"
#include "stand_in_item_windows.h"
#include "store/catalogue.h"
#include "support/scripted_prompter.h"
#include "support/temp_program_folder.h"

using app::ui::MainWindow;

namespace {

class MainWindowUi : public ::testing::Test
{
protected:
    // Declaration order matters: the window is built from the folder and the state, so it comes
    // last and is destroyed first.
    testsupport::TempProgramFolder folder;
    store::SurveyState state;
    MainWindow window{state, folder.folder(), apptest::standInFactory()};

    // Searches the toolbar's children by object name and yields null when none matches. Callers
    // use the result unchecked, so a renamed action crashes the test instead of failing an
    // expectation.
    QAction* tool(const char* name) const
    {
        return window.toolBar()->findChild<QAction*>(QString::fromLatin1(name));
    }
};

TEST_F(MainWindowUi, TheTreeHoldsTheCatalogueFullyExpanded)
{
    QTreeWidget* tree = window.indexPanel().tree();
    EXPECT_EQ(tree->objectName(), QStringLiteral("TreeView2"));
    ASSERT_EQ(tree->topLevelItemCount(), 3);

    QList<QTreeWidgetItem*> nodes;
    // The iterator walks depth first, each parent before its children, so position i here is also
    // the position in the catalogue's flat list.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        nodes << *it;
    const auto& expected = store::catalogue::treeNodes();
    // Both sizes must hold before the loop indexes the two lists. The total agrees with the child
    // counts below: 3 roots + 6 + 19 + 3 children = 31, which leaves no room for a third level.
    ASSERT_EQ(nodes.size(), 31);
    ASSERT_EQ(expected.size(), 31u);
    for (int i = 0; i < 31; ++i) {
        SCOPED_TRACE(i);
        const store::TreeNode& node = expected[static_cast<std::size_t>(i)];
        EXPECT_EQ(nodes[i]->text(0), node.caption);
        EXPECT_EQ(nodes[i]->parent() == nullptr, node.level == 0);
        EXPECT_EQ(nodes[i]->childCount() > 0, node.folder);
        if (node.folder) {
            EXPECT_TRUE(nodes[i]->isExpanded());
        }
        EXPECT_FALSE(nodes[i]->icon(0).isNull());
    }
    // The second root sits at position 7, after root 0 and its 6 children, so 8 is its first child
    // and 9 its second.
    EXPECT_EQ(nodes[9]->text(0), QStringLiteral("Tab 1E (per Sanità)"));
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 6);
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 19);
    EXPECT_EQ(tree->topLevelItem(2)->childCount(), 3);
}

TEST(IndexPanelUi, TheKeyboardAloneOpensTreeNodes)
{
    // The panel alone: it only reports the node to open.
    app::ui::IndexPanel index;
    QSignalSpy activated(&index, &app::ui::IndexPanel::nodeActivated);
    struct Case
    {
        int node;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    };
    // Keypad Enter arrives as Key_Enter with KeypadModifier set, so a handler that insisted on no
    // modifiers at all would miss it. Ctrl+Return and a plain letter must not open anything.
    const Case cases[] = {
        {8, Qt::Key_Return, Qt::NoModifier, true},      {14, Qt::Key_Enter, Qt::KeypadModifier, true},
        {3, Qt::Key_Space, Qt::NoModifier, true},       {5, Qt::Key_Return, Qt::ControlModifier, false},
        {5, Qt::Key_A, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        // Cleared before the selection, not after it, so a signal sent by merely selecting a node
        // would also be counted and break the expected 1 or 0.
        activated.clear();
        index.selectNode(c.node);
        QTest::keyClick(index.tree(), c.key, c.modifiers);
        ASSERT_EQ(activated.count(), c.opens ? 1 : 0);
        if (c.opens) {
            EXPECT_EQ(activated.at(0).at(0).toInt(), c.node);
        }
    }
    // Arrows still move the highlight.
    index.selectNode(8);
    index.tree()->setFocus();
    // Nodes 8 and 9 are neighbouring rows under the same root, so one step down has to land on 9.
    QTest::keyClick(index.tree(), Qt::Key_Down);
    EXPECT_EQ(index.selectedNode(), 9);
}

TEST_F(MainWindowUi, TheToolbarHasItsButtonsInOrder)
{
    struct Button
    {
        const char* name;
        QString caption; // empty: an icon-only button
        QString hint;
    };
    const Button buttons[] = {
        {"btnRipristinaTabelle", QStringLiteral("Ripristina Tabelle Corrotte"), {}},
        {"btnIndex", {}, QStringLiteral("Visualizza indice tabelle")},
        {"btnFull", {}, QStringLiteral("Tabella a tutto schermo")},
        {"btnSegn", QStringLiteral("Segnalazioni e Incongruenze"), {}},
        {"btnVerifica", QStringLiteral("Verifica completa"), {}},
        {"btnSalvataggio", QStringLiteral("Salvataggio archivi"), {}},
        {"btnRipristino", QStringLiteral("Ripristino archivi"), {}},
        {"btnTrasmissione", QStringLiteral("Creazione file trasmissione"), {}},
        {"btnCalc", QStringLiteral("Calcolatrice"), {}},
        {"btnManuale", QStringLiteral("Manuale d'Uso"), {}},
        {"btnAbout", QStringLiteral("Informazioni su ..."), {}},
        {"btnFine", QStringLiteral("Fine programma"), {}},
    };
    // Separators are actions too; they are dropped so that positions match the table above.
    QList<QAction*> actions;
    for (QAction* a : window.toolBar()->actions()) {
        if (!a->isSeparator())
            actions << a;
    }
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(buttons)));
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        const Button& b = buttons[i];
        SCOPED_TRACE(b.name);
        QAction* a = actions[static_cast<qsizetype>(i)];
        EXPECT_EQ(a->objectName(), QString::fromLatin1(b.name));
        auto* button = qobject_cast<QToolButton*>(window.toolBar()->widgetForAction(a));
        // The cast gives null for anything but a QToolButton, and the style checks below
        // dereference it.
        ASSERT_TRUE(button);
        if (b.caption.isEmpty()) {
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            EXPECT_EQ(a->toolTip(), b.hint);
        } else {
            EXPECT_EQ(a->text(), b.caption);
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        }
    }
    // Engines that come with their own parts are shown but disabled.
    for (const char* later : {"btnRipristinaTabelle", "btnSegn", "btnVerifica", "btnSalvataggio", "btnRipristino", "btnTrasmissione"})
        EXPECT_FALSE(tool(later)->isEnabled()) << later;
    for (const char* ready : {"btnIndex", "btnFull", "btnCalc", "btnManuale", "btnAbout", "btnFine"})
        EXPECT_TRUE(tool(ready)->isEnabled()) << ready;
    // The panel's own button follows the same rule as the toolbar: no engine is plugged in here,
    // so it stays disabled.
    EXPECT_FALSE(window.indexPanel().transmissionButton()->isEnabled());
    EXPECT_EQ(window.indexPanel().transmissionButton()->text(), QStringLiteral(" &Creazione File da Trasmettere"));
}

TEST_F(MainWindowUi, EveryToolbarCommandFitsSmallScreensWithRoomToSpare)
{
    // Child widgets of a window that was never shown report themselves as not visible, which would
    // fail every button below.
    window.show();
    for (const QSize size : {QSize(1024, 700), QSize(1280, 800)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        // Lets the toolbar lay itself out at the new size before its buttons are measured.
        QApplication::processEvents();
        QToolBar* bar = window.toolBar();
        int used = 0;
        int commands = 0;
        int widths = 0;
        for (QAction* a : bar->actions()) {
            QWidget* button = bar->widgetForAction(a);
            ASSERT_TRUE(button);
            EXPECT_TRUE(button->isVisible()) << a->objectName().toStdString() << " is not behind the overflow arrow";
            // Separators count towards the space taken, but not towards the average button width
            // below.
            used = std::max(used, button->geometry().right());
            if (!a->isSeparator()) {
                ++commands;
                widths += button->width();
            }
        }
        // This is the object name Qt itself gives to a toolbar's overflow button.
        for (QToolButton* extension : bar->findChildren<QToolButton*>(QStringLiteral("qt_toolbarext_button")))
            EXPECT_FALSE(extension->isVisible());
        ASSERT_GT(commands, 0);
        // The reserve is twice the average button width, in integer arithmetic: 12 buttons
        // totalling 960 pixels give 2 * 960 / 12 = 160, so the last one must end at least 160
        // pixels before the bar does.
        EXPECT_LE(used + 2 * widths / commands, bar->width()) << "room for two more commands";
    }
    // The captions stay whole: a long one only goes on two lines.
    EXPECT_EQ(tool("btnSegn")->text(), QStringLiteral("Segnalazioni e Incongruenze"));
    EXPECT_EQ(tool("btnSegn")->iconText(), QStringLiteral("Segnalazioni\ne Incongruenze"));
    EXPECT_EQ(tool("btnCalc")->iconText(), QStringLiteral("Calcolatrice"));
}

TEST(HelpWindowUi, BackReturnsToThePlaceALinkWasFollowedFrom)
{
    testsupport::TempProgramFolder folder;
    QString html = QStringLiteral("<html><head><title>Guida di prova</title></head><body>"
                                  "<p><a href=\"#topic-7\">vai al 7</a></p>");
    // Filler on both sides of the target: the rows above push it out of the first view, and those
    // below leave enough page for the view to scroll to it.
    for (int i = 0; i < 200; ++i)
        html += QStringLiteral("<p>riga %1</p>").arg(i);
    html += QStringLiteral("<p><a name=\"topic-7\">Argomento 7</a></p>");
    for (int i = 0; i < 200; ++i)
        html += QStringLiteral("<p>altra riga %1</p>").arg(i);
    html += QStringLiteral("</body></html>");
    folder.writeFile(QStringLiteral("prova.hlp"), html.toUtf8());

    testsupport::ScriptedPrompter prompter;
    QWidget program;
    program.setGeometry(100, 80, 1000, 700);
    program.show();
    // Declared after the prompter and the program window, so it is destroyed before both objects
    // it was given.
    app::ui::HelpWindow help(prompter, &program);
    help.showContents(folder.path(QStringLiteral("prova.hlp")));
    QApplication::processEvents();
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Guida di prova"));
    // Manhattan length is the sum of both offsets, so 10 pixels across and 30 down still pass,
    // while 30 and 30 do not.
    EXPECT_LE((help.frameGeometry().center() - program.frameGeometry().center()).manhattanLength(), 40)
        << "centred over the program";

    auto* back = help.findChild<QPushButton*>(QStringLiteral("btnIndietro"));
    auto* forward = help.findChild<QPushButton*>(QStringLiteral("btnAvanti"));
    ASSERT_TRUE(back && forward);
    EXPECT_FALSE(back->isEnabled());
    QScrollBar* scroll = help.browser()->verticalScrollBar();
    const int start = scroll->value();
    // Emitted directly in place of a mouse click, so the test needn't know where the link is
    // drawn.
    emit help.browser()->anchorClicked(QUrl(QStringLiteral("#topic-7")));
    QApplication::processEvents();
    const int topic = scroll->value();
    EXPECT_GT(topic, start) << "the link was followed";
    ASSERT_TRUE(back->isEnabled());
    back->click();
    // Back must restore the exact scroll position, not just the page. It was the only step in the
    // history, so the button goes disabled again and Forward takes over.
    EXPECT_EQ(scroll->value(), start);
    EXPECT_FALSE(back->isEnabled());
    ASSERT_TRUE(forward->isEnabled());
    forward->click();
    EXPECT_EQ(scroll->value(), topic);
    EXPECT_FALSE(help.browser()->document()->isEmpty()) << "the page is still there";
}

TEST_F(MainWindowUi, PluggedInEnginesEnableTheirCommands)
{
    int checks = 0;
    // The hook holds a reference to a local counter, so it may run only while this test body does.
    window.logic().hooks().runChecks = [&checks] {
        ++checks;
        return false;
    };
    // The hook is set first, because the enabled states are checked only after this refresh.
    window.updateCommands();
    EXPECT_TRUE(tool("btnSegn")->isEnabled());
    EXPECT_TRUE(window.indexPanel().checksButton()->isEnabled());
    // Only the checks hook was set, so a command of another engine must stay disabled.
    EXPECT_FALSE(tool("btnTrasmissione")->isEnabled());
    tool("btnSegn")->trigger();
    window.indexPanel().checksButton()->click();
    // The toolbar action and the panel button each reach the same hook once. The false returned
    // the first time doesn't block the second run.
    EXPECT_EQ(checks, 2);
}

TEST_F(MainWindowUi, IndexAndFullScreenButtonsFollowTheMenuItem)
{
    window.show();
    EXPECT_FALSE(window.isIndexHidden());
    EXPECT_TRUE(tool("btnIndex")->isChecked());

    // One state has three faces: with the index hidden, btnFull and the menu item are checked and
    // btnIndex is not. The test hides it from the toolbar and brings it back from the menu, so
    // both directions are covered.
    tool("btnFull")->trigger();
    EXPECT_TRUE(window.isIndexHidden());
    EXPECT_FALSE(window.indexPanel().isVisible());
    EXPECT_FALSE(tool("btnIndex")->isChecked());
    EXPECT_TRUE(tool("btnFull")->isChecked());

    QAction* hideIndex = nullptr;
    // The menu item is found by its caption, so changing that text makes the assertion below fail.
    for (QAction* a : window.findChildren<QAction*>()) {
        if (a->text() == QStringLiteral("Nascondi indice"))
            hideIndex = a;
    }
    ASSERT_TRUE(hideIndex);
    EXPECT_TRUE(hideIndex->isChecked());
    hideIndex->trigger(); // unchecks
    EXPECT_TRUE(window.indexPanel().isVisible());
    EXPECT_TRUE(tool("btnIndex")->isChecked());
    EXPECT_FALSE(tool("btnFull")->isChecked());
}

TEST_F(MainWindowUi, TheStatusBarHasThreePanels)
{
    // Only labels directly on the bar count, taken in child order; labels nested deeper would
    // upset the positions used below.
    const QList<QLabel*> panels = window.statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panels.size(), 3);
    EXPECT_EQ(panels[0]->width(), 160);
    EXPECT_EQ(panels[1]->width(), 80);
    EXPECT_EQ(panels[2]->width(), 300);
    window.showStatus(QStringLiteral("COMUNE DI PROVA"), QDate(2017, 3, 20));
    EXPECT_EQ(panels[1]->text(), QStringLiteral("20/03/2017"));
    EXPECT_EQ(panels[2]->text(), QStringLiteral("AMM.NE/ENTE: COMUNE DI PROVA"));
}

TEST_F(MainWindowUi, ADoubleClickedTableFillsTheWorkAreaUntilClosed)
{
    window.resize(1200, 800);
    window.show();
    // Shown first so that the test can tell that opening a table hides the panel and closing it
    // brings the panel back.
    window.showInformationPanel();
    emit window.indexPanel().nodeActivated(8);

    // Tree positions and item numbers are different scales: node 8 opens item 5.
    EXPECT_EQ(window.logic().currentItem(), 5);
    EXPECT_FALSE(window.informationPanel().isVisible());
    QWidget* table = window.workArea()->findChild<QWidget*>(QStringLiteral("FormTab"));
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->isVisible());
    // The work area's rect starts at 0,0, so equality means the table covers it with no margin.
    EXPECT_EQ(table->geometry(), window.workArea()->rect());

    table->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    EXPECT_EQ(window.logic().currentItem(), app::MainWindowLogic::NO_ITEM);
    EXPECT_TRUE(window.informationPanel().isVisible());
    // The pointer is still used after closing. No events are processed in between, so a widget
    // handed to deleteLater would still exist here.
    EXPECT_FALSE(table->isVisible());
}

TEST_F(MainWindowUi, TheInformationPanelCentresItsHeadingOnResize)
{
    app::ui::InformationPanel& panel = window.informationPanel();
    window.show();
    window.showInformationPanel();
    int lastWidth = 0;
    // Two widths, so a heading centred just once, when first shown, would fail on the second pass.
    for (int width : {1200, 1600}) {
        window.resize(width, 800);
        QApplication::processEvents();
        // Makes sure the resize really reached the panel; otherwise the second pass would repeat
        // the first.
        EXPECT_NE(panel.width(), lastWidth);
        lastWidth = panel.width();
        QLabel* heading = panel.headingLabel();
        EXPECT_GT(heading->width(), 300);
        // Integer division rounds the margin down: a 501 pixel heading in a 1200 pixel panel
        // belongs at 699 / 2 = 349.
        EXPECT_EQ(heading->x(), (panel.width() - heading->width()) / 2);
        EXPECT_EQ(panel.secondCircularLabel()->x(), panel.firstCircularLabel()->x());
    }
    EXPECT_TRUE(panel.headingLabel()->text().startsWith(QStringLiteral("IL MONITORAGGIO DELLA SPESA DEL PERSONALE\n")));
    EXPECT_TRUE(panel.firstCircularLabel()->text().contains(QStringLiteral("Circolare n. 14 del 17 marzo 2017")));
}

TEST_F(MainWindowUi, TheCaptionNamesTheSurveyYear)
{
    // Nothing here sets a year, so this is the caption of a window built on a freshly constructed
    // state.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Conto Annuale - Esercizio 2016"));
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before any widget is built, and the fixture builds its window inside
    // RUN_ALL_TESTS. It keeps references to argc and argv, which live as long as main does.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
