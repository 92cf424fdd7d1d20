#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QDate>

#include "base/prompter.h"
#include "base/program_folder.h"
#include "checks/location.h"
#include "store/survey_state.h"

namespace app {

class ItemWindow;
class ShellView;
class TableItemWindow;

/// The main window without its widgets: which item the work area shows, the save
/// questions, the index tree's double click, the calculator paste, the check and
/// transmission commands and the exit. Every question goes through the Prompter, every
/// item window through ItemWindow, so each flow runs in tests with fake windows.
class MainWindowLogic
{
public:
    static constexpr int NO_ITEM = -1;

    /// Engines that come with their own parts of the program. A command whose hook is
    /// empty is not available (its menu entries and buttons are disabled).
    struct Hooks
    {
        /// The cross-table check run; lists and shows its findings. True when at least
        /// one finding was listed.
        std::function<bool()> runChecks;
        /// Whether the last check run found a blocking error.
        std::function<bool()> blockingErrors;
        /// "Verifica completa": the check run and the dry run of the transmission build,
        /// every obstacle listed in the findings window.
        std::function<void()> runPreflight;
        /// The modal transmission dialog "Creazione File Trasmissione".
        std::function<void()> openTransmission;
        /// While what it gives lives, the saved workbooks once read are kept: the check run
        /// and the transmission build of one "Crea File" read each workbook once.
        std::function<std::shared_ptr<void>()> holdWorkbooks;
        /// The modal recovery dialog "Recupero Tabella Corrotta".
        std::function<void()> openRecovery;
        std::function<void()> backupArchive;
        std::function<void()> restoreArchive;
        /// The modal web-update dialog "Aggiornamento via Internet".
        std::function<void()> openWebUpdate;
        /// A new mail to the support address (the mail client's own compose window).
        std::function<void()> writeToSupport;
    };

    /// `forms` maps the item codes of the information forms (1, 30, 31, 33) to their
    /// windows; a form without a window is never opened. All references must outlive
    /// the logic.
    MainWindowLogic(base::Prompter& prompter, store::SurveyState& state, const base::ProgramFolder& folder,
                    ShellView& view, TableItemWindow& tableWindow, std::map<int, ItemWindow*> forms,
                    Hooks hooks = {});

    /// The item shown in the work area (catalogue item code), NO_ITEM for none.
    int currentItem() const { return m_currentItem; }
    /// The index-tree node last double-clicked; -1 before the first.
    int selectedTreeIndex() const { return m_selectedTreeIndex; }
    const Hooks& hooks() const { return m_hooks; }
    Hooks& hooks() { return m_hooks; }

    /// The one way to show an item. Nothing happens for the item already current; the
    /// item shown is asked about its changes first; a table still open stops the opening
    /// with a message; refused items only show their message. Afterwards the tree
    /// highlights the node of the item on screen.
    void openItem(int itemCode);
    /// The save question for the item shown. Returns 0 to go on, -1 to stop (Cancel, or
    /// the save did not succeed).
    int askSaveCurrentItem(int itemCode);

    /// Opens the item a location points at and shows the place: the table with the cell
    /// selected and scrolled into sight, or the form on the page of the field, the field
    /// focused. The switch is openItem()'s, so the item shown is asked about its changes
    /// first (an open table is closed as before the checks). A location that no longer
    /// exists (a table without its file, a cell beyond the table, a field no form edits)
    /// opens nothing and says why. Returns whether the place is shown.
    bool openLocation(const checks::Location& where);

    /// Double click on a tree node, or the title-bar button; nothing when no node is
    /// selected.
    void treeActivated(std::optional<int> nodeIndex);
    /// The tree's selection changed: the information panel comes back when no item
    /// window is visible.
    void treeSelectionChanged();
    /// Called by an item window when it closes: no item is current and the information
    /// panel is shown.
    void itemClosed();
    /// Whether any item window is visible in the work area.
    bool anyItemShown() const;

    /// "Calcolatrice": the calculator's result goes into the open table's active cell
    /// under the table's rules. Returns whether a value was written.
    bool calculatorPaste();

    /// "Segnalazioni e Incongruenze": closes the open table (asking to save it) and runs
    /// the checks. Does nothing without the check hook.
    void checksCommand();
    /// "Creazione file trasmissione": closes the open table, runs the checks and opens
    /// the transmission dialog as their outcome allows.
    void transmissionCommand();
    /// "Salvataggio archivio" and "Ripristino archivio": the item shown, table or form, is
    /// closed first (asking to save it), then the backup or the restore runs.
    void backupCommand();
    void restoreCommand();
    bool checksAvailable() const { return static_cast<bool>(m_hooks.runChecks); }
    /// "Verifica completa": closes the open table (asking to save it) and runs the
    /// pre-flight. Does nothing without its hook.
    void preflightCommand();
    bool preflightAvailable() const { return static_cast<bool>(m_hooks.runPreflight); }
    bool transmissionAvailable() const
    {
        return m_hooks.runChecks && m_hooks.blockingErrors && m_hooks.openTransmission;
    }

    /// The exit: the save question for the item shown, then Ente.ini written. Returns
    /// false when the program must keep running (Cancel, a failed save, or a failed
    /// Ente.ini write that the user chose not to leave behind). After endWithoutLogin()
    /// it asks nothing, writes nothing and returns true.
    bool closeRequested(const QDate& today = QDate::currentDate());

    /// The run ends without a successful login: the changes of every item window are
    /// dropped unsaved, since nobody entitled to keep them has logged in, and the exit
    /// can no longer be refused or write the settings.
    void endWithoutLogin();
    bool endingWithoutLogin() const { return m_endingWithoutLogin; }

private:
    ItemWindow* windowFor(int itemCode) const;
    /// Closes the open table before the checks or the transmission; false to stop.
    bool closeOpenTableForCommand();
    /// Closes the item shown, table or form, before a backup or a restore; false to stop.
    bool closeShownItemForArchive();
    void hideItemWindowsExcept(const ItemWindow* keep);
    void showItem(int itemCode);
    /// The tree highlights the node of the item on screen, whatever was clicked last.
    void followCurrentItem();

    base::Prompter& m_prompter;
    store::SurveyState& m_state;
    const base::ProgramFolder& m_folder;
    ShellView& m_view;
    TableItemWindow& m_tableWindow;
    std::map<int, ItemWindow*> m_forms;
    Hooks m_hooks;
    int m_currentItem = NO_ITEM;
    int m_selectedTreeIndex = -1;
    bool m_endingWithoutLogin = false;
};

} // namespace app
