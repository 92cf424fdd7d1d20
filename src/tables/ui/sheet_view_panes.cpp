/*
 * Converts between sheet coordinates, counted from the top left of the first cell, and viewport
 * pixels. Rows and columns up to the frozen counts stand still beside the headers, while the
 * others shift by the scroll bar values. panes cuts the viewport into the areas to paint,
 * originFor and visualCellRect lead from a cell to the viewport, and cellAt leads back. These must
 * agree on the frozen boundary, or clicks would hit other cells than the ones drawn. scrollToCell
 * moves the scroll bars to bring a cell into view.
 */
#include "tables/ui/sheet_view.h"

#include <QScrollBar>
#include <algorithm>

#include "grid/workbook.h"
#include "tables/ui/sheet_model.h"

// Where the frozen panes and the scrolling one lie on the viewport, and the cells within.

namespace tables::ui {

// Gives the viewport position of the sheet's 0, each axis on its own. With a header 40 wide and a
// scroll of 100, a frozen column gets 40 and a scrolled one -60, so a column at sheet x 250
// appears at 190.
QPoint SheetView::originFor(int row, int col) const
{
    return {col <= m_frozenCols ? headerWidth() : headerWidth() - horizontalScrollBar()->value(),
            row <= m_frozenRows ? headerHeight() : headerHeight() - verticalScrollBar()->value()};
}

// Builds one or two bands per axis, frozen and scrolling, and crosses them, which gives up to four
// panes.
std::vector<SheetView::Pane> SheetView::panes() const
{
    std::vector<Pane> result;
    if (!m_model)
        return result;
    const QSize area = viewport()->size();
    const int hw = headerWidth();
    const int hh = headerHeight();
    const int fw = m_geometry.x(m_frozenCols + 1);
    const int fh = m_geometry.y(m_frozenRows + 1);
    const int hs = horizontalScrollBar()->value();
    const int vs = verticalScrollBar()->value();
    const int lastRow = m_geometry.rows();
    const int lastCol = m_geometry.cols();

    struct Band
    {
        int from, to;    // on the viewport, to excluded
        int origin;      // viewport position of the sheet's 0
        int first, last; // rows or columns shown
    };
    std::vector<Band> colBands;
    std::vector<Band> rowBands;
    if (m_frozenCols > 0)
        colBands.push_back({hw, std::min(hw + fw, area.width()), hw, 1, m_frozenCols});
    if (m_frozenCols < lastCol) {
        // With hw 40, fw 100 and a scroll of 60, from is 140 and origin -20, so the first column
        // is the one at sheet x 160. The max below keeps a frozen column from being shown again in
        // the scrolling band.
        const int from = hw + fw;
        const int origin = hw - hs;
        colBands.push_back({from, area.width(), origin,
                            std::max(m_frozenCols + 1, m_geometry.columnAt(from - origin)),
                            m_geometry.columnAt(area.width() - origin)});
    }
    if (m_frozenRows > 0)
        rowBands.push_back({hh, std::min(hh + fh, area.height()), hh, 1, m_frozenRows});
    if (m_frozenRows < lastRow) {
        const int from = hh + fh;
        const int origin = hh - vs;
        rowBands.push_back({from, area.height(), origin,
                            std::max(m_frozenRows + 1, m_geometry.rowAt(from - origin)),
                            m_geometry.rowAt(area.height() - origin)});
    }
    for (const Band &rows : rowBands) {
        for (const Band &cols : colBands) {
            // In a viewport smaller than the headers and the frozen part a band is empty or
            // reversed and gives no pane.
            if (rows.from >= rows.to || cols.from >= cols.to)
                continue;
            result.push_back({QRect(QPoint(cols.from, rows.from), QPoint(cols.to - 1, rows.to - 1)),
                              QPoint(cols.origin, rows.origin), rows.first, rows.last, cols.first,
                              cols.last});
        }
    }
    return result;
}

// Gives the visible part of a cell, or of the whole merged range around it. The result is empty
// for a cell outside the sheet or scrolled out of sight.
QRect SheetView::visualCellRect(int row, int col) const
{
    if (!m_model || row < 1 || col < 1 || row > m_geometry.rows() || col > m_geometry.cols())
        return {};
    int r2 = row;
    int c2 = col;
    if (const std::optional<grid::CellRange> merged = m_model->workbook().mergedRangeAt(row, col)) {
        row = merged->row1;
        col = merged->col1;
        r2 = std::min(merged->row2, m_geometry.rows());
        c2 = std::min(merged->col2, m_geometry.cols());
    }
    // Taken after row and col have moved to the merged range's first cell, so that cell decides
    // whether the range scrolls.
    const QPoint origin = originFor(row, col);
    const QRect rect(QPoint(m_geometry.x(col), m_geometry.y(row)) + origin,
                     QPoint(m_geometry.x(c2 + 1) - 1, m_geometry.y(r2 + 1) - 1) + origin);
    // A scrolled cell is out of sight where the frozen part covers it.
    const int left = col <= m_frozenCols ? headerWidth() : headerWidth() + m_geometry.x(m_frozenCols + 1);
    const int top = row <= m_frozenRows ? headerHeight() : headerHeight() + m_geometry.y(m_frozenRows + 1);
    const QRect shown(QPoint(left, top), QPoint(viewport()->width() - 1, viewport()->height() - 1));
    return rect.intersected(shown);
}

// Returns nothing over the headers or past the sheet's end. Points in one merged range give the
// same top left cell, so callers can compare results to see whether the pointer changed cell.
std::optional<SheetCell> SheetView::cellAt(const QPoint &pos) const
{
    if (!m_model)
        return std::nullopt;
    const int hw = headerWidth();
    const int hh = headerHeight();
    if (pos.x() < hw || pos.y() < hh)
        return std::nullopt;
    const int fw = m_geometry.x(m_frozenCols + 1);
    const int fh = m_geometry.y(m_frozenRows + 1);
    // The scroll is added just beyond the frozen part. With hw 40, fw 100 and a scroll of 60, x
    // 100 gives 60 and x 150 gives 170.
    const int sx = pos.x() < hw + fw ? pos.x() - hw : pos.x() - hw + horizontalScrollBar()->value();
    const int sy = pos.y() < hh + fh ? pos.y() - hh : pos.y() - hh + verticalScrollBar()->value();
    if (sx >= m_geometry.totalWidth() || sy >= m_geometry.totalHeight())
        return std::nullopt;
    SheetCell cell{m_geometry.rowAt(sy), m_geometry.columnAt(sx)};
    if (const std::optional<grid::CellRange> merged = m_model->workbook().mergedRangeAt(cell.row, cell.col))
        cell = {merged->row1, merged->col1};
    return cell;
}

// Scrolls as little as needed, and not at all along an axis where the cell is frozen or already in
// full view.
void SheetView::scrollToCell(int row, int col)
{
    if (!m_model)
        return;
    if (!viewport()->isVisible()) {
        // Before the grid is laid out its size says nothing: the scroll waits for it.
        m_pendingScroll = SheetCell{row, col};
        return;
    }
    m_pendingScroll.reset();
    const QSize area = viewport()->size();
    const int fw = m_geometry.x(m_frozenCols + 1);
    const int fh = m_geometry.y(m_frozenRows + 1);
    if (col > m_frozenCols && col <= m_geometry.cols()) {
        // left is the scroll value that puts the column right beside the frozen ones. For x 500,
        // width 80 and fw 100, left is 400 and right 480; with 300 pixels visible and the bar at 0
        // it moves to 180. With 50 visible, min picks 400 over 430, so a column too wide to fit
        // shows its start.
        const int left = m_geometry.x(col) - fw;
        const int right = m_geometry.x(col + 1) - fw;
        const int visible = std::max(0, area.width() - headerWidth() - fw);
        QScrollBar *bar = horizontalScrollBar();
        if (left < bar->value())
            bar->setValue(left);
        else if (right > bar->value() + visible)
            bar->setValue(std::min(left, right - visible));
    }
    if (row > m_frozenRows && row <= m_geometry.rows()) {
        const int top = m_geometry.y(row) - fh;
        const int bottom = m_geometry.y(row + 1) - fh;
        const int visible = std::max(0, area.height() - headerHeight() - fh);
        QScrollBar *bar = verticalScrollBar();
        if (top < bar->value())
            bar->setValue(top);
        else if (bottom > bar->value() + visible)
            bar->setValue(std::min(top, bottom - visible));
    }
}

} // namespace tables::ui
