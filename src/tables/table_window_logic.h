#pragma once

#include <QString>
#include <functional>

#include "base/program_folder.h"
#include "base/prompter.h"
#include "grid/workbook.h"
#include "store/catalogue.h"
#include "store/survey_state.h"
#include "tables/cell_block.h"
#include "tables/cell_prompter.h"
#include "tables/checks_info.h"
#include "tables/closing_checks.h"
#include "tables/edit_history.h"
#include "tables/entry_rules.h"
#include "tables/import_plan.h"

namespace tables {

class TextWindow;
struct NoteArea;

/// The table window (`TFormTab`) without its widgets: the one table open, its workbook
/// (the visible grid) and a second, hidden workbook for reads in the background; loading
/// with the table's layout, saving with the copies in "BackupTab" and "BackupTabCurr",
/// the close paths and their save question, the entry rules on the grid's events, the
/// notes, printing parameters, the spreadsheet export, spacing and zoom.
///
/// The save button's state is the table's only modified flag: every edit enables it,
/// saving disables it. Messages and questions go through the Prompter; the widgets and
/// the main window are reached through Hooks.
class TableWindowLogic
{
public:
    struct Hooks
    {
        /// The grid stores the value being typed, if any (its end-of-edit rules run).
        std::function<void()> commitCellEdit;
        /// The grid drops the value being typed, if any.
        std::function<void()> cancelCellEdit;
        /// The table has closed: the main window has no current item and shows its
        /// information panel.
        std::function<void()> closed;
        /// The main window's OpenItem, for the follow-up questions that offer another table.
        std::function<void(int itemCode)> openItem;
        /// Shows a help file of the program folder at a topic (0: its contents).
        std::function<void(const QString &helpFile, int context)> showHelp;
        /// The modal window "Informazioni sui controlli del sistema".
        std::function<void(const ChecksInfo &info)> showChecksInfo;
        /// The buttons' states or the spacing and zoom choices changed.
        std::function<void()> stateChanged;
        /// Lets pending screen events run while another workbook is read.
        std::function<void()> keepResponsive;
    };

    enum class Origin { Window, MainWindow };

    static constexpr int SPACING_SIZES[] = {8, 10, 12};
    static constexpr int ZOOM_PERCENTS[] = {80, 100, 120};

    /// All references must outlive the logic.
    TableWindowLogic(base::Prompter &prompter, store::SurveyState &state, const base::ProgramFolder &folder,
                     TextWindow &textWindow);

    Hooks &hooks() { return m_hooks; }

    /// The visible grid's workbook (`SheetVts`) and the hidden one (`SheetVts2`).
    grid::Workbook &sheet() { return m_sheet; }
    const grid::Workbook &sheet() const { return m_sheet; }
    grid::Workbook &background() { return m_background; }

    // ---- The open table --------------------------------------------------------------

    /// Hands the table over (file, tag, layout, opening cell, account flag); nothing is
    /// read yet.
    void setTable(const store::TableDef &table);
    /// A table is open from setTable() until it closes.
    bool isTableOpen() const { return !m_tag.isEmpty(); }
    /// The open table's tag ("Tab1", "Tab 18", ...); empty when none is open.
    const QString &tag() const { return m_tag; }
    const store::TableDef &table() const { return m_table; }
    /// The program folder the table is read from and saved into.
    const base::ProgramFolder &folder() const { return m_folder; }
    /// Reads the workbook and applies the layout: extent, frozen panes, protection, the
    /// heading cell ("Cod.Ente: " + code + " - " + ENTE for account tables, ENTE for the
    /// others), spacing, zoom 100% and the opening cell. On failure shows why and returns
    /// false.
    bool load();
    /// Shows an earlier version of the open table (the bytes of its file) as an unsaved
    /// change: the user then saves it, or not. False, with a message, when the bytes are
    /// not a readable table.
    bool loadEarlierVersion(const QByteArray &bytes);

