/*
 * Drives the main window's logic from tree clicks to exit over fake windows and checks what it
 * asks of them. Shell joins one journal, a scripted prompter, a temporary folder and the fakes; a
 * test sets flags, queues answers, calls the logic, then reads the current item, the journal and
 * the messages. Answers must be queued before the call, because the question is put and answered
 * inside it. CheckRun supplies counting hooks for the checks and the transmission. Tree nodes and
 * item codes are different numbers: node 8 opens item 5, Tab1.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/main_window_logic.h"
#include "app/shell_texts.h"
#include "fake_windows.h"
#include "store/catalogue.h"
#include "store/entity_settings.h"
#include "support/scripted_prompter.h"
#include "support/temp_program_folder.h"

using app::MainWindowLogic;
using apptest::FakeItemWindow;
using apptest::FakeShellView;
using apptest::FakeTableWindow;
using Answer = base::Prompter::Answer;
using Icon = base::Prompter::Icon;
using Kind = testsupport::ScriptedPrompter::Shown::Kind;

namespace {

const QDate TODAY(2017, 3, 20);

/// The main window's logic over fake windows: the general form (1), the CoCoCo form
/// (30), the S.I. 1A form (31), the S.I. 1A CONV form (33) and the table window.
struct Shell
{
    // Members are built in the order they are declared: the journal comes first because the fakes
    // keep a reference to it, and the logic comes last because it is handed all the others.
    QStringList journal;
    testsupport::ScriptedPrompter prompter;
    testsupport::TempProgramFolder folder;
    store::SurveyState state;
    FakeShellView view{journal};
    FakeTableWindow table{journal};
    FakeItemWindow general{QStringLiteral("general"), journal};
    FakeItemWindow cococo{QStringLiteral("cococo"), journal};
    FakeItemWindow si1a{QStringLiteral("si1a"), journal};
    FakeItemWindow conv{QStringLiteral("conv"), journal};
    MainWindowLogic logic{prompter, state,   folder.folder(),
                          view,     table,   {{1, &general}, {30, &cococo}, {31, &si1a}, {33, &conv}}};

    // With this type of entity the report tables at nodes 28 to 30 may open; the test that needs
    // them refused sets another value.
    Shell() { state.setText(QStringLiteral("TIPOENTE"), QStringLiteral("0")); }

    FakeItemWindow& form(int code)
    {
        switch (code) {
        case 30:
            return cococo;
        case 31:
            return si1a;
        case 33:
            return conv;
        // Any other code gives the general form, so a mistyped code does not fail here but checks
        // the wrong window.
        default:
            return general;
        }
    }
};

TEST(OpenItem, EveryNodeThatIsNotAFolderOpensItsItem)
{
    struct Case
    {
        int node;
        int itemCode;
        const char* tag; // empty for forms
        bool checksInfo;
        store::OptionalButton button;
    };
    // Each row pairs a tree node with the item code it must lead to. Rows with a tag go through
    // the table window and the others through a form, and the last two columns say whether the
    // checks information and an optional button belong to that table.
    const Case cases[] = {
        {1, 1, "", false, store::OptionalButton::None},
        {2, 30, "", false, store::OptionalButton::None},
        {4, 33, "", false, store::OptionalButton::None},
        {5, 2, "TabSici1", true, store::OptionalButton::PreviousYearImport},
        {8, 5, "Tab1", true, store::OptionalButton::PreviousYearImport},
        {11, 29, "Tab 2A", true, store::OptionalButton::None},
        {14, 10, "Tab5", false, store::OptionalButton::None},
        {26, 32, "TabRic", false, store::OptionalButton::None},
        {29, 24, "Tab 19", true, store::OptionalButton::ContractCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        Shell s;
        // The fake starts with the panel hidden, so it is shown first; otherwise the check that
        // opening an item hides it would prove nothing.
        s.view.panelShown = true;
        s.logic.treeActivated(c.node);

        EXPECT_EQ(s.logic.currentItem(), c.itemCode);
        EXPECT_EQ(s.logic.selectedTreeIndex(), c.node);
        EXPECT_FALSE(s.view.panelShown);
        EXPECT_TRUE(s.prompter.shown().empty());
        // Whatever busy state was entered while opening must have been left again.
        EXPECT_EQ(s.prompter.busyDepth(), 0);
        const QString tag = QString::fromLatin1(c.tag);
        if (tag.isEmpty()) {
            EXPECT_TRUE(s.form(c.itemCode).isShown());
            EXPECT_EQ(s.form(c.itemCode).loads, 1);
            EXPECT_FALSE(s.table.isShown());
        } else {
            const store::TableDef* def = store::catalogue::byItemCode(c.itemCode);
            EXPECT_EQ(s.table.tag, tag);
            EXPECT_EQ(s.table.title, def->treeCaption);
            EXPECT_EQ(s.table.optionalButton, c.button);
            EXPECT_TRUE(s.table.isShown());
            EXPECT_EQ(s.journal.contains(QStringLiteral("table.checksInfo")), c.checksInfo);
            // The table is shown once its workbook is read, never with the previous one.
            EXPECT_GT(s.journal.indexOf(QStringLiteral("table.show")),
                      s.journal.indexOf(QStringLiteral("table.load ") + tag));
            EXPECT_FALSE(s.general.isShown());
        }
    }
}

TEST(OpenItem, FolderNodesAndTheCurrentNodeOpenNothing)
{
    Shell s;
    // Folders leave both the current item and the selected index at their starting values, so a
    // later click is not taken for a repeat.
    for (int folder : {0, 7, 27})
        s.logic.treeActivated(folder);
    EXPECT_EQ(s.logic.currentItem(), MainWindowLogic::NO_ITEM);
    EXPECT_EQ(s.logic.selectedTreeIndex(), -1);

    s.logic.treeActivated(1);
    // With unsaved changes, a repeated click would bring up the save question if it were treated
    // as a change of item; no answer is queued because none must be asked for.
    s.general.modified = true;
    s.logic.treeActivated(1);
    EXPECT_EQ(s.general.loads, 1);
    EXPECT_TRUE(s.prompter.shown().empty());
}

TEST(OpenItem, NoSelectionAsksForATable)
{
    Shell s;
    s.logic.treeActivated(std::nullopt);
    ASSERT_EQ(s.prompter.shown().size(), 1u);
    EXPECT_EQ(s.prompter.shown()[0].text, QStringLiteral("Selezionare una Tabella"));
    EXPECT_EQ(s.prompter.shown()[0].icon, Icon::Information);
}

TEST(OpenItem, RefusedTablesOnlyShowTheirMessage)
{
    struct Case
    {
        int node;
        int itemCode;
        QString message;
    };
    // Both nodes are refused with a message of their own, whatever the type of entity that Shell
    // sets.
    const Case cases[] = {
        {9, 6, QStringLiteral("La tabella Tab 1E è riservata solo per il Contratto Sanità ")},
        {19, 15, QStringLiteral("Attenzione! Questa tabella va compilata solo dalle REGIONI")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        Shell s;
        // A form is opened first so that the refusal can be seen to hide it: the old item is left
        // before the new one is turned down.
        s.logic.treeActivated(1);
        s.logic.treeActivated(c.node);

        EXPECT_EQ(s.prompter.texts(), QStringList{c.message});
        // The refused item becomes current although no window is shown, unlike the report tables,
        // whose refusal leaves no item current.
        EXPECT_EQ(s.logic.currentItem(), c.itemCode);
        EXPECT_FALSE(s.table.isShown());
        EXPECT_FALSE(s.table.isTableOpen());
        EXPECT_FALSE(s.general.isShown());
        EXPECT_TRUE(s.view.panelShown);

        // The item stays current: a second double click does nothing until another item.
        s.logic.treeActivated(c.node);
        EXPECT_EQ(s.prompter.shown().size(), 1u);
        s.logic.treeActivated(1);
        s.logic.treeActivated(c.node);
        EXPECT_EQ(s.prompter.shown().size(), 2u);
    }
}

TEST(OpenItem, ReportTablesWaitForTheTypeOfEntity)
{
    // An empty value, -1 and 2 all count as an entity type not yet chosen; 0 and 1 let the report
    // tables open.
    for (const char* tipo : {"", "-1", "2"}) {
        SCOPED_TRACE(tipo);
        Shell s;
        s.state.setText(QStringLiteral("TIPOENTE"), QString::fromLatin1(tipo));
        for (int node : {28, 29, 30})
            s.logic.treeActivated(node);
        // Three nodes give three messages, as a refused report table does not become current and
        // so does not silence the next click.
        EXPECT_EQ(s.prompter.texts(), QStringList(3, store::catalogue::reportTablesRefusal()));
        EXPECT_EQ(s.logic.currentItem(), MainWindowLogic::NO_ITEM);
        EXPECT_FALSE(s.table.isTableOpen());
    }
    for (const char* tipo : {"0", "1"}) {
        SCOPED_TRACE(tipo);
        Shell s;
        s.state.setText(QStringLiteral("TIPOENTE"), QString::fromLatin1(tipo));
        s.logic.treeActivated(28);
        EXPECT_EQ(s.table.fileName, QStringLiteral("TabXX18.vts"));
        EXPECT_EQ(s.logic.currentItem(), 23);
    }
}

TEST(SaveQuestion, EachFormIsAskedWithItsOwnText)
{
    struct Case
    {
        int node;
        int itemCode;
        QString text;
    };
    const Case cases[] = {
        {1, 1, QStringLiteral("Il prospetto informativo è stato modificato.\r\rSalvare le modifiche?")},
        {2, 30, QStringLiteral("Il prospetto \"S.I. 1- CoCoCo\" è stato modificato.\r\rSalvare le modifiche?")},
        {3, 31, QStringLiteral("Il prospetto \"S.I. 1A\" è stato modificato.\r\rSalvare le modifiche?")},
        {4, 33, QStringLiteral("Il prospetto \"S.I. 1A CONV\" è stato modificato.\r\rSalvare le modifiche?")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemCode);
        Shell s;
        s.logic.treeActivated(c.node);
        s.form(c.itemCode).modified = true;
        // Queued before the click, since the question is answered while treeActivated is still
        // running.
        s.prompter.queueAnswer(Answer::Yes);
        // Node 8 is a table, so the way from a form to a table is covered as well: once the
        // changes are saved the current item is 5.
        s.logic.treeActivated(8);

        ASSERT_EQ(s.prompter.shown().size(), 1u);
        const auto& q = s.prompter.shown()[0];
        EXPECT_EQ(q.kind, Kind::Question);
        EXPECT_EQ(q.caption, QStringLiteral("Attenzione"));
        EXPECT_EQ(q.icon, Icon::Question);
        EXPECT_EQ(q.text, c.text);
        // The filter matches the save of any window, so one entry proves that no other form was
        // saved along with the changed one.
        EXPECT_EQ(s.journal.filter(QStringLiteral(".save")).size(), 1);
        EXPECT_FALSE(s.form(c.itemCode).modified);
        EXPECT_EQ(s.logic.currentItem(), 5);
    }
}

TEST(SaveQuestion, AnswersDecideWhatHappensToTheChanges)
{
    struct Case
    {
        const char* name;
        Answer answer;
        bool saveSucceeds;
        bool saved;
        bool stillModified;
        int current;
    };
    // The last row shows why saved and stillModified are separate: the save is asked for and
    // appears in the journal, but it fails, so the changes remain and item 1 stays current.
    const Case cases[] = {
        {"yes saves and goes on", Answer::Yes, true, true, false, 30},
        {"no drops the changes and goes on", Answer::No, true, false, false, 30},
        {"cancel keeps the form", Answer::Cancel, true, false, true, 1},
        {"a failed save keeps the form", Answer::Yes, false, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shell s;
        s.logic.treeActivated(1);
        s.general.modified = true;
        s.general.saveSucceeds = c.saveSucceeds;
        s.prompter.queueAnswer(c.answer);
        s.logic.treeActivated(2);

        EXPECT_EQ(s.journal.contains(QStringLiteral("general.save")), c.saved);
        EXPECT_EQ(s.general.modified, c.stillModified);
        EXPECT_EQ(s.logic.currentItem(), c.current);
        // Just one of the two forms may be on screen, the one that is current.
        EXPECT_EQ(s.general.isShown(), c.current == 1);
        EXPECT_EQ(s.cococo.isShown(), c.current == 30);
    }
}

TEST(SaveQuestion, CancelLeavesTheChangedTableShown)
{
    Shell s;
    s.logic.treeActivated(8);
    s.table.modified = true;
    s.prompter.queueAnswer(Answer::Cancel);
    // Node 10 would open Tab2; after Cancel the window must still hold Tab1 with its changes.
    s.logic.treeActivated(10);

    ASSERT_EQ(s.prompter.shown().size(), 1u);
    EXPECT_EQ(s.prompter.shown()[0].text, QStringLiteral("La Tabella è stata modificata.\r\rSalvare le modifiche?"));
    EXPECT_EQ(s.logic.currentItem(), 5);
    EXPECT_EQ(s.table.tag, QStringLiteral("Tab1"));
    EXPECT_TRUE(s.table.isShown());
    EXPECT_TRUE(s.table.modified);
}

TEST(SaveQuestion, AnOpenTableMustBeClosedWithItsOwnButton)
{
    struct Case
    {
        const char* name;
        bool modified;
        std::optional<Answer> answer;
    };
    // Whatever becomes of the changes, the table itself stays open and current. Saving or dropping
    // them settles only the edits, and the message then asks for the table to be closed.
    const Case cases[] = {
        {"unchanged table", false, std::nullopt},
        {"changes saved", true, Answer::Yes},
        {"changes dropped", true, Answer::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shell s;
        s.logic.treeActivated(8);
        s.table.modified = c.modified;
        if (c.answer)
            s.prompter.queueAnswer(*c.answer);
        s.logic.treeActivated(1);

        EXPECT_EQ(s.prompter.texts().last(), app::texts::closeOpenTableFirst());
        EXPECT_EQ(s.logic.currentItem(), 5);
        EXPECT_TRUE(s.table.isShown());
        EXPECT_EQ(s.general.loads, 0);
        // Dropping the changes also abandons a value still being typed in a cell; saving must not
        // do so.
        EXPECT_EQ(s.journal.contains(QStringLiteral("table.cancelCellEdit")), c.answer == Answer::No);
        EXPECT_FALSE(s.table.modified);
        // An answer left in the queue would mean that the save question was never put.
        EXPECT_TRUE(s.prompter.allAnswersUsed());
    }
}

TEST(OpenItem, AClosedTableLetsTheNextItemOpen)
{
    Shell s;
    s.logic.treeActivated(8);
    ASSERT_TRUE(s.table.close());
    // The test plays the part of the table's own button: the window closes first, and only then is
    // the logic told, which clears the current item and brings the panel back.
    s.logic.itemClosed();
    EXPECT_EQ(s.logic.currentItem(), MainWindowLogic::NO_ITEM);
    EXPECT_TRUE(s.view.panelShown);

    s.logic.treeActivated(10);
    EXPECT_EQ(s.table.tag, QStringLiteral("Tab2"));
    EXPECT_EQ(s.logic.currentItem(), 7);
}

TEST(OpenItem, AnItemThatCannotLoadLeavesNothingCurrent)
{
    Shell s;
    s.general.loadSucceeds = false;
    s.logic.treeActivated(1);
    // A failed load must not leave the item current, or a second click on the same node would be
    // taken for a repeat and do nothing.
    EXPECT_EQ(s.logic.currentItem(), MainWindowLogic::NO_ITEM);
    EXPECT_FALSE(s.general.isShown());
    EXPECT_TRUE(s.view.panelShown);

    // A table that cannot be read is never shown, not even for a moment.
    s.table.loadSucceeds = false;
    // Emptied so that the search for table.show sees only the attempt that follows.
    s.journal.clear();
    s.logic.treeActivated(8);
    EXPECT_EQ(s.logic.currentItem(), MainWindowLogic::NO_ITEM);
    EXPECT_FALSE(s.journal.contains(QStringLiteral("table.show")));
    EXPECT_FALSE(s.table.isShown());
    EXPECT_TRUE(s.view.panelShown);
}

TEST(Tree, TheHighlightFollowsTheItemOnScreen)
{
    struct Case
    {
        const char* name;
        int first;         // node opened first
        bool modified;     // the first item has unsaved changes
        Answer answer;     // to the save question, if asked
        int second;        // node activated next
        int expectedNode;  // the node highlighted afterwards
    };
    // In the first two rows the second node is not opened, so the highlight has to go back to the
    // first. In the third, form 1 is unchanged, nothing is asked, and the highlight moves on to
    // node 3.
    const Case cases[] = {
        {"a table still open keeps its node", 8, false, Answer::Yes, 14, 8},
        {"Cancel on the save question keeps the form's node", 1, true, Answer::Cancel, 2, 1},
        {"a form opened after a form", 1, false, Answer::Yes, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shell s;
        s.logic.treeActivated(c.first);
        EXPECT_EQ(s.view.selectedNode, c.first);
        if (c.modified) {
            // form takes an item code, so the node has to be translated first.
            s.form(store::catalogue::itemCodeForNode(c.first)).modified = true;
            s.prompter.queueAnswer(c.answer);
        }
        s.view.selectedNode = c.second; // the user's click moved the highlight
        s.logic.treeActivated(c.second);
        EXPECT_EQ(s.view.selectedNode, c.expectedNode);
    }

    // A table opened by another window (Table 14 after Table 2) is highlighted too.
    Shell s;
    const store::TableDef* tab14 = store::catalogue::byTableName(QStringLiteral("Tab14"));
    ASSERT_NE(tab14, nullptr);
    // openItem takes an item code and not a node; the highlight must still land on the node that
    // belongs to that table.
    s.logic.openItem(tab14->itemCode);
    EXPECT_EQ(s.view.selectedNode, tab14->treeNode);
}

TEST(Tree, SelectionChangeBringsBackThePanelOnlyWhenNothingIsShown)
{
    Shell s;
    s.logic.treeActivated(1);
    s.logic.treeSelectionChanged();
    EXPECT_FALSE(s.view.panelShown);
    // Hidden behind the logic's back, without itemClosed, so the panel can return only if the
    // logic asks the windows themselves whether one is shown.
    s.general.hide();
    s.logic.treeSelectionChanged();
    EXPECT_TRUE(s.view.panelShown);
}

TEST(CalculatorPaste, OnlyTheOpenTableReceivesTheResult)
{
    Shell s;
    s.view.calculatorResult = 12.5;
    EXPECT_FALSE(s.logic.calculatorPaste()); // nothing open

    s.logic.treeActivated(1);
    EXPECT_FALSE(s.logic.calculatorPaste()); // a form

    // The form is put away and reported closed, so the table opens from a state with no current
    // item.
    s.general.hide();
    s.logic.itemClosed();
    s.logic.treeActivated(8);
    EXPECT_TRUE(s.logic.calculatorPaste());
    EXPECT_EQ(s.table.pasted, 12.5);

    // Emptied so that the 12.5 pasted above cannot be mistaken for a later paste.
    s.table.pasted.reset();
    s.table.pasteAccepted = false; // a locked cell or a text cell
    EXPECT_FALSE(s.logic.calculatorPaste());
    s.view.calculatorResult.reset(); // cancelled
    // The table would take a value again, so the refusal that follows can only come from the
    // cancelled calculator.
    s.table.pasteAccepted = true;
    EXPECT_FALSE(s.logic.calculatorPaste());
    EXPECT_FALSE(s.table.pasted);
}

// Counts what the check and transmission commands set off and notes whether the workbooks were
// held at those moments. A test sets the outcome in findings and blocking, installs hooks() in the
// logic and reads the counters afterwards.
struct CheckRun
{
    int runs = 0;
    bool findings = false;
    bool blocking = false;
    int transmissions = 0;
    int holds = 0;
    // A weak pointer, so that watching the hold does not prolong it: it expires as soon as the
    // command lets go of the last shared pointer.
    std::weak_ptr<void> held;
    bool heldDuringRun = false;
    bool heldDuringTransmission = false;

    MainWindowLogic::Hooks hooks()
    {
        // The lambdas capture this, so the CheckRun must stay alive and in place for as long as
        // the logic may call them.
        MainWindowLogic::Hooks h;
        h.runChecks = [this] {
            ++runs;
            // Noted inside the hook, because by the time the command returns the hold has already
            // ended.
            heldDuringRun = !held.expired();
            return findings;
        };
        h.blockingErrors = [this] { return blocking; };
        h.openTransmission = [this] {
            ++transmissions;
            heldDuringTransmission = !held.expired();
        };
        h.holdWorkbooks = [this] {
            ++holds;
            auto hold = std::make_shared<int>(0);
            held = hold;
            // Converting to a pointer to void keeps the same reference count. The local copy ends
            // with the lambda, which leaves the caller as sole owner.
            return std::shared_ptr<void>(hold);
        };
        return h;
    }
};

TEST(Commands, WithoutTheirEnginesTheyDoNothing)
{
    Shell s;
    s.logic.treeActivated(8);
    // Shell sets no hooks, so neither command is on offer. Calling them all the same must not even
    // close the open table, which the later checks rely on to show that nothing happened.
    EXPECT_FALSE(s.logic.checksAvailable());
    EXPECT_FALSE(s.logic.transmissionAvailable());
    s.logic.checksCommand();
    s.logic.transmissionCommand();
    EXPECT_TRUE(s.table.isTableOpen());
    EXPECT_TRUE(s.prompter.shown().empty());
}

TEST(Commands, TheChecksCloseTheOpenTableFirst)
{
    struct Case
    {
        const char* name;
        bool modified;
        std::optional<Answer> answer;
        bool closeSucceeds;
        bool ran;
    };
    // The last row has nothing to save and no question to answer: the table itself refuses to
    // close, and that alone is enough to keep the checks from running.
    const Case cases[] = {
        {"unchanged", false, std::nullopt, true, true},
        {"saved", true, Answer::Yes, true, true},
        {"dropped", true, Answer::No, true, true},
        {"cancelled", true, Answer::Cancel, true, false},
        {"closing checks refuse", false, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shell s;
        CheckRun run;
        s.logic.hooks() = run.hooks();
        s.logic.treeActivated(8);
        s.table.modified = c.modified;
        s.table.closeSucceeds = c.closeSucceeds;
        if (c.answer)
            s.prompter.queueAnswer(*c.answer);
        s.logic.checksCommand();

        EXPECT_EQ(run.runs, c.ran ? 1 : 0);
        // The checks run only with the table closed, so one column covers both: if they ran, no
        // table is open and no item is current.
        EXPECT_EQ(s.table.isTableOpen(), !c.ran);
        EXPECT_EQ(s.logic.currentItem(), c.ran ? MainWindowLogic::NO_ITEM : 5);
        EXPECT_EQ(s.journal.contains(QStringLiteral("table.save")), c.answer == Answer::Yes);
        EXPECT_EQ(s.journal.contains(QStringLiteral("table.cancelCellEdit")), c.answer == Answer::No);
    }
}

TEST(Commands, TheTransmissionFollowsTheCheckOutcome)
{
    struct Case
    {
        const char* name;
        bool findings;
        bool blocking;
        std::optional<Answer> answer;
        bool opened;
    };
    // Without findings nothing is asked and the transmission opens at once. With findings the user
    // decides, and Cancel counts the same as No. The blocking flag changes only the wording,
    // caption and icon of the question.
    const Case cases[] = {
        {"no findings", false, false, std::nullopt, true},
        {"blocking, go on", true, true, Answer::Yes, true},
        {"blocking, no", true, true, Answer::No, false},
        {"blocking, cancel", true, true, Answer::Cancel, false},
        {"inconsistencies, go on", true, false, Answer::Yes, true},
        {"inconsistencies, stop", true, false, Answer::No, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shell s;
        CheckRun run;
        run.findings = c.findings;
        run.blocking = c.blocking;
        s.logic.hooks() = run.hooks();
        if (c.answer)
            s.prompter.queueAnswer(*c.answer);
        s.logic.transmissionCommand();

        // The checks run as part of the transmission command, even when the user then declines.
        EXPECT_EQ(run.runs, 1);
        EXPECT_EQ(run.transmissions, c.opened ? 1 : 0);
        // One hold of the workbooks spans the run and the build, and ends with the command.
        EXPECT_EQ(run.holds, 1);
        EXPECT_TRUE(run.heldDuringRun);
        // Stays false when the user declines, because the hook that would note it is never called.
        EXPECT_EQ(run.heldDuringTransmission, c.opened);
        // Nothing may keep the hold once the command is over, whichever way it ended.
        EXPECT_TRUE(run.held.expired());
        if (!c.findings) {
            EXPECT_TRUE(s.prompter.shown().empty());
            continue;
        }
        ASSERT_EQ(s.prompter.shown().size(), 1u);
        const auto& q = s.prompter.shown()[0];
        // Blocking errors and mere inconsistencies use different questions, so the user can tell
        // which of the two is being passed over.
        if (c.blocking) {
            EXPECT_EQ(q.caption, QStringLiteral("Attenzione"));
            EXPECT_EQ(q.icon, Icon::Question);
            EXPECT_EQ(q.text, QStringLiteral("Sono stati riscontrati errori bloccanti.\r\rProcedere comunque con "
                                             "l'esportazione dei dati?"));
        } else {
            EXPECT_EQ(q.caption, QStringLiteral("Avviso"));
            EXPECT_EQ(q.icon, Icon::Warning);
            EXPECT_EQ(q.text, QStringLiteral("Sono state riscontrate delle incongruenze.\rVuoi continuare lo stesso ?"));
        }
    }
}

TEST(Commands, TheTransmissionWaitsForAChangedGeneralForm)
{
    Shell s;
    CheckRun run;
    s.logic.hooks() = run.hooks();
    s.logic.treeActivated(1);
    s.general.modified = true;
    s.logic.transmissionCommand();
    // A plain message and not the save question: the user has to deal with the form, and the
    // checks do not start.
    EXPECT_EQ(s.prompter.texts(), QStringList{QStringLiteral("Chiudere prima la scheda corrente")});
    EXPECT_EQ(run.runs, 0);

    // Another form with changes does not stop it: its answers are not read until saved.
    Shell t;
    CheckRun run2;
    t.logic.hooks() = run2.hooks();
    t.logic.treeActivated(2);
    t.cococo.modified = true;
    t.logic.transmissionCommand();
    EXPECT_EQ(run2.transmissions, 1);
}

TEST(Exit, WritesEnteIniAfterTheSaveQuestion)
{
    Shell s;
    s.state.setText(QStringLiteral("ENTE"), QStringLiteral("COMUNE DI PROVA"));
    s.logic.treeActivated(1);
    s.general.modified = true;

    // The same shell is asked to close twice. Cancel must leave the form changed and write no
    // file, so that the second request meets the same state and puts the question again.
    s.prompter.queueAnswer(Answer::Cancel);
    EXPECT_FALSE(s.logic.closeRequested(TODAY));
    EXPECT_FALSE(QFile::exists(s.folder.path(QStringLiteral("Ente.ini"))));

    s.prompter.queueAnswer(Answer::No);
    // No drops the changes and lets the program end; the survey state is written all the same,
    // with the date handed in as the last login.
    EXPECT_TRUE(s.logic.closeRequested(TODAY));
    EXPECT_FALSE(s.journal.contains(QStringLiteral("general.save")));
    const QString written = QString::fromUtf8(s.folder.readFile(QStringLiteral("Ente.ini")));
    EXPECT_TRUE(written.contains(QStringLiteral("ENTE=COMUNE DI PROVA")));
    EXPECT_TRUE(written.contains(QStringLiteral("LAST_LOGIN=20/03/2017")));
}

TEST(Exit, AFailedSaveKeepsTheProgramRunning)
{
    Shell s;
    s.logic.treeActivated(8);
    s.table.modified = true;
    // The user agrees to save but the save fails, so closing must stop there; going on would lose
    // the changes.
    s.table.saveSucceeds = false;
    s.prompter.queueAnswer(Answer::Yes);
    EXPECT_FALSE(s.logic.closeRequested(TODAY));
    EXPECT_FALSE(QFile::exists(s.folder.path(QStringLiteral("Ente.ini"))));
}

TEST(Exit, AnEnteIniThatCannotBeWrittenIsNotPassedOver)
{
    for (Answer answer : {Answer::No, Answer::Yes}) {
        Shell s;
        // A folder in the file's place: the write must fail whoever runs the test.
        ASSERT_TRUE(QDir().mkpath(s.folder.path(QStringLiteral("Ente.ini"))));
        s.prompter.queueAnswer(answer);
        // The user has the last word after a failed write: Yes ends the program without the file,
        // No keeps it running.
        EXPECT_EQ(s.logic.closeRequested(TODAY), answer == Answer::Yes);
        // First the error that names the file, then the question whether to leave anyway.
        ASSERT_EQ(s.prompter.shown().size(), 2u);
        EXPECT_EQ(s.prompter.shown()[0].icon, Icon::Error);
        EXPECT_TRUE(s.prompter.shown()[0].text.contains(QStringLiteral("Ente.ini")));
        EXPECT_EQ(s.prompter.shown()[1].kind, Kind::Question);
    }
}

} // namespace

TEST(Commands, BackupAndRestoreCloseTheOpenTableFirst)
{
    struct Case
    {
        const char* name;
        bool modified;
        std::optional<Answer> answer;
        bool ran;
    };
    const Case cases[] = {
        {"unchanged", false, std::nullopt, true},
        {"saved", true, Answer::Yes, true},
        {"dropped", true, Answer::No, true},
        {"cancelled", true, Answer::Cancel, false},
    };
    // The four cases run for both commands, eight runs in all, since both must treat an open table
    // alike.
    for (const bool restore : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(restore ? "restore, " : "backup, ") + c.name);
            Shell s;
            int backups = 0;
            int restores = 0;
            // Only these two hooks are set; the archive commands do not need those of the checks.
            s.logic.hooks().backupArchive = [&] { ++backups; };
            s.logic.hooks().restoreArchive = [&] { ++restores; };
            s.logic.treeActivated(8);
            s.table.modified = c.modified;
            if (c.answer)
                s.prompter.queueAnswer(*c.answer);
            if (restore)
                s.logic.restoreCommand();
            else
                s.logic.backupCommand();

            EXPECT_EQ(restore ? restores : backups, c.ran ? 1 : 0);
            // The other command's hook must stay untouched, so crossed hooks would show up here.
            EXPECT_EQ(restore ? backups : restores, 0);
            // After Cancel the table stays open and neither archive hook runs.
            EXPECT_EQ(s.table.isTableOpen(), !c.ran);
            EXPECT_EQ(s.journal.contains(QStringLiteral("table.save")), c.answer == Answer::Yes);
        }
    }
}

TEST(Commands, BackupAndRestoreCloseTheShownFormFirstAndItReadsAgainAfterwards)
{
    struct Case
    {
        const char* name;
        bool modified;
        std::optional<Answer> answer;
        bool ran;
    };
    const Case cases[] = {
        {"unchanged", false, std::nullopt, true},
        {"saved", true, Answer::Yes, true},
        {"dropped", true, Answer::No, true},
        {"cancelled", true, Answer::Cancel, false},
    };
    for (const bool restore : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(restore ? "restore, " : "backup, ") + c.name);
            Shell s;
            // A list of names and not a counter, so one comparison shows which command ran and
            // that it ran once.
            QStringList ran;
            s.logic.hooks().backupArchive = [&] { ran << QStringLiteral("backup"); };
            s.logic.hooks().restoreArchive = [&] {
                ran << QStringLiteral("restore");
                // What the archive command finds: no form on screen, nothing to write back.
                EXPECT_FALSE(s.general.isShown());
                EXPECT_FALSE(s.general.isModified());
            };
            s.logic.openItem(1);
            ASSERT_TRUE(s.general.isShown());
            // Set after opening, so the form has pending changes when the archive command starts.
            s.general.modified = c.modified;
            if (c.answer)
                s.prompter.queueAnswer(*c.answer);
            if (restore)
                s.logic.restoreCommand();
            else
                s.logic.backupCommand();

            EXPECT_TRUE(s.prompter.allAnswersUsed());
            // After Cancel the list has to be empty; otherwise it holds exactly one name.
            EXPECT_EQ(ran, c.ran ? QStringList{QString::fromLatin1(restore ? "restore" : "backup")} : QStringList{});
            EXPECT_EQ(s.journal.contains(QStringLiteral("general.save")), c.answer == Answer::Yes);
            if (!c.ran) {
                EXPECT_TRUE(s.general.isShown());
                EXPECT_EQ(s.logic.currentItem(), 1);
                // The form was never closed in this case, so the checks on closing and opening
                // again do not apply.
                continue;
            }
            EXPECT_FALSE(s.general.isShown());
            EXPECT_EQ(s.logic.currentItem(), MainWindowLogic::NO_ITEM);
            // With the form gone nothing is on screen, and the information panel takes its place.
            EXPECT_TRUE(s.view.panelShown);
            // Opened again, the form reads its values afresh.
            const int loads = s.general.loads;
            s.logic.openItem(1);
            EXPECT_EQ(s.general.loads, loads + 1);
            EXPECT_TRUE(s.general.isShown());
        }
    }
}

TEST(OpenLocation, ATableCellOrAFormFieldThroughTheItemSwitch)
{
    using checks::Location;
    struct Case
    {
        const char* name;
        std::function<void(Shell&)> before;
        Location where;
        bool shown;
        QStringList journal;  // what the windows were asked, in order
        QString message;      // the one message shown, if any
    };
    // Looked up by table name, so the test does not depend on the number given to Tab7.
    const int tab7 = store::catalogue::byTableName(QStringLiteral("Tab7"))->itemCode;
    // The rows cover the three outcomes of openLocation: the place is shown, the user cancels the
    // change of item and no message follows, or the place cannot be shown and one message says
    // why. Locations that cannot exist, such as row 900 or Tab99, must be refused before any
    // window is asked, hence their empty journals. A missing form field is found out later, when
    // the form is already loaded and shown.
    const Case cases[] = {
        {"a cell of a closed table", [](Shell&) {}, Location::inTable(QStringLiteral("Tab7"), {{11, 23}}), true,
         {QStringLiteral("table.load Tab7"), QStringLiteral("table.show"), QStringLiteral("table.showCell 11 23")}, {}},
        {"the open table, changed: saved first",
         [](Shell& s) {
             // Node 8 opens Tab1, a different table from the one in the location, so it has to be
             // saved and closed before Tab7 can load.
             s.logic.treeActivated(8);
             // Drops the entries from the preparation, so the expected list holds only what
             // openLocation causes.
             s.journal.clear();
             s.table.modified = true;
             s.prompter.queueAnswer(Answer::Yes);
         },
         Location::inTable(QStringLiteral("Tab7"), {{12, 24}}), true,
         {QStringLiteral("table.save"), QStringLiteral("table.close"), QStringLiteral("table.load Tab7"),
          QStringLiteral("table.show"), QStringLiteral("table.showCell 12 24")},
         {}},
        {"the open table, changed: cancelled",
         [](Shell& s) {
             s.logic.treeActivated(8);
             s.journal.clear();
             s.table.modified = true;
             s.prompter.queueAnswer(Answer::Cancel);
         },
         Location::inTable(QStringLiteral("Tab7"), {{12, 24}}), false, {}, {}},
        {"the same table already open",
         [tab7](Shell& s) {
             // With the wanted table already open, going to a cell must not load it again, which
             // leaves showCell as the only entry.
             s.logic.openItem(tab7);
             s.journal.clear();
         },
         Location::inTable(QStringLiteral("Tab7"), {{40, 3}}), true, {QStringLiteral("table.showCell 40 3")}, {}},
        {"a table whose file is gone", [](Shell&) {}, Location::inTable(QStringLiteral("Tab9"), {{12, 3}}), false, {},
         app::texts::tableFileMissing(QStringLiteral("Tab9"), QString())},
        {"a row beyond the table", [](Shell&) {}, Location::inTable(QStringLiteral("Tab7"), {{900, 3}}), false, {},
         app::texts::cellOutsideTable(QStringLiteral("Tab7"), 900, 3)},
        {"a table the program does not know", [](Shell&) {}, Location::inTable(QStringLiteral("Tab99"), {{1, 1}}),
         false, {}, app::texts::tableNotFound(QStringLiteral("Tab99"))},
        {"a field of a form", [](Shell&) {}, Location::inForm(31, QStringLiteral("x1DecretoLegge")), true,
         {QStringLiteral("si1a.load"), QStringLiteral("si1a.show"), QStringLiteral("si1a.showField x1DecretoLegge")},
         {}},
        {"a field no form holds", [](Shell& s) { s.general.fieldFound = false; },
         Location::inForm(1, QStringLiteral("IGOP")), false,
         {QStringLiteral("general.load"), QStringLiteral("general.show"), QStringLiteral("general.showField IGOP")},
         app::texts::fieldNotInForm(QStringLiteral("IGOP"), store::catalogue::byItemCode(1)->treeCaption)},
        {"a value no window edits", [](Shell&) {}, Location::inForm(0, QStringLiteral("xDomanda30_31")), false, {},
         app::texts::locationWithoutForm(QStringLiteral("xDomanda30_31"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shell s;
        // The files only have to exist, since the fake table window reads nothing from them. Tab9
        // gets none, which is what its row relies on.
        s.folder.writeFile(QStringLiteral("Tab1.vts"), "{}");
        s.folder.writeFile(QStringLiteral("Tab7.vts"), "{}");
        // Runs after the files are written, because some rows open a table here.
        c.before(s);
        EXPECT_EQ(s.logic.openLocation(c.where), c.shown);
        QStringList asked = s.journal;
        // Whether the checks information appears depends on the table and not on the way it was
        // opened, so it is left out of the comparison.
        asked.removeAll(QStringLiteral("table.checksInfo"));
        EXPECT_EQ(asked, c.journal);
        QStringList messages;
        for (const auto& shown : s.prompter.shown()) {
            // Save questions are passed over here; the rows that cause one show its effect in the
            // journal.
            if (shown.kind == Kind::Message)
                messages << shown.text;
        }
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        } else if (c.where.table == u"Tab9") {
            // The message names the file where it was looked for.
            ASSERT_EQ(messages.size(), 1);
            // The expected text was built with an empty path, so only the part before the first
            // line break can be compared.
            EXPECT_TRUE(messages[0].startsWith(c.message.left(c.message.indexOf(QLatin1Char('\r')))));
        } else {
            EXPECT_EQ(messages, QStringList{c.message});
        }
    }
}
