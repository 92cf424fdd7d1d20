/*
 * Ties the grid widget to its model and keeps the measurements that painting, scrolling and
 * editing rely on. Model signals lead either to a repaint or to relayout(), which derives the
 * zoomed geometry, the frozen rows and columns, the table's extent and the scroll bar ranges from
 * the workbook. Resizing and showing the widget redo only the parts that depend on its size. The
 * active cell is read from the workbook each time and not stored here, and a scroll that has to
 * wait for the widget to appear is held in m_pendingScroll.
 */
#include "tables/ui/sheet_view.h"

#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>

#include "grid/workbook.h"
#include "tables/ui/sheet_model.h"

// The view's construction, its model and its layout. The other files of the view:
// sheet_view_panes.cpp (frozen-pane geometry), sheet_view_paint.cpp (painting),
// sheet_view_navigation.cpp (active cell, selection, keys and mouse) and
// sheet_view_editor.cpp (the in-place editor).

namespace tables::ui {

SheetView::SheetView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("SheetVts"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(false);
    // One line edit serves every edit. As a child of the viewport it takes viewport coordinates,
    // and the event filter lets the grid see its keys and focus changes first.
    m_editor = new QLineEdit(viewport());
    m_editor->setObjectName(QStringLiteral("cellEditor"));
    m_editor->setFrame(false);
    m_editor->hide();
    m_editor->installEventFilter(this);
}

SheetView::~SheetView() = default;

void SheetView::setModel(SheetModel *model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    // An open edit belongs to a cell of the outgoing model, so it is dropped before the model is
    // replaced.
    cancelEdit();
    m_model = model;
    if (m_model) {
        connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
            // Another workbook: it shows from its top-left corner.
            cancelEdit();
            relayout();
            horizontalScrollBar()->setValue(0);
            verticalScrollBar()->setValue(0);
        });
        connect(m_model, &QAbstractItemModel::dataChanged, viewport(), qOverload<>(&QWidget::update));
        connect(m_model, &SheetModel::sheetLayoutChanged, this, &SheetView::relayout);
        connect(m_model, &SheetModel::sheetPropertiesChanged, this, &SheetView::relayout);
        connect(m_model, &SheetModel::activeCellMoved, this, [this](int row, int col) {
            // Scrolling repaints only if a scroll bar value really changes, so the update is
            // needed to redraw the cursor when the cell was already in sight.
            scrollToCell(row, col);
            viewport()->update();
        });
        connect(m_model, &SheetModel::selectionMoved, this, [this] {
            viewport()->update();
            emit selectionChanged();
        });
        connect(m_model, &SheetModel::scrollToCell, this, &SheetView::scrollToCell);
        // Extending the selection before any other move then starts from the workbook's active
        // cell.
        m_anchor = active();
    }
    relayout();
}

SheetCell SheetView::active() const
{
    if (!m_model)
        return {1, 1};
    return {m_model->workbook().Row(), m_model->workbook().Col()};
}

// ---- Layout ---------------------------------------------------------------------------

int SheetView::headerWidth() const
{
    // A hidden heading has width 0, so the calculations that subtract it need no case of their
    // own.
    if (!m_model || !m_model->workbook().View().ShowRowHeading)
        return 0;
    return fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 8;
}

int SheetView::headerHeight() const
{
    if (!m_model || !m_model->workbook().View().ShowColHeading)
        return 0;
    return fontMetrics().height() + 6;
}

