/*
 * Applies whole sets of cell changes to the open table and moves back and forth through its
 * history. Pasting and importing send the cells they change through typeInto(), so the entry rules
 * hold as for typed values, and clearing is a paste of empty texts. A CellSnapshot is taken first
 * and the difference recorded at the end, which makes the operation one undo step however many
 * cells changed. The table is marked as changed only when there was a difference to record.
 */
#include "tables/table_window_logic.h"

#include <algorithm>

#include "base/italian.h"
#include "tables/note_areas.h"
#include "tables/table_cells.h"

// The table window's blocks of cells (pasting, clearing, importing) and its undo history.
namespace tables {

namespace {

/// A locked cell already showing what the block has for it: copying a block with its
/// labels and totals and pasting it back is not a refusal.
bool showsAlready(const grid::Workbook &wb, int row, int col, const QString &text)
{
    if (text.trimmed().isEmpty())
        return true;
    const grid::CellValue value = wb.cellValue(row, col);
    if (value.kind == grid::CellValue::Kind::Number) {
        const std::optional<double> pasted = base::parseItalianNumber(typedFromPasted(text));
        // The second test matters when the copied text is rounded: a cell holding 12.345 and
        // copied as 12,35 parses to 12.35, which is not equal.
        return pasted && (*pasted == value.number || copiedCellText(wb, row, col) == text.trimmed());
    }
    return wb.CellFormattedText(row, col).trimmed() == text.trimmed();
}

} // namespace

BlockResult TableWindowLogic::applyBlock(int row, int col, const TextBlock &block)
{
    BlockResult result;
    if (!isTableOpen() || row < 1 || col < 1)
        return result;
    cancelCellEdit();
    const CellSnapshot before(m_sheet);
    int lastRow = row;
    int lastCol = col;
    int widest = 0;
    for (std::size_t i = 0; i < block.size(); ++i) {
        const int r = row + static_cast<int>(i);
        const QStringList &cells = block[i];
        widest = std::max(widest, static_cast<int>(cells.size()));
        // Rows below the table are skipped rather than ending the loop, so that widest still takes
        // them into account for colsCut.
        if (r > m_sheet.MaxRow())
            continue;
        lastRow = std::max(lastRow, r);
        for (qsizetype j = 0; j < cells.size(); ++j) {
            const int c = col + static_cast<int>(j);
            if (c > m_sheet.MaxCol())
                break;
            lastCol = std::max(lastCol, c);
            const QString &text = cells.at(j);
            const bool noteCell = noteAreaOfCell(m_tag, r, c).has_value();
            const bool emptyAlready = text.isEmpty() && m_sheet.CellEntry(r, c).isEmpty();
            if (emptyAlready ||
                (!noteCell && !m_sheet.CanUserEdit(r, c) && showsAlready(m_sheet, r, c, text))) {
                ++result.unchanged;
                continue;
            }
            // The rules' messages are collected per cell; emptied here, they hold only what this
            // cell caused and become its reason for refusal.
            m_cellMessages.clear();
            m_cellPrompter.setCell(r, c);
            const Typed typed = typeInto(r, c, noteCell ? text : typedFromPasted(text), true);
            m_cellPrompter.clearCell();
            if (typed == Typed::Refused) {
                const QString reason = m_cellMessages.isEmpty() ? QStringLiteral("valore non accettato")
                                                                : m_cellMessages.join(QLatin1Char(' '));
                result.refused.push_back({r, c, text, reason});
            } else {
                ++result.pasted;
            }
        }
    }
    m_cellMessages.clear();
    const int rows = static_cast<int>(block.size());
    // Starting at row 50 of a table ending at 55, ten rows would reach 59, so 50 + 10 - 1 - 55 = 4
    // rows are cut. A block that fits gives zero or less, held at 0.
    result.rowsCut = std::max(0, row + rows - 1 - m_sheet.MaxRow());
    result.colsCut = std::max(0, col + widest - 1 - m_sheet.MaxCol());
    if (recordSince(before))
        markChanged();
    if (row <= m_sheet.MaxRow() && col <= m_sheet.MaxCol())
        m_sheet.SelectRange(row, col, lastRow, lastCol);
    return result;
}

BlockResult TableWindowLogic::clearBlock(const CellBlock &cells)
{
    const int rows = cells.row2 - cells.row1 + 1;
    const int cols = cells.col2 - cells.col1 + 1;
    if (rows < 1 || cols < 1)
        return {};
    const TextBlock empty(static_cast<std::size_t>(rows), QStringList(cols, QString()));
    return applyBlock(cells.row1, cells.col1, empty);
}

bool TableWindowLogic::recordSince(const CellSnapshot &before)
{
    return m_history.record(before.changesTo(m_sheet));
}

bool TableWindowLogic::recordChange(const std::function<void()> &change)
{
    const CellSnapshot before(m_sheet);
    change();
    return recordSince(before);
}

bool TableWindowLogic::undo()
{
    if (!isTableOpen() || !m_history.canUndo())
        return false;
    if (m_hooks.commitCellEdit)
        m_hooks.commitCellEdit();
    // Copied before undo() moves the history, because afterHistoryMove() still needs the step's
    // cells; it is read after the commit, which may have added a step.
    const EditStep step = *m_history.nextUndo();
    m_history.undo(m_sheet);
    afterHistoryMove(step);
    return true;
}

bool TableWindowLogic::redo()
{
    if (!isTableOpen() || !m_history.canRedo())
        return false;
    // Dropped, not committed as in undo(): a commit could record a new step where the one to redo
    // is expected.
    cancelCellEdit();
    const EditStep step = *m_history.nextRedo();
    m_history.redo(m_sheet);
    afterHistoryMove(step);
    return true;
}

void TableWindowLogic::afterHistoryMove(const EditStep &step)
{
    // The corners start reversed, so the first change sets both of them; changes at (4, 3) and (6,
    // 2) give the block from (4, 2) to (6, 3).
    int r1 = m_sheet.MaxRow();
    int c1 = m_sheet.MaxCol();
    int r2 = 1;
    int c2 = 1;
    for (const CellChange &change : step.changes) {
        r1 = std::min(r1, change.row);
        c1 = std::min(c1, change.col);
        r2 = std::max(r2, change.row);
        c2 = std::max(c2, change.col);
    }
    if (r1 <= r2 && c1 <= c2) {
        m_sheet.SelectRange(r1, c1, r2, c2);
        m_sheet.ScrollToActiveCell();
    }
    // Stepping back to what was last saved leaves nothing to save.
    if (m_history.atSavedState()) {
        m_saveEnabled = false;
        m_printEnabled = true;
        notify();
    } else {
        markChanged();
    }
}

int TableWindowLogic::applyImport(const ImportPlan &plan)
{
    if (!isTableOpen() || plan.tableTag != m_tag)
        return 0;
    cancelCellEdit();
    // The whole import is one undo step.
    const CellSnapshot before(m_sheet);
    int typed = 0;
    for (const ImportChange &change : plan.changes) {
        // A change the rules refuse now (the plan was made with the same rules) leaves its
        // cell as it was.
        if (typeInto(change.row, change.col, change.entry, true) != Typed::Refused)
            ++typed;
    }
    if (recordSince(before))
        markChanged();
    return typed;
}

} // namespace tables
