#include "tables/ui/sheet_view.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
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
const QColor SELECTION_FILL(0x33, 0x66, 0xCC, 0x33);
const QColor ACTIVE_FRAME(0x1F, 0x3A, 0x68);

} // namespace

SheetView::SheetView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("SheetVts"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(false);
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
            scrollToCell(row, col);
            viewport()->update();
        });
        connect(m_model, &SheetModel::selectionMoved, this, [this] {
            viewport()->update();
            emit selectionChanged();
        });
        connect(m_model, &SheetModel::scrollToCell, this, &SheetView::scrollToCell);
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
    if (!m_model) {
        m_geometry = SheetGeometry();
        m_frozenRows = 0;
        m_frozenCols = 0;
        viewport()->update();
        return;
    }
    const grid::Workbook &wb = m_model->workbook();
    const grid::SheetView &v = wb.View();
    m_geometry.update(wb, std::clamp(v.ViewScale, 10, 400) / 100.0);
    // Everything above and left of the end of the fixed panes stays in view: the title
    // rows and the column headings, the row labels.
    m_frozenRows = v.FixedRows > 0 ? std::clamp(v.FixedRow + v.FixedRows - 1, 0, wb.MaxRow()) : 0;
    m_frozenCols = v.FixedCols > 0 ? std::clamp(v.FixedCol + v.FixedCols - 1, 0, wb.MaxCol()) : 0;
    setHorizontalScrollBarPolicy(v.ShowHScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v.ShowVScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    updateScrollBars();
    placeEditor();
    viewport()->update();
}

void SheetView::updateScrollBars()
{
    const QSize area = viewport()->size();
    const int frozenWidth = m_geometry.x(m_frozenCols + 1);
    const int frozenHeight = m_geometry.y(m_frozenRows + 1);
    const int visibleWidth = std::max(0, area.width() - headerWidth() - frozenWidth);
    const int visibleHeight = std::max(0, area.height() - headerHeight() - frozenHeight);
    const int step = std::max(8, static_cast<int>(20 * m_geometry.zoom()));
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
    if (!m_pendingScroll || !viewport()->isVisible())
        return;
    const SheetCell cell = *m_pendingScroll;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    scrollToCell(cell.row, cell.col);
}

void SheetView::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    placeEditor();
    viewport()->update();
}

QPoint SheetView::originFor(int row, int col) const
{
    return {col <= m_frozenCols ? headerWidth() : headerWidth() - horizontalScrollBar()->value(),
            row <= m_frozenRows ? headerHeight() : headerHeight() - verticalScrollBar()->value()};
}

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
            if (rows.from >= rows.to || cols.from >= cols.to)
                continue;
            result.push_back({QRect(QPoint(cols.from, rows.from), QPoint(cols.to - 1, rows.to - 1)),
                              QPoint(cols.origin, rows.origin), rows.first, rows.last, cols.first,
                              cols.last});
        }
    }
    return result;
}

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
    const QPoint origin = originFor(row, col);
    const QRect rect(QPoint(m_geometry.x(col), m_geometry.y(row)) + origin,
                     QPoint(m_geometry.x(c2 + 1) - 1, m_geometry.y(r2 + 1) - 1) + origin);
    // A scrolled cell is out of sight where the frozen part covers it.
    const int left = col <= m_frozenCols ? headerWidth() : headerWidth() + m_geometry.x(m_frozenCols + 1);
    const int top = row <= m_frozenRows ? headerHeight() : headerHeight() + m_geometry.y(m_frozenRows + 1);
    const QRect shown(QPoint(left, top), QPoint(viewport()->width() - 1, viewport()->height() - 1));
    return rect.intersected(shown);
}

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
    const int sx = pos.x() < hw + fw ? pos.x() - hw : pos.x() - hw + horizontalScrollBar()->value();
    const int sy = pos.y() < hh + fh ? pos.y() - hh : pos.y() - hh + verticalScrollBar()->value();
    if (sx >= m_geometry.totalWidth() || sy >= m_geometry.totalHeight())
        return std::nullopt;
    SheetCell cell{m_geometry.rowAt(sy), m_geometry.columnAt(sx)};
    if (const std::optional<grid::CellRange> merged = m_model->workbook().mergedRangeAt(cell.row, cell.col))
        cell = {merged->row1, merged->col1};
    return cell;
}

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

// ---- Painting -------------------------------------------------------------------------