    // ---- Buttons ---------------------------------------------------------------------

    bool saveEnabled() const { return m_saveEnabled; }
    bool printEnabled() const { return m_printEnabled; }
    /// "Aiuto alla compilazione" and "Grafici" are shown for account tables only.
    bool accountButtonsVisible() const { return m_table.accountTable; }
    /// The "  PASSAGGI DA " panel is shown for Tab4 only.
    bool passagesPanelVisible() const;
    /// The window is shown: printing is allowed again.
    void shown();

    /// Any edit: the save button lights up, the print button goes off.
    void markChanged();

    /// "Salva": the carries of the table, the table written atomically, then its copies in
    /// "BackupTab" and "BackupTabCurr". On failure shows one message and keeps the save
    /// button enabled (the edits are still unsaved). From the window's own button, a saved
    /// Table 2 is then compared with Table 14. Returns whether the table was saved.
    bool save(Origin origin = Origin::Window);
    /// "Chiudi tabella": the carries (when nothing is unsaved) and the closing questions,
    /// then the save question when there are changes. Returns whether the table closed.
    /// From the window's own button, a closed Table 15 may offer its contract table.
    bool close(Origin origin = Origin::Window);
    /// The changes are dropped: the save button goes off and the grid shows the stored
    /// table again.
    void discard();
    void cancelCellEdit();

    // ---- Grid events (the active cell of sheet()) -----------------------------------

    /// OnStartEdit: returns true when the edit is refused (Cancel). A cell of a notes area
    /// opens the text window instead of an edit; `typed`, the key that started the edit,
    /// is then typed into the text window.
    bool startEdit(const QString &typed = {});
    /// OnEndEdit with the typed text; see EntryRules::endEdit().
    EndEditResult endEdit(QString &entry);
    /// OnEndEdit for a grid that leaves the storing to the logic: the rules run, the value
    /// they leave is stored in the active cell and the change becomes one step of the undo
    /// history. The result always cancels the grid's own storing.
    EndEditResult endEditAndStore(QString &entry);
    /// OnClick: the notes areas and the cursor guards.
    void clicked();
    /// The calculator's result for the active cell: written when the cell is not locked,
    /// is empty or holds a number, and the table's entry rules accept the value.
    bool pasteNumber(double value);
    /// The cell becomes the active cell, selected, and the views bring it into sight.
    /// Returns false when no table is open or the cell lies outside the table.
    bool showCell(int row, int col);
    /// The caption of the "  PASSAGGI DA " panel for the active cell of Tab4.
    QString passagesCaption() const;

    /// Types `text` into (row, col) as a user would: a locked cell or a cell outside the
    /// table refuses, then the start and end rules apply and the grid stores what they
    /// leave. A cell of a notes area takes the text as that cell's part of the note (at
    /// most 250 characters). Returns false when the entry was refused (the message has
    /// been shown).
    bool typeEntry(int row, int col, const QString &text);
    /// Types the changes of an import plan made for the open table, in their order, each
    /// through the entry rules as typeEntry() does, and makes them all one undo step. A
    /// change the rules refuse leaves its cell as it was. Returns how many were typed
    /// without a refusal; nothing is typed when the plan is for another table.
    int applyImport(const ImportPlan &plan);

    // ---- Blocks of cells and the undo history ----------------------------------------

