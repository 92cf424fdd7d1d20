/*
 * Paints the grid from the workbook and m_geometry, back to front. paintEvent fills the
 * background, then draws the cells and the selection of each pane under that pane's clip, then the
 * lines along the frozen part and last the headers, which cover whatever reaches under them.
 * Positions come from adding a pane's origin to the sheet coordinates of m_geometry. Painting
 * changes no state; the highlighted cells are set from outside and ask for a repaint.
 */
#include "tables/ui/sheet_view.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "grid/workbook.h"
#include "tables/ui/cell_painter.h"
#include "tables/ui/sheet_model.h"

namespace tables::ui {

namespace {

const QColor OUTSIDE_SHEET(0xE4, 0xE7, 0xEC);
const QColor HEADER_FILL(0xEE, 0xF0, 0xF3);
const QColor HEADER_LINE(0xB8, 0xBE, 0xC8);
const QColor FROZEN_LINE(0x7A, 0x86, 0x99);
// The fourth value is the alpha: 0x33 is 51 of 255, or 20 percent, so the cell contents show
// through the selection.
const QColor SELECTION_FILL(0x33, 0x66, 0xCC, 0x33);
const QColor ACTIVE_FRAME(0x1F, 0x3A, 0x68);
const QColor HIGHLIGHT_FILL(0xFF, 0xD9, 0x66);

} // namespace

// Repaints the whole viewport whatever region the event names. Without a model just the background
// is drawn, and the steps after that test rely on m_model being set.
void SheetView::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), OUTSIDE_SHEET);
    if (!m_model)
        return;
    const grid::Workbook &wb = m_model->workbook();
    CellPainter cells(wb, m_geometry);
    cells.setHighlighted(&m_highlighted, HIGHLIGHT_FILL);
    const bool gridLines = wb.View().ShowGridLines;
    for (const Pane &pane : panes()) {
        painter.save();
        // The first and last cells of a pane may be partly scrolled out; without the clip they
        // would spill over the frozen cells.
        painter.setClipRect(pane.area);
        // The white stops where the sheet ends, so a window larger than the sheet shows the
        // outside colour beyond it.
        const QRect sheet(pane.origin, QSize(m_geometry.totalWidth(), m_geometry.totalHeight()));
        painter.fillRect(sheet.intersected(pane.area), Qt::white);
        cells.paint(painter, pane.r1, pane.r2, pane.c1, pane.c2, pane.origin, gridLines);
        paintSelection(painter, pane);
        painter.restore();
    }
    const int hw = headerWidth();
    const int hh = headerHeight();
    // The lines under and beside the frozen part run only along the ruled body of the
    // table, never through the titles above it or the notes below it.
    painter.setPen(FROZEN_LINE);
    // The line is drawn if the table body starts within the frozen rows. With a header of 20 and
    // three frozen rows of 20, y is 20 + 60 - 1 = 79, the last pixel row of the frozen part.
    if (m_frozenRows > 0 && m_bodyTop > 0 && m_bodyTop <= m_frozenRows) {
        const int y = hh + m_geometry.y(m_frozenRows + 1) - 1;
        // Both ends ask for their own origin because the left one may lie in a frozen column,
        // which stands still, and the right one in a scrolled column.
        const int left = originFor(m_frozenRows, m_bodyLeft).x() + m_geometry.x(m_bodyLeft);
        const int right = originFor(m_frozenRows, m_bodyRight).x() + m_geometry.x(m_bodyRight + 1) - 1;
        painter.drawLine(std::max(hw, left), y, std::min(viewport()->width(), right), y);
    }
    if (m_frozenCols > 0 && m_bodyLeft > 0 && m_bodyLeft <= m_frozenCols) {
        const int x = hw + m_geometry.x(m_frozenCols + 1) - 1;
        const int top = originFor(m_bodyTop, m_frozenCols).y() + m_geometry.y(m_bodyTop);
        const int bottom = originFor(m_bodyBottom, m_frozenCols).y() + m_geometry.y(m_bodyBottom + 1) - 1;
        // The scrolled part of the line stays below the frozen rows.
        const int frozenBottom = hh + m_geometry.y(m_frozenRows + 1);
        // A body that starts within the frozen rows has a top that does not scroll, so it needs no
        // limit.
        const int from = m_bodyTop > m_frozenRows ? std::max(top, frozenBottom) : top;
        painter.drawLine(x, std::max(hh, from), x, std::min(viewport()->height(), bottom));
    }
    paintHeaders(painter);
}

void SheetView::setHighlightedCells(const QSet<QPoint> &cells)
{
    // An unchanged set returns early and saves a full repaint.
    if (cells == m_highlighted)
        return;
    m_highlighted = cells;
    viewport()->update();
}