void SheetView::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), OUTSIDE_SHEET);
    if (!m_model)
        return;
    const grid::Workbook &wb = m_model->workbook();
    CellPainter cells(wb, m_geometry);
    const bool gridLines = wb.View().ShowGridLines;
    for (const Pane &pane : panes()) {
        painter.save();
        painter.setClipRect(pane.area);
        const QRect sheet(pane.origin, QSize(m_geometry.totalWidth(), m_geometry.totalHeight()));
        painter.fillRect(sheet.intersected(pane.area), Qt::white);
        cells.paint(painter, pane.r1, pane.r2, pane.c1, pane.c2, pane.origin, gridLines);
        paintSelection(painter, pane);
        painter.restore();
    }
    const int hw = headerWidth();
    const int hh = headerHeight();
    painter.setPen(FROZEN_LINE);
    if (m_frozenRows > 0) {
        const int y = hh + m_geometry.y(m_frozenRows + 1) - 1;
        painter.drawLine(hw, y, std::min(viewport()->width(), hw + m_geometry.totalWidth()), y);
    }
    if (m_frozenCols > 0) {
        const int x = hw + m_geometry.x(m_frozenCols + 1) - 1;
        painter.drawLine(x, hh, x, std::min(viewport()->height(), hh + m_geometry.totalHeight()));
    }
    paintHeaders(painter);
}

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
            if (pane.r1 != 1 && m_frozenRows > 0)
                continue;
            painter.save();
            painter.setClipRect(QRect(pane.area.left(), 0, pane.area.width(), hh));
            for (int c = pane.c1; c <= pane.c2; ++c) {
                if (m_geometry.width(c) == 0)
                    continue;
                const QRect rect(pane.origin.x() + m_geometry.x(c), 0, m_geometry.width(c), hh);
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

// ---- Moving -----------------------------------------------------------------------------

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
    if (m_editing)
        commitEdit();
    grid::Workbook &wb = m_model->workbook();
    row = std::clamp(row, 1, wb.MaxRow());
    col = std::clamp(col, 1, wb.MaxCol());
    if (const std::optional<grid::CellRange> merged = wb.mergedRangeAt(row, col)) {
        row = merged->row1;
        col = merged->col1;
    }
    wb.MoveActiveCell(row, col);
    m_anchor = {row, col};
    scrollToCell(row, col);
}

void SheetView::moveBy(int dRows, int dCols, bool extend)
{
    if (!m_model)
        return;
    const grid::Workbook &wb = m_model->workbook();
    SheetCell from = active();
    if (extend) {
        const grid::CellRange selection = wb.Selection();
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
    if (m_editing)
        commitEdit();
    m_model->workbook().SelectRange(std::min(m_anchor.row, row), std::min(m_anchor.col, col),
                                    std::max(m_anchor.row, row), std::max(m_anchor.col, col));
    scrollToCell(row, col);
}

// ---- Editing ----------------------------------------------------------------------------

bool SheetView::beginEdit(const std::optional<QString> &initial)
{
    if (m_editing)
        return true;
    if (!m_model)
        return false;
    const SheetCell cell = active();
    const QModelIndex index = m_model->index(cell.row - 1, cell.col - 1);
    if (!index.isValid() || !(m_model->flags(index) & Qt::ItemIsEditable))
        return false;
    bool cancel = false;
    emit startEdit(cell.row, cell.col, initial.value_or(QString()), &cancel);
    if (cancel || !m_model)
        return false;
    m_editing = true;
    m_typing = initial.has_value();
    m_editCell = cell;
    const grid::Workbook &wb = m_model->workbook();
    const grid::Style &style = wb.CellStyle(cell.row, cell.col);
    QString family;
    double size = 0;
    wb.GetDefaultCellFont(family, size);
    QFont font = SheetGeometry::scaledFont(style.fontName.isEmpty() ? family : style.fontName,
                                           style.fontSize > 0 ? style.fontSize : size, m_geometry.zoom());
    font.setBold(style.bold);
    font.setItalic(style.italic);
    m_editor->setFont(font);
    m_editor->setText(initial ? *initial : m_model->data(index, Qt::EditRole).toString());
    m_editor->setCursorPosition(static_cast<int>(m_editor->text().size()));
    placeEditor();
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    return true;
}

void SheetView::placeEditor()
{
    if (!m_editing)
        return;
    QRect rect = visualCellRect(m_editCell.row, m_editCell.col);
    if (rect.isEmpty()) {
        // Scrolled out of sight: the edit stays open where the cell would be.
        rect = QRect(originFor(m_editCell.row, m_editCell.col) +
                         QPoint(m_geometry.x(m_editCell.col), m_geometry.y(m_editCell.row)),
                     QSize(m_geometry.width(m_editCell.col), m_geometry.height(m_editCell.row)));
    }
    const int minWidth = m_editor->fontMetrics().horizontalAdvance(m_editor->text()) + 12;
    rect.setWidth(std::max(rect.width(), std::min(minWidth, viewport()->width() - rect.left())));
    rect.setHeight(std::max(rect.height(), m_editor->fontMetrics().height() + 4));
    m_editor->setGeometry(rect);
}

void SheetView::commitEdit()
{
    if (!m_editing)
        return;
    m_editing = false;
    QString entry = m_editor->text();
    const SheetCell cell = m_editCell;
    m_editor->hide();
    setFocus(Qt::OtherFocusReason);
    bool cancel = false;
    emit endEdit(cell.row, cell.col, &entry, &cancel);
    if (!cancel && m_model)
        m_model->setData(m_model->index(cell.row - 1, cell.col - 1), entry);
    viewport()->update();
}

void SheetView::cancelEdit()
{
    if (!m_editing)
        return;
    m_editing = false;
    m_editor->hide();
    if (hasFocus() || m_editor->hasFocus())
        setFocus(Qt::OtherFocusReason);
    viewport()->update();
}

void SheetView::clearActiveCell()
{
    if (!m_model)
        return;
    const SheetCell cell = active();
    const QModelIndex index = m_model->index(cell.row - 1, cell.col - 1);
    if (!index.isValid() || !(m_model->flags(index) & Qt::ItemIsEditable))
        return;
    bool cancel = false;
    emit startEdit(cell.row, cell.col, QString(), &cancel);
    if (cancel || !m_model)
        return;
    QString entry;
    emit endEdit(cell.row, cell.col, &entry, &cancel);
    if (!cancel && m_model)
        m_model->setData(index, entry);
}

bool SheetView::editorKey(QKeyEvent *event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        commitEdit();
        moveBy(shift ? -1 : 1, 0);
        return true;
    case Qt::Key_Tab:
        commitEdit();
        moveBy(0, 1);
        return true;
    case Qt::Key_Backtab:
        commitEdit();
        moveBy(0, -1);
        return true;
    case Qt::Key_Escape:
        cancelEdit();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        commitEdit();
        moveBy(event->key() == Qt::Key_Up ? -1 : 1, 0);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!m_typing)
            return false;
        commitEdit();
        moveBy(0, event->key() == Qt::Key_Left ? -1 : 1);
        return true;
    default:
        return false;
    }
}