void SheetView::relayout()
{
    // measureTable() uses the model unchecked, so the case without one must leave here.
    if (!m_model) {
        m_geometry = SheetGeometry();
        m_frozenRows = 0;
        m_frozenCols = 0;
        viewport()->update();
        return;
    }
    const grid::Workbook &wb = m_model->workbook();
    const grid::SheetView &v = wb.View();
    // A ViewScale of 75 gives a zoom of 0.75; values outside 10 to 400 are pulled to the nearest
    // limit.
    m_geometry.update(wb, std::clamp(v.ViewScale, 10, 400) / 100.0);
    // Everything above and left of the end of the fixed panes stays in view: the title
    // rows and the column headings, the row labels.
    m_frozenRows = v.FixedRows > 0 ? std::clamp(v.FixedRow + v.FixedRows - 1, 0, wb.MaxRow()) : 0;
    // With FixedCol 2 and FixedCols 3 the panes end at column 2 + 3 - 1 = 4, so columns 1 to 4 are
    // frozen, including column 1 before the panes.
    m_frozenCols = v.FixedCols > 0 ? std::clamp(v.FixedCol + v.FixedCols - 1, 0, wb.MaxCol()) : 0;
    measureTable();
    setHorizontalScrollBarPolicy(v.ShowHScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v.ShowVScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The ranges need the new geometry and frozen counts, and the editor's place depends on the
    // scroll position, so these calls come last and in this order.
    updateScrollBars();
    placeEditor();
    viewport()->update();
}

void SheetView::measureTable()
{
    const grid::Workbook &wb = m_model->workbook();
    m_lastRow = 1;
    m_lastCol = 1;
    // Cells count from 1, so 0 stands for no bordered cell found yet.
    m_bodyTop = m_bodyLeft = m_bodyBottom = m_bodyRight = 0;
    const auto ruled = [](const grid::Style &style) {
        return style.left.line != grid::LineStyle::None || style.right.line != grid::LineStyle::None ||
               style.top.line != grid::LineStyle::None || style.bottom.line != grid::LineStyle::None;
    };
    const auto measure = [&](int r, int c, const grid::Cell *cell) {
        const grid::Style &style = wb.CellStyle(r, c);
        const bool borders = ruled(style);
        // A cell open for typing belongs to the table even while empty.
        if ((cell && !cell->value.isEmpty()) || borders || style.fillColor || !wb.CellLocked(r, c)) {
            m_lastRow = std::max(m_lastRow, r);
            m_lastCol = std::max(m_lastCol, c);
        }
        if (borders) {
            m_bodyTop = m_bodyTop == 0 ? r : std::min(m_bodyTop, r);
            m_bodyLeft = m_bodyLeft == 0 ? c : std::min(m_bodyLeft, c);
            m_bodyBottom = std::max(m_bodyBottom, r);
            m_bodyRight = std::max(m_bodyRight, c);
        }
    };
    // Style 0 is what a cell never written shows. If it has a border or fill, the whole extent
    // must be walked; otherwise the stored cells are enough, which is much quicker on a large,
    // sparse sheet.
    const grid::Style &plain = wb.data().styles.at(0);
    if (ruled(plain) || plain.fillColor) {
        // Every cell of the sheet, even one never written, belongs to the table.
        for (int r = 1; r <= wb.MaxRow(); ++r) {
            for (int c = 1; c <= wb.MaxCol(); ++c)
                measure(r, c, wb.cell(r, c));
        }
    } else {
        // A cell never written is empty, plain and locked: only the written ones count.
        for (const auto &[key, cell] : wb.data().cells) {
            // Cells stored beyond the extent do not stretch the table.
            if (key.row <= wb.MaxRow() && key.col <= wb.MaxCol())
                measure(key.row, key.col, &cell);
        }
    }
    // If the last cell lies in a merged range, the range's top-left cell takes its place: for (10,
    // 6) inside rows 9 to 10 and columns 4 to 6 the result is (9, 4).
    if (const std::optional<grid::CellRange> merged = wb.mergedRangeAt(m_lastRow, m_lastCol)) {
        m_lastRow = merged->row1;
        m_lastCol = merged->col1;
    }
}

void SheetView::updateScrollBars()
{
    const QSize area = viewport()->size();
    // The left edge of the first scrolling column equals the width of the frozen part.
    const int frozenWidth = m_geometry.x(m_frozenCols + 1);
    const int frozenHeight = m_geometry.y(m_frozenRows + 1);
    const int visibleWidth = std::max(0, area.width() - headerWidth() - frozenWidth);
    const int visibleHeight = std::max(0, area.height() - headerHeight() - frozenHeight);
    const int step = std::max(8, static_cast<int>(20 * m_geometry.zoom()));
    // The scroll value is a pixel offset of the part that scrolls. With a total of 2000, 200
    // frozen and 600 visible, it runs from 0 to 1200; if everything fits the maximum is 0.
    horizontalScrollBar()->setRange(0, std::max(0, m_geometry.totalWidth() - frozenWidth - visibleWidth));
    horizontalScrollBar()->setPageStep(std::max(step, visibleWidth));
    horizontalScrollBar()->setSingleStep(step);
    verticalScrollBar()->setRange(0, std::max(0, m_geometry.totalHeight() - frozenHeight - visibleHeight));
    verticalScrollBar()->setPageStep(std::max(step, visibleHeight));
    verticalScrollBar()->setSingleStep(step);
}

void SheetView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    // The new ranges must be set first, since a scroll bar cuts any value to its range.
    applyPendingScroll();
    placeEditor();
}

void SheetView::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    updateScrollBars();
    applyPendingScroll();
}

void SheetView::applyPendingScroll()
{
    // Positions worked out before the viewport is visible would rest on a size that may still
    // change, so the request waits for a resize or show event.
    if (!m_pendingScroll || !viewport()->isVisible())
        return;
    const SheetCell cell = *m_pendingScroll;
    // Going back to the top-left corner first makes the final position independent of where the
    // bars stood before.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    scrollToCell(cell.row, cell.col);
}

// Shifting the existing pixels would carry the headings and frozen cells along, so the whole
// viewport is repainted. The editor is a separate widget and has to be moved by hand.
void SheetView::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    placeEditor();
    viewport()->update();
}

} // namespace tables::ui