    /// Types a block of texts into the table from (row, col) on, as a paste does: each
    /// text goes through the same rules as typeEntry() (numbers in the forms spreadsheets
    /// copy are typed as numbers first, see typedFromPasted()), but the rules' messages
    /// are collected into the result instead of being shown, and a refused cell keeps what
    /// it had. An empty text empties a cell open for input; a locked cell is left alone
    /// without a refusal when the block has nothing for it or the value it already shows.
    /// The part of the block beyond the table's last row and column is cut off. Everything
    /// the block changed is one undo step; the table is marked changed when anything
    /// changed. The pasted area is selected afterwards.
    BlockResult applyBlock(int row, int col, const TextBlock &block);
    /// Delete on a selection: empties the cells of `cells` that are open for input, as one
    /// undo step; cells whose rules refuse the edit are listed.
    BlockResult clearBlock(const CellBlock &cells);
    /// Runs a change of the program's own (an import, a chosen code) on the visible grid
    /// and makes what it changed one undo step; returns whether anything changed. The
    /// table is not marked changed here.
    bool recordChange(const std::function<void()> &change);
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    /// Writes back what the cells of the last step held before it and selects them. The
    /// table counts as changed unless this brings it back to its saved state.
    bool undo();
    /// Writes again what the last undone step wrote.
    bool redo();

    // ---- Toolbar ---------------------------------------------------------------------

    /// 0, 1, 2: "Spaziatura 1" to "Spaziatura 3" (default font size 8, 10, 12).
    int spacingIndex() const { return m_spacingIndex; }
    void setSpacingIndex(int index);
    /// 0, 1, 2: "Zoom 80%", "Zoom 100%", "Zoom 120%".
    int zoomIndex() const { return m_zoomIndex; }
    void setZoomIndex(int index);

    /// The print settings of the table: landscape, centred (horizontally; vertically too
    /// for account tables), margins of half an inch, no headings or grid lines, the whole
    /// table as print area, fitted to one page across and 1 (account tables) or 15 pages
    /// down. The active cell stays where it was.
    void preparePrint();
    int printPagesDown() const { return m_table.accountTable ? 1 : 15; }

    /// "Salva in formato Excel": writes the workbook to `path` in `fileType`
    /// (grid::FILE_TYPE_XLSX or FILE_TYPE_VTS). A failure is shown; returns whether it
    /// was written.
    bool exportTo(const QString &path, int fileType);
    /// "Aiuto alla compilazione": "NORMATIVA.hlp" at the table's topic.
    void help();
    /// "Grafici".
    void charts();
    /// "Controlli del sistema"; nothing for a table without information.
    void showSystemChecksInfo();

private:
    /// Reads the table's file into the visible grid; throws base::Error.
    void readStored();
    void applyLayout();
    /// Reloads the stored table after its changes were dropped; a failure leaves the grid
    /// as it is.
    void reloadAfterDiscard();
    /// Carries, table, copies; shows the save failure message and returns false on error.
    bool writeTable();
    bool closeWindow(Origin origin);
    void editNote(const NoteArea &area, const QString &typed = {});
    void storeContractNote(const QString &key, const QString &text);
    void setSpacing(int size);
    void notify();
    enum class Typed { Stored, Unchanged, Refused };
    /// One cell typed as typeEntry() types it; with `keepOnRefusal` a rule that empties a
    /// refused entry leaves the cell as it was instead.
    Typed typeInto(int row, int col, const QString &text, bool keepOnRefusal);
    /// Records the change since `before` as one step; returns whether anything changed.
    bool recordSince(const CellSnapshot &before);
    /// After an undo or a redo: the step's cells selected, the changed state updated.
    void afterHistoryMove(const EditStep &step);

    base::Prompter &m_prompter;
    /// The rules' messages go through it: shown as usual, or collected for a block.
    CellPrompter m_cellPrompter;
    /// The messages of the cell being typed while a block is typed.
    QStringList m_cellMessages;
    store::SurveyState &m_state;
    const base::ProgramFolder &m_folder;
    TextWindow &m_textWindow;
    grid::Workbook m_sheet;
    grid::Workbook m_background;
    EntryRules m_rules;
    ClosingChecks m_checks;
    EditHistory m_history;
    Hooks m_hooks;

    store::TableDef m_table;
    QString m_tag;
    bool m_loaded = false;
    QString m_fontName;
    bool m_saveEnabled = false;
    bool m_printEnabled = true;
    int m_spacingIndex = 1;
    int m_zoomIndex = 1;
};

} // namespace tables
