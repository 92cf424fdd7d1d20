#pragma once

#include <map>
#include <vector>

#include "grid/cell.h"
#include "grid/workbook_data.h"

namespace grid {
class Workbook;
}

namespace tables {

/// What one cell held before and after a change: its content (value or formula) and its
/// number format. Protection and styles are not part of it: no edit changes them.
struct CellChange
{
    int row = 0;
    int col = 0;
    grid::Cell before;
    grid::Cell after;
};

/// One step of the history: every cell a typed entry, a pasted block, a cleared block or a
/// note changed, undone and redone together.
struct EditStep
{
    std::vector<CellChange> changes;
    bool isEmpty() const { return changes.empty(); }
};

/// The cells of a workbook at one moment, to tell afterwards which cells a change touched.
/// Results of formulas that were only calculated anew do not count as changes.
class CellSnapshot
{
public:
    explicit CellSnapshot(const grid::Workbook &wb);
    /// The cells whose content or number format differs in `wb` now.
    EditStep changesTo(const grid::Workbook &wb) const;

private:
    std::map<grid::CellKey, grid::Cell> m_cells;
};

/// The undo history of the table window. Undoing a step writes back what its cells held
/// before, redoing writes what they held after, whatever the protection of the cells. A
/// new step drops the steps that were undone. The history also knows the step the table
/// was saved at, so that undoing back to it tells the window the table is unchanged.
class EditHistory
{
public:
    /// Adds a step; an empty one is ignored. Returns whether it was added.
    bool record(EditStep step);
    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    /// Writes back the last step's "before"; false when there is nothing to undo.
    bool undo(grid::Workbook &wb);
    /// Writes again the last undone step's "after"; false when there is nothing to redo.
    bool redo(grid::Workbook &wb);
    /// Forgets every step: a table loaded afresh (`saved`), or a state that is not on
    /// disk (an earlier version shown as an unsaved change).
    void clear(bool saved = true);
    /// The table has been saved as it is now.
    void markSaved();
    /// The table is as it was when last saved or loaded.
    bool atSavedState() const { return m_savedAt == static_cast<long>(m_done); }
    /// The cells of the step that undo() would write back, for the views to show them.
    const EditStep *nextUndo() const { return canUndo() ? &m_steps[m_done - 1] : nullptr; }
    const EditStep *nextRedo() const { return canRedo() ? &m_steps[m_done] : nullptr; }

private:
    std::vector<EditStep> m_steps;
    std::size_t m_done = 0;
    /// Steps applied when the table was saved; -1 when that state can no longer be reached.
    long m_savedAt = 0;
};

/// Writes a cell's content and number format into the workbook as they were recorded.
void restoreCell(grid::Workbook &wb, int row, int col, const grid::Cell &cell);

} // namespace tables
