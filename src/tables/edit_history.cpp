/*
 * Records edits as steps of changed cells and plays them backwards or forwards. A CellSnapshot
 * taken before an edit is compared with the workbook after it, and the resulting step goes to
 * EditHistory::record(). Steps below m_done are applied and those from m_done on are undone, so
 * undo and redo move that index and write the cells through restoreCell(). The saved state is a
 * position on the same scale.
 */
#include "tables/edit_history.h"

#include <limits>

#include "grid/workbook.h"

namespace tables {

namespace {

/// What an edit can change in a cell. A formula's calculated result is not part of it: it
/// follows from the other cells.
bool sameContent(const grid::Cell &a, const grid::Cell &b)
{
    if (a.formula != b.formula || a.numberFormat != b.numberFormat)
        return false;
    // Two cells with the same formula and format are equal even if one shows 10 and the other 12.
    return a.hasFormula() || a.value == b.value;
}

} // namespace

CellSnapshot::CellSnapshot(const grid::Workbook &wb)
    : m_cells(wb.data().cells)
{
}

EditStep CellSnapshot::changesTo(const grid::Workbook &wb) const
{
    EditStep step;
    const std::map<grid::CellKey, grid::Cell> &now = wb.data().cells;
    const grid::Cell absent;
    auto before = m_cells.cbegin();
    auto after = now.cbegin();
    const auto compare = [&step](const grid::CellKey &key, const grid::Cell &b, const grid::Cell &a) {
        if (!sameContent(b, a))
            step.changes.push_back({key.row, key.col, b, a});
    };
    // Both maps are sorted by key, so one pass pairs them. With cells A and B before and B and C
    // now, A is compared with the absent cell, B with its new self, and C with the absent cell.
    while (before != m_cells.cend() || after != now.cend()) {
        if (after == now.cend() || (before != m_cells.cend() && before->first < after->first)) {
            compare(before->first, before->second, absent);
            ++before;
        } else if (before == m_cells.cend() || after->first < before->first) {
            compare(after->first, absent, after->second);
            ++after;
        } else {
            compare(before->first, before->second, after->second);
            ++before;
            ++after;
        }
    }
    return step;
}

void restoreCell(grid::Workbook &wb, int row, int col, const grid::Cell &cell)
{
    if (wb.CellNumberFormat(row, col) != cell.numberFormat)
        wb.setNumberFormat(grid::CellRange::cell(row, col), cell.numberFormat);
    if (cell.hasFormula()) {
        // The recorded result is not written back, since it follows from the formula.
        wb.SetCellFormula(row, col, cell.formula);
        return;
    }
    switch (cell.value.kind) {
    case grid::CellValue::Kind::Empty:
        wb.SetCellString(row, col, QString());
        break;
    case grid::CellValue::Kind::Number:
        wb.SetCellNumber(row, col, cell.value.number);
        break;
    case grid::CellValue::Kind::Text:
        wb.SetCellString(row, col, cell.value.text);
        break;
    case grid::CellValue::Kind::Error:
        // The only error an entry can leave is that of a number out of range.
        if (cell.value.error == grid::ErrorValue::Num)
            wb.SetCellNumber(row, col, std::numeric_limits<double>::quiet_NaN());
        else
            wb.SetCellString(row, col, grid::errorCode(cell.value.error));
        break;
    }
}

bool EditHistory::record(EditStep step)
{
    if (step.isEmpty())
        return false;
    m_steps.resize(m_done);
    // Saved after 3 steps, undone to 1, then edited: the third step is gone, so the saved position
    // becomes -1. A save at step 1 or earlier can still be reached by undoing.
    if (m_savedAt > static_cast<long>(m_done))
        m_savedAt = -1;
    m_steps.push_back(std::move(step));
    m_done = m_steps.size();
    return true;
}

bool EditHistory::undo(grid::Workbook &wb)
{
    if (!canUndo())
        return false;
    // The index drops before the read: with m_done at 3, step 2 is taken back and becomes the next
    // one to redo.
    const EditStep &step = m_steps[--m_done];
    // Backwards, so that a cell changed twice within a step ends as it first was.
    for (auto it = step.changes.crbegin(); it != step.changes.crend(); ++it)
        restoreCell(wb, it->row, it->col, it->before);
    return true;
}

bool EditHistory::redo(grid::Workbook &wb)
{
    if (!canRedo())
        return false;
    const EditStep &step = m_steps[m_done++];
    for (const CellChange &change : step.changes)
        restoreCell(wb, change.row, change.col, change.after);
    return true;
}

void EditHistory::clear(bool saved)
{
    m_steps.clear();
    m_done = 0;
    // -1 never equals m_done, so the table counts as changed until markSaved() is called.
    m_savedAt = saved ? 0 : -1;
}

void EditHistory::markSaved()
{
    m_savedAt = static_cast<long>(m_done);
}

} // namespace tables