// Runs once per pane and draws the part that belongs there. With 4 frozen rows and rows 2 to 10
// selected, the frozen pane fills 2 to 4 and the scrolling one starts at row 5 or later. The parts
// must not overlap, since a translucent fill laid twice comes out darker.
void SheetView::paintSelection(QPainter &painter, const Pane &pane) const
{
    const grid::Workbook &wb = m_model->workbook();
    const grid::CellRange selection = wb.Selection();
    const bool frozenRowsPane = pane.r2 <= m_frozenRows;
    const bool frozenColsPane = pane.c2 <= m_frozenCols;
    const auto inPane = [&](int row, int col) {
        return (row <= m_frozenRows) == frozenRowsPane && (col <= m_frozenCols) == frozenColsPane;
    };
    if (selection.rows() > 1 || selection.cols() > 1) {
        const int r1 = std::max(selection.row1, pane.r1);
        const int r2 = std::min(selection.row2, frozenRowsPane ? m_frozenRows : m_geometry.rows());
        const int c1 = std::max(selection.col1, pane.c1);
        const int c2 = std::min(selection.col2, frozenColsPane ? m_frozenCols : m_geometry.cols());
        if (r1 <= r2 && c1 <= c2) {
            // The corners of this QRect are inclusive, hence the -1. Columns 2 and 3 of width 80
            // run from 80 to 239, which is 160 pixels.
            const QRect rect(QPoint(m_geometry.x(c1), m_geometry.y(r1)) + pane.origin,
                             QPoint(m_geometry.x(c2 + 1) - 1, m_geometry.y(r2 + 1) - 1) + pane.origin);
            painter.fillRect(rect, SELECTION_FILL);
        }
    }
    const SheetCell cell = active();
    if (!inPane(cell.row, cell.col))
        return;
    CellPainter geometry(wb, m_geometry);
    const QRect rect = geometry.cellRect(cell.row, cell.col, pane.origin);
    QPen pen(ACTIVE_FRAME);
    pen.setWidth(2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Drawn one pixel inside so that the pen of width 2 stays within the cell: across a cell of
    // pixels 0 to 79 it covers 0 to 1 and 78 to 79.
    painter.drawRect(rect.adjusted(1, 1, -1, -1));
}

void SheetView::paintHeaders(QPainter &painter) const
{
    const int hw = headerWidth();
    const int hh = headerHeight();
    if (hw == 0 && hh == 0)
        return;
    const QSize area = viewport()->size();
    painter.setFont(font());
    const SheetCell current = active();
    if (hh > 0) {
        painter.fillRect(QRect(0, 0, area.width(), hh), HEADER_FILL);
        for (const Pane &pane : panes()) {
            // Panes below the frozen rows would repeat the same column letters, so the top ones
            // suffice. Without frozen rows the single band may start at row 40 after scrolling and
            // must still be used, hence the second condition.
            if (pane.r1 != 1 && m_frozenRows > 0)
                continue;
            painter.save();
            painter.setClipRect(QRect(pane.area.left(), 0, pane.area.width(), hh));
            for (int c = pane.c1; c <= pane.c2; ++c) {
                if (m_geometry.width(c) == 0)
                    continue;
                const QRect rect(pane.origin.x() + m_geometry.x(c), 0, m_geometry.width(c), hh);
                // The shade marks the column of the active cell, not the whole width of the
                // selection.
                if (c == current.col)
                    painter.fillRect(rect, HEADER_LINE.lighter(115));
                painter.setPen(HEADER_LINE);
                painter.drawLine(rect.topRight(), rect.bottomRight());
                painter.setPen(Qt::black);
                painter.drawText(rect, Qt::AlignCenter, grid::columnName(c));
            }
            painter.restore();
        }
    }
    if (hw > 0) {
        painter.fillRect(QRect(0, 0, hw, area.height()), HEADER_FILL);
        for (const Pane &pane : panes()) {
            // The same rule turned sideways: with frozen columns, just the panes that start at
            // column 1 supply the row numbers.
            if (pane.c1 != 1 && m_frozenCols > 0)
                continue;
            painter.save();
            painter.setClipRect(QRect(0, pane.area.top(), hw, pane.area.height()));
            for (int r = pane.r1; r <= pane.r2; ++r) {
                if (m_geometry.height(r) == 0)
                    continue;
                const QRect rect(0, pane.origin.y() + m_geometry.y(r), hw, m_geometry.height(r));
                if (r == current.row)
                    painter.fillRect(rect, HEADER_LINE.lighter(115));
                painter.setPen(HEADER_LINE);
                painter.drawLine(rect.bottomLeft(), rect.bottomRight());
                painter.setPen(Qt::black);
                painter.drawText(rect, Qt::AlignCenter, QString::number(r));
            }
            painter.restore();
        }
    }
    painter.fillRect(QRect(0, 0, hw, hh), HEADER_FILL);
}

} // namespace tables::ui
