/*
 * Runs the life of the table window: a table is chosen with setTable(), read with load(), edited,
 * saved and closed, all on one shared grid, m_sheet. Typed entries, apart from notes, go through
 * m_rules before they reach a cell, and the checks and carries between tables go through m_checks.
 * Two flags, m_saveEnabled and m_printEnabled, tell the window what it may offer, and notify()
 * announces their changes. Saving writes the table and its backup copies from the same bytes, and
 * closing asks about unsaved edits first. The window itself is reached through hooks, each tested
 * before use because it may be unset.
 */
#include "tables/table_window_logic.h"

#include <QDir>
#include <algorithm>

#include "base/error.h"
#include "base/italian.h"
#include "base/safe_file.h"
#include "grid/vts_reader.h"
#include "grid/vts_writer.h"
#include "store/contract_info.h"
#include "store/entity_code.h"
#include "tables/note_areas.h"
#include "tables/table_cells.h"
#include "tables/table_texts.h"
#include "tables/text_box.h"

namespace tables {

namespace {

using Answer = base::Prompter::Answer;
using Icon = base::Prompter::Icon;

// TableRecovery::recover() reads from the first of these, so that name must match the one used
// there.
const char *const BACKUP_FOLDERS[] = {"BackupTab", "BackupTabCurr"};

QString helpFileName()
{
    return QStringLiteral("NORMATIVA.hlp");
}

} // namespace

// The entry rules speak through m_cellPrompter, whose callback collects each message as one line
// in m_cellMessages, where applyBlock() finds the reason for a refusal. The closing checks get the
// plain prompter and speak to the user directly.
TableWindowLogic::TableWindowLogic(base::Prompter &prompter, store::SurveyState &state,
                                   const base::ProgramFolder &folder, TextWindow &textWindow)
    : m_prompter(prompter)
    , m_cellPrompter(prompter,
                     [this](int, int, const QString &text, Icon) { m_cellMessages << oneLine(text); })
    , m_state(state)
    , m_folder(folder)
    , m_textWindow(textWindow)
    , m_rules(m_cellPrompter, state, folder)
    , m_checks(prompter, state, folder, m_background)
{
    m_checks.setKeepResponsive([this] {
        if (m_hooks.keepResponsive)
            m_hooks.keepResponsive();
    });
}

void TableWindowLogic::notify()
{
    if (m_hooks.stateChanged)
        m_hooks.stateChanged();
}

void TableWindowLogic::setTable(const store::TableDef &table)
{
    m_table = table;
    m_tag = table.tag;
    m_loaded = false;
    notify();
}

bool TableWindowLogic::passagesPanelVisible() const
{
    return m_tag == tags::tab4();
}

void TableWindowLogic::shown()
{
    m_printEnabled = true;
    notify();
}

// A changed table is offered for saving and not for printing; save() and an undo back to the saved
// state switch printing on again.
void TableWindowLogic::markChanged()
{
    m_saveEnabled = true;
    m_printEnabled = false;
    notify();
}

// ---- Loading --------------------------------------------------------------------------

void TableWindowLogic::readStored()
{
    m_sheet.ReadWorkbook(m_folder.path(m_table.fileName));
}

bool TableWindowLogic::load()
{
    if (!isTableOpen())
        return false;
    m_loaded = false;
    try {
        readStored();
    } catch (const base::Error &e) {
        // The table stays closed: only its recovery from the copy can make it usable.
        m_prompter.message(e.userText() + QStringLiteral("\n\n") + texts::damagedTableRemedy(), Icon::Error);
        m_tag.clear();
        notify();
        return false;
    }
    m_loaded = true;
    applyLayout();
    m_history.clear();
    m_saveEnabled = false;
    notify();
    return true;
}

bool TableWindowLogic::loadEarlierVersion(const QByteArray &bytes)
{
    if (!isTableOpen() || !m_loaded)
        return false;
    cancelCellEdit();
    try {
        // The version was saved from this window: it carries the layout already, and is
        // shown exactly as it was saved.
        m_sheet.setData(grid::parseVts(bytes, m_table.fileName));
    } catch (const base::Error &e) {
        m_prompter.message(e.userText(), Icon::Error);
        return false;
    }
    // The version replaces the whole grid: the steps before it no longer apply.
    m_history.clear(false);
    // The file still holds the table as last saved, so the version shown counts as an unsaved
    // change until it is written.
    markChanged();
    return true;
}

void TableWindowLogic::applyLayout()
{
    QString fontName;
    double fontSize = 0;
    m_sheet.GetDefaultCellFont(fontName, fontSize);
    m_fontName = fontName;
    m_sheet.SetDefaultCellFont(m_fontName, 10);
    // Must agree with the ZOOM_PERCENTS[1] set in the view below, or the window would show one
    // zoom and the grid another.
    m_zoomIndex = 1;
    m_sheet.modifyView([this](grid::SheetView &v) {
        v.ShowTabs = false;
        v.ShowEditBar = false;
        v.ShowColHeading = false;
        v.ShowRowHeading = false;
        v.FixedRow = m_table.frozenFirstRow;
        v.TopRow = m_table.frozenFirstRow;
        v.FixedRows = m_table.frozenRowCount;
        v.FixedCol = m_table.frozenFirstCol;
        v.LeftCol = m_table.frozenFirstCol;
        v.FixedCols = m_table.frozenColCount;
        v.ShowGridLines = false;
        v.AllowFormulas = false;
        v.AllowDesigner = false;
        v.AllowDelete = false;
        v.ViewScale = ZOOM_PERCENTS[1];
    });
    m_sheet.SetEnableProtection(true);
    m_sheet.SetMaxRow(m_table.lastRow);
    m_sheet.SetMaxCol(m_table.lastCol);

    // The heading goes to the active cell further down, so the cursor is put on the heading cell
    // first and moved to the opening cell last.
    m_sheet.MoveActiveCell(m_table.headingCell.row, m_table.headingCell.col);
    QString heading;
    // An account table shows the entity's code before its name: code 1234 and name X give
    // "Cod.Ente: 1234 - X". The others show the name alone and start with the next spacing.
    if (m_table.accountTable) {
        m_spacingIndex = 1;
        heading = QStringLiteral("Cod.Ente: ") + store::entityCode(m_state, m_prompter) +
                  QStringLiteral(" - ") + m_state.text(QStringLiteral("ENTE"));
    } else {
        m_spacingIndex = 2;
        heading = m_state.text(QStringLiteral("ENTE"));
    }
    setSpacing(SPACING_SIZES[m_spacingIndex]);
    // A label: kept exactly, even when it looks like a number.
    m_sheet.SetCellString(m_sheet.Row(), m_sheet.Col(), heading);

    m_sheet.MoveActiveCell(m_table.openingCell.row, m_table.openingCell.col);
    m_sheet.ScrollToActiveCell();
}

void TableWindowLogic::reloadAfterDiscard()
{
    if (!m_loaded || !isTableOpen())
        return;
    try {
        readStored();
        applyLayout();
        m_history.clear();
    } catch (const base::Error &) {
        // The grid keeps what it shows; the table is saved only on request.
    }
}

// ---- Saving ---------------------------------------------------------------------------

bool TableWindowLogic::writeTable()
{
    try {
        // The carries come first, so an error in them ends the save before the table's own file is
        // touched.
        m_checks.runClosingCarries(m_tag, m_sheet);
        // The table and its two copies come from the same bytes: a copy is never read back
        // from the file just written, which a failing disk may have left different.
        const QByteArray bytes = grid::serializeVts(m_sheet.data());
        base::writeFileAtomically(m_folder.path(m_table.fileName), bytes, base::FileAccess::Shared);
        // Both folders exist before either copy is written; mkpath() also succeeds for a folder
        // already there. A failure from here on returns false although the table's own file
        // already holds the new bytes.
        for (const char *folder : BACKUP_FOLDERS) {
            const QString name = QString::fromLatin1(folder);
            if (!QDir(m_folder.dir()).mkpath(name))
                throw base::Error(texts::backupFolderFailed(name));
        }
        for (const char *folder : BACKUP_FOLDERS)
            base::writeFileAtomically(
                m_folder.path(QString::fromLatin1(folder) + QLatin1Char('/') + m_table.fileName), bytes,
                base::FileAccess::Shared);
    } catch (const std::exception &) {
        m_prompter.message(texts::saveFailed(), Icon::Error);
        return false;
    }
    return true;
}

bool TableWindowLogic::save(Origin origin)
{
    if (!isTableOpen())
        return true;
    if (m_hooks.commitCellEdit)
        m_hooks.commitCellEdit();
    const bool saved = writeTable();
    if (saved) {
        m_saveEnabled = false;
        // Makes the present step the saved one, which afterHistoryMove() looks for to switch
        // saving off again after an undo or redo.
        m_history.markSaved();
    }
    m_printEnabled = true;
    notify();
    // Saved from its own window, Table 2 gives way to Table 14 when checkTab2AgainstTab14()
    // returns true. The edits have just been saved, so closeWindow() has no save question to ask,
    // and Origin::MainWindow makes it skip the offer of contract information before Table 14
    // opens.
    if (saved && m_tag == tags::tab2()) {
        try {
            // Saved from the main window's question the table is on its way out: the same
            // comparison is told, without the offer to show Table 14.
            if (origin == Origin::MainWindow)
                m_checks.noticeTab2AgainstTab14(m_sheet);
            else if (m_checks.checkTab2AgainstTab14(m_sheet) && closeWindow(Origin::MainWindow) &&
                     m_hooks.openItem)
                m_hooks.openItem(store::catalogue::byTableName(tags::tab14())->itemCode);
        } catch (const base::Error &e) {
            m_prompter.message(e.userText(), Icon::Error);
        }
    }
    return saved;
}

// ---- Closing --------------------------------------------------------------------------

bool TableWindowLogic::close(Origin origin)
{
    if (!isTableOpen())
        return true;
    // With unsaved edits, the carries run in writeTable() if the user answers Yes and do not run
    // after No. confirmClose() comes before the save question and is given the grid with its
    // edits.
    try {
        // With unsaved edits the carries wait for the save question: carrying totals that
        // are then dropped would leave SI2.ini and the reconciliation table out of step.
        if (!m_saveEnabled)
            m_checks.runClosingCarries(m_tag, m_sheet);
        if (!m_checks.confirmClose(m_tag, m_sheet))
            return false;
    } catch (const base::Error &e) {
        m_prompter.message(e.userText(), Icon::Error);
        return false;
    }
    return closeWindow(origin);
}

// False means the table is still open, after Cancel or a failed save; true means that the tag, the
// history and the loaded flag have been reset.
bool TableWindowLogic::closeWindow(Origin origin)
{
    if (m_saveEnabled) {
        const Answer answer = m_prompter.ask(texts::attentionCaption(), texts::saveQuestion(), Icon::Question,
                                             {Answer::Yes, Answer::No, Answer::Cancel}, Answer::Yes);
        if (answer == Answer::Yes) {
            if (m_hooks.commitCellEdit)
                m_hooks.commitCellEdit();
            // A save that failed keeps the table open with its edits.
            if (!writeTable())
                return false;
            m_saveEnabled = false;
        } else if (answer == Answer::No) {
            m_saveEnabled = false;
            cancelCellEdit();
        } else {
            return false;
        }
    }
    // Kept because m_tag is cleared before the offer of contract information, which still needs to
    // know which table was closed.
    const QString closedTag = m_tag;
    m_tag.clear();
    m_history.clear();
    if (m_loaded) {
        // The grid holds the stored table again.
        try {
            readStored();
        } catch (const base::Error &) {
        }
    }
    m_loaded = false;
    notify();
    if (m_hooks.closed)
        m_hooks.closed();
    // Only a close from the table window itself leads on to another table. The grid has been read
    // again by now, so after a successful read the offer rests on the stored values and not on
    // dropped edits. An item of 0 opens nothing.
    if (origin == Origin::Window) {
        const int offered = m_checks.offerContractInformation(closedTag, m_sheet);
        if (offered != 0 && m_hooks.openItem)
            m_hooks.openItem(offered);
    }
    return true;
}

// Unlike closeWindow() this asks nothing and leaves the table selected. The flag is remembered
// before it is cleared, so the file is read again only when there were changes.
void TableWindowLogic::discard()
{
    cancelCellEdit();
    const bool hadChanges = m_saveEnabled;
    m_saveEnabled = false;
    if (hadChanges)
        reloadAfterDiscard();
    notify();
}

void TableWindowLogic::cancelCellEdit()
{
    if (m_hooks.cancelCellEdit)
        m_hooks.cancelCellEdit();
}

// ---- Grid events ----------------------------------------------------------------------

bool TableWindowLogic::startEdit(const QString &typed)
{
    // True means that no edit begins in the cell: there is no table, a note was opened instead, or
    // a rule refused.
    if (!isTableOpen())
        return true;
    if (const std::optional<NoteArea> area = noteAreaAt(m_tag, m_sheet.Row(), m_sheet.Col())) {
        // Notes are typed in the text window, never in the cells themselves; the key that
        // opened it is the note's next character.
        editNote(*area, typed);
        return true;
    }
    markChanged();
    return m_rules.refuseStart(m_tag, m_sheet);
}

EndEditResult TableWindowLogic::endEdit(QString &entry)
{
    if (!isTableOpen())
        return {true, true};
    return m_rules.endEdit(m_tag, m_sheet, entry);
}

// Judges and stores in one go, as one undo step. The result always says cancel, because the entry
// is already in the cell or not wanted, and the caller must not store it again.
EndEditResult TableWindowLogic::endEditAndStore(QString &entry)
{
    if (!isTableOpen())
        return {true, true};
    const CellSnapshot before(m_sheet);
    const EndEditResult result = m_rules.endEdit(m_tag, m_sheet, entry);
    if (!result.cancel)
        m_sheet.UserSetCellEntry(m_sheet.Row(), m_sheet.Col(), entry);
    recordSince(before);
    return {true, result.refused};
}

void TableWindowLogic::clicked()
{
    if (!isTableOpen())
        return;
    const int r = m_sheet.Row();
    const int c = m_sheet.Col();
    if (const std::optional<NoteArea> area = noteAreaAt(m_tag, r, c)) {
        editNote(*area);
        return;
    }
    // A click on (10, 4) lies in rows 9 to 10 and columns 3 to 5 and moves to (11, 4); the column
    // is kept.
    if (m_tag == tags::tabRic() && tabRic::CURSOR_GUARD.contains(r, c)) {
        m_sheet.MoveActiveCell(tabRic::CURSOR_GUARD_TARGET_ROW, c);
        return;
    }
    const CellPos here{r, c};
    if (m_tag == tags::tab19() && (here == tab19::CONTRACT_CODE || here == tab19::CONTRACT_DESCRIPTION)) {
        m_prompter.message(texts::tab19ContractCodeByButton(), Icon::Information);
        const CellPos to = tab19::AFTER_CONTRACT_GUARD;
        m_sheet.SelectRange(to.row, to.col, to.row, to.col);
    }
}

// Lets the user edit a whole note in the text window and writes it back over its cells. The
// snapshot is taken after the window returns and covers the whole rewrite, so the note is one undo
// step. The table is marked as changed even if the text came back the same.
void TableWindowLogic::editNote(const NoteArea &area, const QString &typed)
{
    const TextBoxContent content{area.title, area.hint, area.limit, readNote(m_sheet, area), typed};
    const QString text = TextBox(content).accept(m_textWindow.editText(content));
    const CellSnapshot before(m_sheet);
    writeNote(m_sheet, area, text);
    recordSince(before);
    markChanged();
    m_sheet.MoveActiveCell(area.after.row, area.after.col);
    // The key gets the first cell alone: a note of 600 characters fills cells with 250, 250 and
    // 100, and only the first 250 are kept under the key, trimmed.
    if (!area.contractKey.isEmpty())
        storeContractNote(area.contractKey, m_sheet.CellText(area.cells.row1, area.cells.col1));
}

void TableWindowLogic::storeContractNote(const QString &key, const QString &text)
{
    try {
        // Loaded first so that the save writes the other contract values as the store has them;
        // setting the text before the load could let the load overwrite it.
        store::LoadContractInfo(m_state, m_folder);
        m_state.setText(key, text.trimmed());
        store::SaveContractInfo(m_state, m_folder);
    } catch (const base::Error &e) {
        m_prompter.message(e.userText(), Icon::Error);
    }
}

bool TableWindowLogic::showCell(int row, int col)
{
    if (!isTableOpen() || row < 1 || col < 1 || row > m_sheet.MaxRow() || col > m_sheet.MaxCol())
        return false;
    m_sheet.MoveActiveCell(row, col);
    m_sheet.ScrollToActiveCell();
    return true;
}

bool TableWindowLogic::pasteNumber(double value)
{
    if (!isTableOpen())
        return false;
    const int r = m_sheet.Row();
    const int c = m_sheet.Col();
    const int type = m_sheet.CellType(r, c);
    if (m_sheet.CellLocked(r, c) || (type != grid::CELL_TYPE_EMPTY && type != grid::CELL_TYPE_NUMBER))
        return false;
    // The value is checked as if it had been typed, so the calculator cannot bypass a rule.
    if (m_rules.refuseStart(m_tag, m_sheet))
        return false;
    QString entry = base::formatGeneralNumber(value);
    const CellSnapshot before(m_sheet);
    const EndEditResult result = m_rules.endEdit(m_tag, m_sheet, entry);
    if (result.refused)
        return false;
    // The number itself is stored, not the text made for the rules, so no digits are lost in the
    // formatting.
    if (!result.cancel)
        m_sheet.SetCellNumber(r, c, value);
    recordSince(before);
    m_saveEnabled = true;
    notify();
    return true;
}

QString TableWindowLogic::passagesCaption() const
{
    if (!passagesPanelVisible())
        return {};
    const int r = m_sheet.Row();
    // The cell at (12, 6) stands for a move from the category in row 12 to the one in row 6 + 8 =
    // 14; columns 1 and 2 of both rows supply the texts.
    const int entered = m_sheet.Col() + tab4::CATEGORY_OF_COLUMN_ROW_OFFSET;
    return QStringLiteral("  Usciti da: \"") + m_sheet.CellText(r, 1) + QStringLiteral(" (") +
           m_sheet.CellText(r, 2) + QStringLiteral(")\"") + QStringLiteral("   Entrati in: \"") +
           m_sheet.CellText(entered, 1) + QStringLiteral(" (") + m_sheet.CellText(entered, 2) +
           QStringLiteral(")\"");
}

bool TableWindowLogic::typeEntry(int row, int col, const QString &text)
{
    if (!isTableOpen())
        return false;
    const CellSnapshot before(m_sheet);
    const Typed typed = typeInto(row, col, text, false);
    recordSince(before);
    return typed != Typed::Refused;
}

// The one path by which typeEntry(), applyBlock() and applyImport() fill a cell. With
// keepOnRefusal a refused entry leaves the cell as it was, and the caller marks the table as
// changed; without it the table is marked here. Recording the undo step is the caller's part in
// both cases.
TableWindowLogic::Typed TableWindowLogic::typeInto(int row, int col, const QString &text, bool keepOnRefusal)
{
    if (row < 1 || col < 1 || row > m_sheet.MaxRow() || col > m_sheet.MaxCol()) {
        m_cellPrompter.message(
            QStringLiteral("La cella è fuori dalla tabella (ultima riga %1, ultima colonna %2).")
                .arg(m_sheet.MaxRow())
                .arg(m_sheet.MaxCol()),
            Icon::Warning, {});
        return Typed::Refused;
    }
    // The rules are given the sheet and no position, so the cell must be the active one before
    // they are asked.
    m_sheet.MoveActiveCell(row, col);
    if (const std::optional<NoteArea> area = noteAreaOfCell(m_tag, row, col)) {
        // Line breaks go first, so they do not count towards the limit. 250 characters fit; 251
        // are refused whole, not cut.
        const QString piece = TextBox::withoutLineBreaks(text);
        if (piece.size() > NOTE_CELL_CHARS) {
            m_cellPrompter.message(
                QStringLiteral("Il testo supera i %1 caratteri che la cella delle note può contenere.")
                    .arg(NOTE_CELL_CHARS),
                Icon::Warning, {});
            return Typed::Refused;
        }
        m_sheet.SetCellString(row, col, piece);
        if (!keepOnRefusal)
            markChanged();
        if (!area->contractKey.isEmpty() && row == area->cells.row1)
            storeContractNote(area->contractKey, piece);
        return Typed::Stored;
    }
    if (!m_sheet.CanUserEdit(row, col)) {
        m_cellPrompter.message(texts::lockedCell(), Icon::Warning, {});
        return Typed::Refused;
    }
    if (!keepOnRefusal)
        markChanged();
    if (m_rules.refuseStart(m_tag, m_sheet))
        return Typed::Refused;
    QString entry = text;
    const EndEditResult result = m_rules.endEdit(m_tag, m_sheet, entry);
    // A refusal need not come with cancel. In that case typeEntry() has the entry stored as the
    // rules left it and still reports a refusal, while a block or an import stops here.
    if (result.refused && keepOnRefusal)
        return Typed::Refused;
    if (!result.cancel)
        m_sheet.UserSetCellEntry(row, col, entry);
    return result.refused ? Typed::Refused : Typed::Stored;
}

// ---- Toolbar --------------------------------------------------------------------------

void TableWindowLogic::setSpacing(int size)
{
    m_sheet.SetDefaultCellFont(m_fontName, size);
    m_sheet.modifyView([](grid::SheetView &v) {
        v.ShowHScrollBar = true;
        v.ShowVScrollBar = true;
    });
}

void TableWindowLogic::setSpacingIndex(int index)
{
    m_spacingIndex = std::clamp(index, 0, 2);
    setSpacing(SPACING_SIZES[m_spacingIndex]);
    notify();
}

void TableWindowLogic::setZoomIndex(int index)
{
    m_zoomIndex = std::clamp(index, 0, 2);
    const int percent = ZOOM_PERCENTS[m_zoomIndex];
    m_sheet.modifyView([percent](grid::SheetView &v) { v.ViewScale = percent; });
    notify();
}

void TableWindowLogic::preparePrint()
{
    const bool account = m_table.accountTable;
    m_sheet.modifyPrint([account](grid::PrintSetup &p) {
        p.PrintColHeading = false;
        p.PrintRowHeading = false;
        p.PrintHCenter = true;
        p.PrintVCenter = account;
        p.PrintLeftMargin = 0.5;
        p.PrintRightMargin = 0.5;
        p.PrintBottomMargin = 0.5;
        p.PrintTopMargin = 0.5;
        p.PrintGridLines = false;
        p.PrintHeader.clear();
        p.PrintFooter.clear();
        p.PrintLandscape = true;
    });
    // The print area is set through the selection, so the active cell is noted first and selected
    // again at the end; a wider selection shrinks to that cell.
    const int r = m_sheet.Row();
    const int c = m_sheet.Col();
    m_sheet.SelectRange(1, 1, m_table.lastRow, m_table.lastCol);
    m_sheet.SelectionToPrintArea();
    // One page across; one page down for account tables, up to 15 for the others.
    m_sheet.SetPrintFit(100, true, 1, printPagesDown());
    m_sheet.SelectRange(r, c, r, c);
}

bool TableWindowLogic::exportTo(const QString &path, int fileType)
{
    try {
        m_sheet.WriteWorkbook(path, fileType);
    } catch (const base::Error &e) {
        m_prompter.message(e.userText(), Icon::Error);
        return false;
    }
    return true;
}

void TableWindowLogic::help()
{
    if (m_hooks.showHelp)
        m_hooks.showHelp(helpFileName(), store::catalogue::helpContext(m_table.fileName));
}

void TableWindowLogic::charts()
{
    static const QString noChart[] = {tags::tab4(), tags::tab5(), tags::tab14(), tags::tab15_1(),
                                      tags::tab15_2()};
    if (std::find(std::begin(noChart), std::end(noChart), m_tag) != std::end(noChart))
        m_prompter.message(texts::chartNotAvailable(), Icon::Information);
}

void TableWindowLogic::showSystemChecksInfo()
{
    // A table without check lines opens no window.
    const ChecksInfo info = systemChecksInfo(m_tag);
    if (!info.lines.isEmpty() && m_hooks.showChecksInfo)
        m_hooks.showChecksInfo(info);
}

} // namespace tables
