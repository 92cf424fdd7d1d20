/*
 * Turns key and mouse events into moves of the active cell and changes of the selection, both kept
 * in the workbook. Arrow, Tab, Enter and Page keys go through moveBy, which works out the target
 * cell and hands a plain move to moveTo; Home and End call moveTo directly. The mouse handlers
 * share m_pressCell and m_dragged to tell a click from a drag. m_anchor is the fixed corner of a
 * range: a plain move sets it, while a Shift move or a drag measures from it. A key move or a
 * press first commits an open edit and gives up if the entry is refused.
 */
#include "tables/ui/sheet_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <utility>

#include "grid/workbook.h"
#include "tables/ui/sheet_model.h"

// The active cell and the selection: keys, Page keys and the mouse.

namespace tables::ui {

// Rows to move for a Page key: the height left under the header and the frozen rows, divided by
// the height of the active row, less one so that a row of the old page stays in sight. With 620
// pixels left and rows of 20 that is 31 - 1 = 30. The inner max keeps a hidden active row of
// height 0 from causing a division by zero; the outer one still gives one row in a tiny window.
int SheetView::visibleScrollRows() const
{
    const int visible = viewport()->height() - headerHeight() - m_geometry.y(m_frozenRows + 1);
    const int rowHeight = std::max(1, m_geometry.height(std::max(1, active().row)));
    return std::max(1, visible / rowHeight - 1);
}

void SheetView::moveTo(int row, int col)
{
    if (!m_model)
        return;
    // A refused entry keeps the cursor on its cell, so nothing below may run.
    if (m_editing && !commitEdit())
        return;
    grid::Workbook &wb = m_model->workbook();
    row = std::clamp(row, 1, wb.MaxRow());
    col = std::clamp(col, 1, wb.MaxCol());
    // A merged range is entered at its top left cell, which then stands for the whole range.
    if (const std::optional<grid::CellRange> merged = wb.mergedRangeAt(row, col)) {
        row = merged->row1;
        col = merged->col1;
    }
    wb.MoveActiveCell(row, col);
    m_anchor = {row, col};
    scrollToCell(row, col);
}

// Counts steps from a start cell that depends on the mode: a plain move starts at the active cell,
// an extending one at the corner of the selection opposite m_anchor.
void SheetView::moveBy(int dRows, int dCols, bool extend)
{
    if (!m_model)
        return;
    const grid::Workbook &wb = m_model->workbook();
    SheetCell from = active();
    if (extend) {
        const grid::CellRange selection = wb.Selection();
        // With the anchor in row 5 and rows 5 to 8 selected, the moving edge is 8, so Shift+Up
        // leaves 5 to 7. With rows 3 to 5 selected it is 3, so Shift+Down leaves 4 to 5.
        from = {selection.row1 == m_anchor.row ? selection.row2 : selection.row1,
                selection.col1 == m_anchor.col ? selection.col2 : selection.col1};
    } else if (const std::optional<grid::CellRange> merged = wb.mergedRangeAt(from.row, from.col)) {
        // Leaving a merged range goes past its far side.
        if (dRows > 0)
            from.row = merged->row2;
        if (dCols > 0)
            from.col = merged->col2;
    }
    int row = from.row;
    int col = from.col;
    // Hidden rows have height 0 and do not count as steps: with rows 5 and 6 hidden, one step down
    // from 4 lands on 7. If just hidden rows are left before the edge, the position stays on the
    // last visible row reached.
    const auto stepRows = [&](int delta) {
        const int step = delta > 0 ? 1 : -1;
        for (int n = std::abs(delta); n > 0; --n) {
            int next = row + step;
            while (next >= 1 && next <= wb.MaxRow() && m_geometry.height(next) == 0)
                next += step;
            if (next < 1 || next > wb.MaxRow())
                break;
            row = next;
        }
    };
    const auto stepCols = [&](int delta) {
        const int step = delta > 0 ? 1 : -1;
        for (int n = std::abs(delta); n > 0; --n) {
            int next = col + step;
            while (next >= 1 && next <= wb.MaxCol() && m_geometry.width(next) == 0)
                next += step;
            if (next < 1 || next > wb.MaxCol())
                break;
            col = next;
        }
    };
    if (dRows != 0)
        stepRows(dRows);
    if (dCols != 0)
        stepCols(dCols);
    if (!extend) {
        moveTo(row, col);
        return;
    }
    if (m_editing && !commitEdit())
        return;
    m_model->workbook().SelectRange(std::min(m_anchor.row, row), std::min(m_anchor.col, col),
                                    std::max(m_anchor.row, row), std::max(m_anchor.col, col));
    scrollToCell(row, col);
}

void SheetView::keyPressEvent(QKeyEvent *event)
{
    // A key press ends the hold that a refused entry puts on the next click.
    m_keepCursor = false;
    if (m_editing) {
        // Keys that reach the grid while a cell is being edited belong to the edit; the
        // ones the editor leaves (a lone Shift) come back here and end.
        if (m_forwarding || editorKey(event)) {
            event->ignore();
            return;
        }
        // The flag stops a loop: a key the editor ignores comes back to this handler while
        // sendEvent is still running.
        m_forwarding = true;
        QApplication::sendEvent(m_editor, event);
        m_forwarding = false;
        return;
    }
    if (!m_model) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (clipboardKey(event))
        return;
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const grid::Workbook &wb = m_model->workbook();
    switch (event->key()) {
    case Qt::Key_Up:
        moveBy(-1, 0, shift);
        return;
    case Qt::Key_Down:
        moveBy(1, 0, shift);
        return;
    case Qt::Key_Left:
        moveBy(0, -1, shift);
        return;
    case Qt::Key_Right:
        moveBy(0, 1, shift);
        return;
    case Qt::Key_Tab:
        moveBy(0, 1);
        return;
    case Qt::Key_Backtab:
        moveBy(0, -1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Shift reverses the direction here instead of extending the selection.
        moveBy(shift ? -1 : 1, 0);
        return;
    case Qt::Key_PageDown: {
        // Down a page, but not past the table's last row into the empty area beyond.
        const int row = active().row;
        // With the table's last row 40, the cursor on 30 and a page of 25, min gives 10. Below the
        // table the difference is negative and max turns it into no movement.
        moveBy(std::max(0, std::min(visibleScrollRows(), m_lastRow - row)), 0, shift);
        return;
    }
    case Qt::Key_PageUp:
        moveBy(-visibleScrollRows(), 0, shift);
        return;
    case Qt::Key_Home:
        moveTo(ctrl ? 1 : active().row, 1);
        return;
    case Qt::Key_End:
        // The table's last column (and with Ctrl its last row), not the sheet's.
        if (ctrl)
            moveTo(std::min(m_lastRow, wb.MaxRow()), std::min(m_lastCol, wb.MaxCol()));
        else
            moveTo(active().row, std::max(active().col, std::min(m_lastCol, wb.MaxCol())));
        return;
    case Qt::Key_F2:
        beginEdit();
        return;
    case Qt::Key_Delete:
        clearActiveCell();
        return;
    case Qt::Key_Backspace:
        beginEdit(QString());
        return;
    default:
        break;
    }
    const QString text = event->text();
    // The typed text is handed to the edit so that its first character is not lost. Ctrl, Alt and
    // Meta combinations go on to the base class, so that shortcuts do not become entries.
    if (!text.isEmpty() && text.at(0).isPrint() &&
        !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        beginEdit(text);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// ---- Mouse ------------------------------------------------------------------------------

void SheetView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    m_pressCell.reset();
    m_dragged = false;
    // The click that ended a refused entry (the editor lost the focus to it first) does
    // not move the cursor away from the cell to correct.
    const bool keep = std::exchange(m_keepCursor, false);
    if (keep || (m_editing && !commitEdit()))
        return;
    const std::optional<SheetCell> cell = cellAt(event->position().toPoint());
    if (!cell || !m_model)
        return;
    grid::Workbook &wb = m_model->workbook();
    if (event->button() == Qt::LeftButton) {
        // m_anchor stays where it is, so repeated Shift clicks resize the same range.
        if (event->modifiers() & Qt::ShiftModifier) {
            wb.SelectRange(std::min(m_anchor.row, cell->row), std::min(m_anchor.col, cell->col),
                           std::max(m_anchor.row, cell->row), std::max(m_anchor.col, cell->col));
        } else {
            wb.MoveActiveCell(cell->row, cell->col);
            m_anchor = *cell;
        }
        m_pressCell = cell;
    } else if (event->button() == Qt::RightButton) {
        // A right click inside the selection leaves it whole, so that a command chosen there can
        // apply to the range.
        if (!wb.Selection().contains(cell->row, cell->col)) {
            wb.MoveActiveCell(cell->row, cell->col);
            m_anchor = *cell;
        }
        m_pressCell = cell;
    }
}

void SheetView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_model || !m_pressCell || !(event->buttons() & Qt::LeftButton))
        return;
    const std::optional<SheetCell> cell = cellAt(event->position().toPoint());
    // Movement inside the pressed cell still counts as a click; the drag begins on reaching
    // another cell. min and max then order the corners whatever the direction: anchor (5, 3) and
    // pointer (2, 6) select rows 2 to 5 and columns 3 to 6.
    if (!cell || *cell == *m_pressCell)
        return;
    m_dragged = true;
    m_model->workbook().SelectRange(std::min(m_anchor.row, cell->row), std::min(m_anchor.col, cell->col),
                                    std::max(m_anchor.row, cell->row), std::max(m_anchor.col, cell->col));
}

void SheetView::mouseReleaseEvent(QMouseEvent *event)
{
    const std::optional<SheetCell> pressed = m_pressCell;
    // Cleared before a signal goes out, so that a handler finds no press pending. The double click
    // handler records no press, so the release that follows it stops at the next test and clicked
    // is not sent a second time.
    m_pressCell.reset();
    if (!pressed || m_dragged || !m_model)
        return;
    const std::optional<SheetCell> cell = cellAt(event->position().toPoint());
    if (!cell || !(*cell == *pressed))
        return;
    if (event->button() == Qt::LeftButton)
        emit clicked(cell->row, cell->col);
    else if (event->button() == Qt::RightButton)
        emit rightClicked(cell->row, cell->col);
}

void SheetView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const std::optional<SheetCell> cell = cellAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !cell || !m_model)
        return;
    if (!(*cell == active())) {
        m_model->workbook().MoveActiveCell(cell->row, cell->col);
        m_anchor = *cell;
    }
    beginEdit();
}

} // namespace tables::ui