bool SheetView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor) {
        if (event->type() == QEvent::KeyPress && m_editing)
            return editorKey(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::FocusOut && m_editing) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Another window coming up (a message, a menu) keeps the edit open; the user
            // going elsewhere in this window ends it.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                commitEdit();
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool SheetView::focusNextPrevChild(bool /*next*/)
{
    // Tab moves between cells, not out of the grid.
    return false;
}

void SheetView::keyPressEvent(QKeyEvent *event)
{
    if (m_editing) {
        // Keys that reach the grid while a cell is being edited belong to the edit; the
        // ones the editor leaves (a lone Shift) come back here and end.
        if (m_forwarding || editorKey(event)) {
            event->ignore();
            return;
        }
        m_forwarding = true;
        QApplication::sendEvent(m_editor, event);
        m_forwarding = false;
        return;
    }
    if (!m_model) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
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
        moveBy(shift ? -1 : 1, 0);
        return;
    case Qt::Key_PageDown:
        moveBy(visibleScrollRows(), 0, shift);
        return;
    case Qt::Key_PageUp:
        moveBy(-visibleScrollRows(), 0, shift);
        return;
    case Qt::Key_Home:
        moveTo(ctrl ? 1 : active().row, 1);
        return;
    case Qt::Key_End:
        if (ctrl)
            moveTo(wb.MaxRow(), wb.MaxCol());
        else
            moveTo(active().row, wb.MaxCol());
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
    if (m_editing)
        commitEdit();
    m_pressCell.reset();
    m_dragged = false;
    const std::optional<SheetCell> cell = cellAt(event->position().toPoint());
    if (!cell || !m_model)
        return;
    grid::Workbook &wb = m_model->workbook();
    if (event->button() == Qt::LeftButton) {
        if (event->modifiers() & Qt::ShiftModifier) {
            wb.SelectRange(std::min(m_anchor.row, cell->row), std::min(m_anchor.col, cell->col),
                           std::max(m_anchor.row, cell->row), std::max(m_anchor.col, cell->col));
        } else {
            wb.MoveActiveCell(cell->row, cell->col);
            m_anchor = *cell;
        }
        m_pressCell = cell;
    } else if (event->button() == Qt::RightButton) {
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
    if (!cell || *cell == *m_pressCell)
        return;
    m_dragged = true;
    m_model->workbook().SelectRange(std::min(m_anchor.row, cell->row), std::min(m_anchor.col, cell->col),
                                    std::max(m_anchor.row, cell->row), std::max(m_anchor.col, cell->col));
}

void SheetView::mouseReleaseEvent(QMouseEvent *event)
{
    const std::optional<SheetCell> pressed = m_pressCell;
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
