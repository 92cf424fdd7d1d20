/*
 * Decides what the work area shows and what must be settled before that changes. Tree clicks and
 * finding locations go through openItem(), which asks about unsaved changes, loads the new window
 * and moves the tree highlight; callers read the outcome from m_currentItem, the state that ties
 * the methods together. The checks, the transmission, the backup and the restore first close what
 * stands in their way and then call their hooks. The exit settles the current item before the
 * settings are written, unless the run is ending without a login.
 */
#include "app/main_window_logic.h"

#include <utility>

#include <QFileInfo>

#include "app/engines.h"
#include "app/item_window.h"
#include "app/shell_texts.h"
#include "app/shell_view.h"
#include "app/table_item_window.h"
#include "base/error.h"
#include "store/catalogue.h"
#include "store/entity_settings.h"

namespace app {

namespace {

using Answer = base::Prompter::Answer;
using Icon = base::Prompter::Icon;

QString exitWithoutSettingsQuestion()
{
    return QStringLiteral("Le impostazioni dell'ente (Ente.ini) non sono state salvate.\r\rChiudere comunque "
                          "il programma?");
}

} // namespace

MainWindowLogic::MainWindowLogic(base::Prompter& prompter, store::SurveyState& state,
                                 const base::ProgramFolder& folder, ShellView& view, TableItemWindow& tableWindow,
                                 std::map<int, ItemWindow*> forms, Hooks hooks)
    : m_prompter(prompter)
    , m_state(state)
    , m_folder(folder)
    , m_view(view)
    , m_tableWindow(tableWindow)
    , m_forms(std::move(forms))
    , m_hooks(std::move(hooks))
{
}

// Null comes back for a form item that has no window in the map, so callers test the result. An
// unknown code yields the table window, not null.
ItemWindow* MainWindowLogic::windowFor(int itemCode) const
{
    const store::TableDef* def = store::catalogue::byItemCode(itemCode);
    if (def && def->isForm()) {
        const auto it = m_forms.find(itemCode);
        return it == m_forms.end() ? nullptr : it->second;
    }
    // Every other code, the refused tables included, belongs to the table window.
    return &m_tableWindow;
}

// Passing null hides every item window.
void MainWindowLogic::hideItemWindowsExcept(const ItemWindow* keep)
{
    if (keep != &m_tableWindow)
        m_tableWindow.hide();
    for (const auto& [code, window] : m_forms) {
        if (window && window != keep)
            window->hide();
    }
}

bool MainWindowLogic::anyItemShown() const
{
    if (m_tableWindow.isShown())
        return true;
    for (const auto& [code, window] : m_forms) {
        if (window && window->isShown())
            return true;
    }
    return false;
}

int MainWindowLogic::askSaveCurrentItem(int itemCode)
{
    if (itemCode == NO_ITEM)
        return 0;
    ItemWindow* window = windowFor(itemCode);
    if (!window || !window->isModified())
        return 0;
    const Answer answer = m_prompter.ask(texts::saveQuestionCaption(), texts::saveQuestion(itemCode), Icon::Question,
                                         {Answer::Yes, Answer::No, Answer::Cancel}, Answer::Yes);
    switch (answer) {
    case Answer::Yes:
        // A save that did not succeed keeps the item shown: leaving would lose the changes.
        return window->save() ? 0 : -1;
    case Answer::No:
        // An edit still open in a cell is cancelled before the changes are dropped, so that it
        // does not outlive them.
        if (window == &m_tableWindow)
            m_tableWindow.cancelCellEdit();
        window->discard();
        return 0;
    // Any answer other than Yes or No counts as Cancel and keeps the item shown.
    default:
        return -1;
    }
}

void MainWindowLogic::openItem(int itemCode)
{
    showItem(itemCode);
    followCurrentItem();
}

// Goes by m_currentItem, not by the code that was asked for: when the switch was stopped, the
// highlight returns to the item still shown. With no current item the selection is left alone.
void MainWindowLogic::followCurrentItem()
{
    if (m_currentItem == NO_ITEM)
        return;
    if (const store::TableDef* def = store::catalogue::byItemCode(m_currentItem))
        m_view.selectTreeNode(def->treeNode);
}

void MainWindowLogic::showItem(int itemCode)
{
    // Leaving here also protects unsaved changes, since opening the item again would reload its
    // window.
    if (itemCode == m_currentItem)
        return;
    const store::TableDef* def = store::catalogue::byItemCode(itemCode);
    if (!def)
        return;
    if (m_currentItem != NO_ITEM && askSaveCurrentItem(m_currentItem) != 0)
        return;
    // The open table must be closed with its own button; the current item stays what is shown.
    if (m_tableWindow.isTableOpen()) {
        m_prompter.message(texts::closeOpenTableFirst());
        return;
    }

    // The switch is decided from here on. The exits above leave the previous item current; a
    // failure below has to reset m_currentItem itself.
    m_currentItem = itemCode;
    m_tableWindow.discard();
    m_tableWindow.hideOptionalButtons();

    if (!def->refusal.isEmpty()) {
        m_prompter.message(def->refusal);
        // The item stays current (a second double click does nothing), but nothing is shown
        // for it: the work area must not keep showing a window whose changes were just settled.
        hideItemWindowsExcept(nullptr);
        m_view.showInformationPanel();
        return;
    }

    ItemWindow* window = windowFor(itemCode);
    if (!window) {
        m_currentItem = NO_ITEM;
        return;
    }
    {
        // The block ends this busy cursor before showSystemChecksInfo() runs; a second one covers
        // the loading.
        base::BusyCursor busy(m_prompter);
        if (def->isTable())
            m_tableWindow.loadTable(*def);
        m_view.hideInformationPanel();
        hideItemWindowsExcept(window);
    }

    bool loaded = false;
    if (def->isTable()) {
        if (def->checkNotes)
            m_tableWindow.showSystemChecksInfo();
        base::BusyCursor busy(m_prompter);
        m_tableWindow.setTitle(def->treeCaption);
        m_tableWindow.discard();
        // Shown only once read: a table that cannot be read must not appear with the grid
        // of the one shown before it behind its message.
        m_tableWindow.hide();
        loaded = m_tableWindow.load();
        if (loaded)
            m_tableWindow.show();
    } else {
        // The form is loaded while still hidden, so it does not appear with the values of its
        // previous opening.
        base::BusyCursor busy(m_prompter);
        loaded = window->load();
        if (loaded)
            window->show();
    }
    // Without the reset to NO_ITEM, the test at the top would take the item for already shown and
    // ignore the next attempt to open it.
    if (!loaded) {
        window->hide();
        m_currentItem = NO_ITEM;
        m_view.showInformationPanel();
    }
}

bool MainWindowLogic::openLocation(const checks::Location& where)
{
    using Kind = checks::Location::Kind;
    if (where.kind == Kind::None)
        return false;
    if (where.kind == Kind::Form) {
        // A formItem of 0 means that the location names no form; it ends in the same message as a
        // form without a window.
        const store::TableDef* def = where.formItem ? store::catalogue::byItemCode(where.formItem) : nullptr;
        ItemWindow* window = def && def->isForm() ? windowFor(where.formItem) : nullptr;
        if (!window) {
            m_prompter.message(texts::locationWithoutForm(where.field), Icon::Information);
            return false;
        }
        if (m_currentItem != where.formItem) {
            // showItem() stops with a message when a table is open, so the table is closed here
            // first. That also clears m_currentItem, and the user is not asked about the same
            // changes twice.
            if (m_tableWindow.isTableOpen() && !closeOpenTableForCommand())
                return false;
            openItem(where.formItem);
            // openItem() returns nothing; whether the switch took place shows in m_currentItem.
            if (m_currentItem != where.formItem)
                return false;
        }
        if (where.field.isEmpty() || window->showField(where.field))
            return true;
        m_prompter.message(texts::fieldNotInForm(where.field, def->treeCaption), Icon::Information);
        return false;
    }

    const store::TableDef* def = store::catalogue::byTableName(where.table);
    if (!def || !def->isTable()) {
        m_prompter.message(texts::tableNotFound(where.table), Icon::Information);
        return false;
    }
    // Tested before anything is closed, so a location whose file is gone leaves the item shown
    // untouched.
    if (!QFileInfo::exists(m_folder.path(def->fileName))) {
        m_prompter.message(texts::tableFileMissing(where.table, m_folder.path(def->fileName)), Icon::Information);
        return false;
    }
    const checks::CellRef* cell = where.firstCell();
    // Rows and columns count from 1 and the limits are inclusive: with lastRow 20, rows 1 to 20
    // pass while 0 and 21 are refused.
    if (cell && (cell->row < 1 || cell->col < 1 || cell->row > def->lastRow || cell->col > def->lastCol)) {
        m_prompter.message(texts::cellOutsideTable(where.table, cell->row, cell->col), Icon::Information);
        return false;
    }
    // Both tests are needed, because a refused table becomes the current item without ever being
    // open.
    if (m_currentItem != def->itemCode || !m_tableWindow.isTableOpen()) {
        if (m_tableWindow.isTableOpen() && !closeOpenTableForCommand())
            return false;
        openItem(def->itemCode);
        if (m_currentItem != def->itemCode || !m_tableWindow.isTableOpen())
            return false;
    }
    if (!cell)
        return true;
    if (m_tableWindow.showCell(cell->row, cell->col))
        return true;
    m_prompter.message(texts::cellOutsideTable(where.table, cell->row, cell->col), Icon::Information);
    return false;
}

void MainWindowLogic::treeActivated(std::optional<int> nodeIndex)
{
    if (!nodeIndex) {
        m_prompter.message(texts::selectATable(), Icon::Information);
        return;
    }
    // An index out of range and a folder node are ignored without a message.
    const auto& nodes = store::catalogue::treeNodes();
    if (*nodeIndex < 0 || *nodeIndex >= static_cast<int>(nodes.size()))
        return;
    if (nodes[static_cast<std::size_t>(*nodeIndex)].folder)
        return;
    // Recorded before the refusal below and before openItem(), so it can name a node whose item
    // was never shown.
    m_selectedTreeIndex = *nodeIndex;
    const int itemCode = store::catalogue::itemCodeForNode(*nodeIndex);
    if (store::catalogue::isReportTable(itemCode) &&
        !store::catalogue::reportTablesAllowed(m_state.text(QStringLiteral("TIPOENTE")))) {
        m_prompter.message(store::catalogue::reportTablesRefusal());
        // The click has already moved the selection; this puts it back on the item still shown.
        followCurrentItem();
        return;
    }
    openItem(itemCode);
}

void MainWindowLogic::treeSelectionChanged()
{
    if (!anyItemShown())
        m_view.showInformationPanel();
}

// Just updates the state and the panel: nothing is asked, saved or hidden here.
void MainWindowLogic::itemClosed()
{
    m_currentItem = NO_ITEM;
    m_view.showInformationPanel();
}

bool MainWindowLogic::calculatorPaste()
{
    // The calculator runs whatever is shown; its result is dropped unless a table is current and
    // open.
    const std::optional<double> value = m_view.runCalculator();
    if (!value)
        return false;
    const store::TableDef* def = store::catalogue::byItemCode(m_currentItem);
    if (!def || !def->isTable() || !m_tableWindow.isTableOpen())
        return false;
    return m_tableWindow.pasteNumber(*value);
}

// Unlike askSaveCurrentItem(), this looks at the table window alone and also closes it. With no
// table open it succeeds at once, so a form on screen stays there with its changes.
bool MainWindowLogic::closeOpenTableForCommand()
{
    if (!m_tableWindow.isTableOpen())
        return true;
    if (m_tableWindow.isModified()) {
        const Answer answer =
            m_prompter.ask(texts::saveQuestionCaption(), texts::saveQuestion(m_currentItem), Icon::Question,
                           {Answer::Yes, Answer::No, Answer::Cancel}, Answer::Yes);
        if (answer == Answer::Yes) {
            if (!m_tableWindow.save())
                return false;
        } else if (answer == Answer::No) {
            m_tableWindow.cancelCellEdit();
        } else {
            return false;
        }
    }
    // Clears the modified state after either answer, so that close() finds nothing left to settle.
    m_tableWindow.discard();
    if (!m_tableWindow.close())
        return false;
    // Reached only when the table has really closed; otherwise the item stays current. Clearing it
    // lets the same table be opened again.
    m_currentItem = NO_ITEM;
    return true;
}

bool MainWindowLogic::closeShownItemForArchive()
{
    if (m_tableWindow.isTableOpen())
        return closeOpenTableForCommand();
    if (m_currentItem != NO_ITEM && askSaveCurrentItem(m_currentItem) != 0)
        return false;
    // A form shows what it loaded until it loads again: closed now, it reads the restored
    // files when it is next opened, and no later "Salva" writes its old values back.
    hideItemWindowsExcept(nullptr);
    if (m_currentItem != NO_ITEM) {
        m_currentItem = NO_ITEM;
        m_view.showInformationPanel();
    }
    return true;
}

void MainWindowLogic::backupCommand()
{
    // The hook is tested first, so that no item is closed for a command that cannot run.
    if (m_hooks.backupArchive && closeShownItemForArchive())
        m_hooks.backupArchive();
}

void MainWindowLogic::restoreCommand()
{
    if (m_hooks.restoreArchive && closeShownItemForArchive())
        m_hooks.restoreArchive();
}

void MainWindowLogic::checksCommand()
{
    if (!checksAvailable())
        return;
    if (!closeOpenTableForCommand())
        return;
    m_hooks.runChecks();
}

void MainWindowLogic::preflightCommand()
{
    if (!preflightAvailable())
        return;
    if (!closeOpenTableForCommand())
        return;
    m_hooks.runPreflight();
}

void MainWindowLogic::transmissionCommand()
{
    if (!transmissionAvailable())
        return;
    // Unsaved changes in item 1 stop the command with a message; no save question is asked and
    // nothing is closed.
    if (m_currentItem == 1) {
        const ItemWindow* general = windowFor(1);
        if (general && general->isModified()) {
            m_prompter.message(texts::closeCurrentFormFirst());
            return;
        }
    }
    if (!closeOpenTableForCommand())
        return;
    // Held in a local until the method returns, so the check run and the transmission dialog both
    // work while it lives; dropping it earlier would end the sharing between them.
    const std::shared_ptr<void> heldWorkbooks = m_hooks.holdWorkbooks ? m_hooks.holdWorkbooks() : nullptr;
    // Taken after the open table was closed. If that left -1 and the user opens item 30 from the
    // findings, the values differ and the transmission is not started.
    const int shown = m_currentItem;
    const bool findings = m_hooks.runChecks();
    // A finding opened from the list: the user went to correct it.
    if (m_currentItem != shown)
        return;
    // blockingErrors() is consulted only when the run listed findings; without any, false is
    // passed.
    if (proceedToTransmission(m_prompter, findings, findings && m_hooks.blockingErrors()))
        m_hooks.openTransmission();
}

void MainWindowLogic::endWithoutLogin()
{
    // Nothing in this class sets the flag back, so each later closeRequested() returns true at
    // once.
    m_endingWithoutLogin = true;
    m_tableWindow.cancelCellEdit();
    m_tableWindow.discard();
    for (const auto& [code, window] : m_forms) {
        if (window)
            window->discard();
    }
}

bool MainWindowLogic::closeRequested(const QDate& today)
{
    if (m_endingWithoutLogin)
        return true;
    // The item comes first: Cancel or a failed save returns before the settings are written.
    if (m_currentItem != NO_ITEM && askSaveCurrentItem(m_currentItem) != 0)
        return false;
    try {
        store::SaveEntitySettings(m_state, m_folder, today);
    } catch (const base::Error& e) {
        m_prompter.message(e.userText(), Icon::Error);
        // The preselected answer is No, which keeps the program running; Yes ends it with the
        // settings unsaved.
        const Answer answer = m_prompter.ask(texts::saveQuestionCaption(), exitWithoutSettingsQuestion(),
                                             Icon::Warning, {Answer::Yes, Answer::No}, Answer::No);
        return answer == Answer::Yes;
    }
    return true;
}

} // namespace app
