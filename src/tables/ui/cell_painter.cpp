/*
 * Paints a block of grid cells with a QPainter, on screen or on another paint device. The paint()
 * method clips the request to the sheet, then works in passes whose order matters: grid lines,
 * fills, texts, borders. Positions and zoom come from the geometry, values and styles from the
 * workbook. Unwrapped text may run over empty neighbours, so the text pass works out a text
 * rectangle apart from the cell rectangle; numbers and wrapped texts stay inside their cell and
 * are replaced by '#' or set smaller instead.
 */
#include "tables/ui/cell_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <vector>

#include "grid/workbook.h"

namespace tables::ui {

namespace {

// Red sits in the high byte: 0xFF8000 gives red 255, green 128, blue 0. Bits above the 24th are
// ignored.
QColor rgb(grid::Rgb value)
{
    return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

int lineWidth(grid::LineStyle line)
{
    switch (line) {
    case grid::LineStyle::Medium:
        return 2;
    case grid::LineStyle::Thick:
    case grid::LineStyle::Double:
        return 3;
    default:
        return 1;
    }
}

// With General the kind of value decides: numbers go right, errors to the centre, the rest left. A
// vertical setting other than Center or Top ends at the bottom.
Qt::Alignment alignmentFor(const grid::Style &style, const grid::CellValue &value)
{
    Qt::Alignment h = Qt::AlignLeft;
    switch (style.hAlign) {
    case grid::HAlign::General:
        h = value.kind == grid::CellValue::Kind::Number
                ? Qt::AlignRight
                : (value.kind == grid::CellValue::Kind::Error ? Qt::AlignHCenter : Qt::AlignLeft);
        break;
    case grid::HAlign::Left:
        h = Qt::AlignLeft;
        break;
    case grid::HAlign::Center:
        h = Qt::AlignHCenter;
        break;
    case grid::HAlign::Right:
        h = Qt::AlignRight;
        break;
    case grid::HAlign::Justify:
        h = Qt::AlignJustify;
        break;
    }
    Qt::Alignment v = Qt::AlignBottom;
    if (style.vAlign == grid::VAlign::Center)
        v = Qt::AlignVCenter;
    else if (style.vAlign == grid::VAlign::Top)
        v = Qt::AlignTop;
    return h | v;
}

} // namespace

// With 50 pixels and a '#' 8 pixels wide, a longer number becomes six '#'. At least one '#' is
// returned even for a zero or negative width, and the lower bound on the '#' width keeps the
// division from dividing by zero.
QString fittedNumber(const QString &text, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const int hash = std::max(1, metrics.horizontalAdvance(QLatin1Char('#')));
    return QString(std::max(1, width / hash), QLatin1Char('#'));
}

// Tries ever smaller sizes and returns the first at which the wrapped text fits both ways. If none
// fits, the smallest size comes back and the caller's clip cuts the rest. The device is needed
// because a size in points covers a different number of pixels on a printer than on a screen.
QFont fittedWrappedFont(const QFont &font, const QString &text, const QRect &area, int flags, QPaintDevice *device)
{
    const auto fits = [&](const QFont &f) {
        const QRect needed = QFontMetrics(f, device).boundingRect(area, flags | Qt::TextWordWrap, text);
        return needed.width() <= area.width() && needed.height() <= area.height();
    };
    QFont fitted = font;
    if (fits(fitted))
        return fitted;
    // The grid sets its fonts in pixels (scaled by the zoom), prints and tests in points.
    if (font.pixelSize() > 0) {
        // The floor is 60% of the size but at least 6 pixels: a 20-pixel font is tried from 19
        // down to 12.
        const int smallest = std::max(6, static_cast<int>(std::lround(font.pixelSize() * 0.6)));
        for (int next = font.pixelSize() - 1; next >= smallest; --next) {
            fitted.setPixelSize(next);
            if (fits(fitted))
                return fitted;
        }
        // A font already below the floor must not grow: at 5 pixels the floor is 6, the loop does
        // not run, and 5 is kept.
        fitted.setPixelSize(std::min(font.pixelSize(), smallest));
        return fitted;
    }
    const qreal size = font.pointSizeF();
    if (size <= 0)
        return fitted;
    // Same search in half-point steps: 10 points are tried from 9.5 down to 6.
    const qreal smallest = std::max(5.0, size * 0.6);
    for (qreal next = size - 0.5; next >= smallest; next -= 0.5) {
        fitted.setPointSizeF(next);
        if (fits(fitted))
            return fitted;
    }
    fitted.setPointSizeF(std::min(size, smallest));
    return fitted;
}

CellPainter::CellPainter(const grid::Workbook &wb, const SheetGeometry &geometry)
    : m_wb(wb)
    , m_geometry(geometry)
{
}

// Fonts are built on first use and kept under the style index alone, so an entry carries the zoom
// and the default font that held when it was built.
const QFont &CellPainter::fontFor(int styleIndex, const grid::Style &style) const
{
    auto it = m_fonts.find(styleIndex);
    if (it != m_fonts.end())
        return *it;
    QString family;
    double size = 0;
    m_wb.GetDefaultCellFont(family, size);
    // A style without a font name or with no positive size takes that part from the workbook's
    // default font.
    QFont font = SheetGeometry::scaledFont(style.fontName.isEmpty() ? family : style.fontName,
                                           style.fontSize > 0 ? style.fontSize : size, m_geometry.zoom());
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    return *m_fonts.insert(styleIndex, font);
}

// Any cell of a merged range yields the rectangle of the whole range, cut at the last row and
// column of the geometry.
QRect CellPainter::cellRect(int row, int col, QPoint origin) const
{
    int r2 = row;
    int c2 = col;
    if (const std::optional<grid::CellRange> merged = m_wb.mergedRangeAt(row, col)) {
        row = merged->row1;
        col = merged->col1;
        r2 = std::min(merged->row2, m_geometry.rows());
        c2 = std::min(merged->col2, m_geometry.cols());
    }
    // QRect includes both corner points, hence the -1: a column from x 100 whose successor starts
    // at 160 spans 100 to 159.
    return QRect(QPoint(m_geometry.x(col), m_geometry.y(row)) + origin,
                 QPoint(m_geometry.x(c2 + 1) - 1, m_geometry.y(r2 + 1) - 1) + origin);
}

// Tells towards which side a text may leave its cell, which is away from the edge it is aligned
// to. Numbers, wrapped, justified and merged cells stay inside.
CellPainter::RunOn CellPainter::runOn(int row, int col) const
{
    const grid::Cell *cell = m_wb.cell(row, col);
    if (!cell || cell->value.kind != grid::CellValue::Kind::Text)
        return RunOn::None;
    const grid::Style &style = m_wb.CellStyle(row, col);
    if (style.wrap || m_wb.mergedRangeAt(row, col))
        return RunOn::None;
    switch (style.hAlign) {
    case grid::HAlign::General:
    case grid::HAlign::Left:
        return RunOn::Right;
    case grid::HAlign::Right:
        return RunOn::Left;
    case grid::HAlign::Center:
        return RunOn::Both;
    default:
        return RunOn::None;
    }
}

// An empty cell that only carries a style, such as a fill, still counts as free; a cell of a
// merged range does not, even when empty.
bool CellPainter::isFree(int row, int col) const
{
    const grid::Cell *cell = m_wb.cell(row, col);
    return (!cell || cell->value.isEmpty()) && !m_wb.mergedRangeAt(row, col);
}

// Returns the last free column in an unbroken run to the right, `limit` included, or `col` itself
// when its neighbour is taken. With columns 3 and 4 empty and 5 filled, a text in column 2 reaches
// 4. The text's own width plays no part.
int CellPainter::overflowEnd(int row, int col, int limit) const
{
    int end = col;
    while (end < limit && isFree(row, end + 1))
        ++end;
    return end;
}

int CellPainter::overflowStart(int row, int col, int limit) const
{
    int start = col;
    while (start > limit && isFree(row, start - 1))
        --start;
    return start;
}

// Gives the rectangle a text may be drawn and clipped in: the cell itself when the text fits or
// may not run on, otherwise the cell widened over free neighbours.
QRect CellPainter::textRectFor(int row, int col, const QRect &cellRect, QPoint origin) const
{
    const RunOn side = runOn(row, col);
    if (side == RunOn::None)
        return cellRect;
    // The pointer needs no test here, since runOn() answers None for a missing cell.
    const grid::Cell *cell = m_wb.cell(row, col);
    const grid::Style &style = m_wb.CellStyle(row, col);
    // Both paddings are counted because paintText() takes one off each side again.
    const int needed =
        QFontMetrics(fontFor(cell->style, style)).horizontalAdvance(m_wb.CellFormattedText(row, col)) +
        2 * padding();
    if (needed <= cellRect.width())
        return cellRect;
    QRect rect = cellRect;
    if (side == RunOn::Right) {
        rect.setRight(m_geometry.x(overflowEnd(row, col, m_geometry.cols()) + 1) - 1 + origin.x());
        return rect;
    }
    if (side == RunOn::Left) {
        rect.setLeft(m_geometry.x(overflowStart(row, col, 1)) + origin.x());
        return rect;
    }
    // Centred text spreads evenly over the free cells on both sides, as far as it needs.
    const int spare = (needed - cellRect.width() + 1) / 2;
    // The spare width is rounded up per side: a need of 101 in a 60-pixel cell gives 21 on each
    // side, unless the free cells end sooner.
    const int left = std::max(m_geometry.x(overflowStart(row, col, 1)) + origin.x(), cellRect.left() - spare);
    const int right = std::min(m_geometry.x(overflowEnd(row, col, m_geometry.cols()) + 1) - 1 + origin.x(),
                               cellRect.right() + spare);
    // Both sides grow by the smaller reach, or the text would no longer be centred on its cell.
    // With 5 pixels free on the left and 21 on the right, each side gets 5.
    const int reach = std::min(cellRect.left() - left, right - cellRect.right());
    return cellRect.adjusted(-reach, 0, reach, 0);
}

int CellPainter::padding() const
{
    // Truncation keeps this at 2 pixels until the zoom reaches 150%, where it becomes 3.
    return std::max(2, static_cast<int>(2 * m_geometry.zoom()));
}

void CellPainter::drawBorder(QPainter &painter, const grid::Border &border, QPoint from, QPoint to)
{
    if (border.line == grid::LineStyle::None)
        return;
    QPen pen(rgb(border.color));
    pen.setWidth(lineWidth(border.line));
    // Qt's default square cap would lengthen a thick line by half its width beyond each end.
    pen.setCapStyle(Qt::FlatCap);
    if (border.line == grid::LineStyle::Dashed)
        pen.setStyle(Qt::DashLine);
    else if (border.line == grid::LineStyle::Dotted || border.line == grid::LineStyle::Hair)
        pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    if (border.line == grid::LineStyle::Double) {
        QPen thin = pen;
        thin.setWidth(1);
        painter.setPen(thin);
        // The two thin lines lie one pixel either side of the edge, moved sideways for a vertical
        // edge and up and down for a horizontal one, which leaves a one-pixel gap.
        const QPoint shift = from.x() == to.x() ? QPoint(1, 0) : QPoint(0, 1);
        painter.drawLine(from - shift, to - shift);
        painter.drawLine(from + shift, to + shift);
        return;
    }
    painter.drawLine(from, to);
}

void CellPainter::paintBorders(QPainter &painter, const QRect &rect, const grid::Style &style) const
{
    drawBorder(painter, style.top, rect.topLeft(), rect.topRight());
    drawBorder(painter, style.bottom, rect.bottomLeft(), rect.bottomRight());
    drawBorder(painter, style.left, rect.topLeft(), rect.bottomLeft());
    drawBorder(painter, style.right, rect.topRight(), rect.bottomRight());
}

void CellPainter::paintText(QPainter &painter, int row, int col, const QRect &cellRect, const QRect &textRect)
{
    const grid::Cell *cell = m_wb.cell(row, col);
    if (!cell || cell->value.isEmpty())
        return;
    const QString text = m_wb.CellFormattedText(row, col);
    if (text.isEmpty())
        return;
    const grid::Style &style = m_wb.CellStyle(row, col);
    painter.setFont(fontFor(cell->style, style));
    painter.setPen(style.textColor ? rgb(*style.textColor) : QColor(Qt::black));
    const int pad = padding();
    Qt::Alignment alignment = alignmentFor(style, cell->value);
    int flags = static_cast<int>(alignment);
    if (style.wrap)
        flags |= Qt::TextWordWrap;
    const QRect inner = textRect.adjusted(pad, 0, -pad, 0);
    // Every kind other than Text counts as a number here, so an error value too wide for its cell
    // also turns into '#'.
    const bool number = cell->value.kind != grid::CellValue::Kind::Text;
    // A text that needs more room than it has shows its beginning, never only its end.
    if (!number && !style.wrap && painter.fontMetrics().horizontalAdvance(text) > inner.width())
        flags = (flags & ~static_cast<int>(Qt::AlignHorizontal_Mask)) | Qt::AlignLeft;
    // A wrapped text that needs more room than its cell (a word wider than the column, more
    // lines than the row holds) is set smaller, so that it shows whole inside its cell.
    if (!number && style.wrap)
        painter.setFont(fittedWrappedFont(painter.font(), text, inner, flags, painter.device()));
    // Numbers never run on and are never cut: one too wide for its cell shows as a row of
    // '#', so that no digit the cell holds is ever hidden behind a misleading rest.
    const QString shown = number ? fittedNumber(text, painter.fontMetrics(), inner.width()) : text;
    painter.save();
    // Intersecting keeps a clip the caller has set in force; the save and restore around it undo
    // only this narrowing, while the font and pen set above stay on the painter.
    painter.setClipRect(number ? cellRect : textRect, Qt::IntersectClip);
    painter.drawText(inner, flags, shown);
    painter.restore();
}

// The set is held by pointer, not copied, so it must stay alive as long as this painter may use
// it.
void CellPainter::setHighlighted(const QSet<QPoint> *cells, const QColor &colour)
{
    m_highlighted = cells;
    m_highlightColour = colour;
}

void CellPainter::paint(QPainter &painter, int r1, int r2, int c1, int c2, QPoint origin, bool gridLines)
{
    const int lastRow = m_geometry.rows();
    const int lastCol = m_geometry.cols();
    r1 = std::max(r1, 1);
    c1 = std::max(c1, 1);
    r2 = std::min(r2, lastRow);
    c2 = std::min(c2, lastCol);
    if (r1 > r2 || c1 > c2)
        return;

    std::vector<grid::CellRange> merged;
    // A range that touches the block at all is painted whole, even where it extends beyond the
    // block.
    for (const grid::CellRange &range : m_wb.mergedRanges()) {
        if (range.intersects(grid::CellRange(r1, c1, r2, c2)))
            merged.push_back(range);
    }
    const auto insideMerged = [&](int r, int c) {
        return std::any_of(merged.begin(), merged.end(),
                           [&](const grid::CellRange &m) { return m.contains(r, c); });
    };

    if (gridLines) {
        painter.setPen(QColor(0xD0, 0xD0, 0xD0));
        const int left = m_geometry.x(c1) + origin.x();
        const int right = m_geometry.x(c2 + 1) + origin.x();
        const int top = m_geometry.y(r1) + origin.y();
        const int bottom = m_geometry.y(r2 + 1) + origin.y();
        // Each line takes the last pixel of the column before it, so the loop runs one past c2 to
        // close the block. Fills come later and cover the lines inside their own rectangle.
        for (int c = c1; c <= c2 + 1; ++c)
            painter.drawLine(m_geometry.x(c) + origin.x() - 1, top, m_geometry.x(c) + origin.x() - 1, bottom);
        for (int r = r1; r <= r2 + 1; ++r)
            painter.drawLine(left, m_geometry.y(r) + origin.y() - 1, right, m_geometry.y(r) + origin.y() - 1);
    }

    // Fills first, then texts, then borders, so that neither hides the other.
    for (int r = r1; r <= r2; ++r) {
        if (m_geometry.height(r) == 0)
            continue;
        for (int c = c1; c <= c2; ++c) {
            if (m_geometry.width(c) == 0 || insideMerged(r, c))
                continue;
            const grid::Style &style = m_wb.CellStyle(r, c);
            // A highlight replaces the cell's own fill. A cell with neither is left untouched, so
            // the grid lines stay visible around it.
            if (isHighlighted(r, c))
                painter.fillRect(cellRect(r, c, origin), m_highlightColour);
            else if (style.fillColor)
                painter.fillRect(cellRect(r, c, origin), rgb(*style.fillColor));
        }
    }
    // A merged range is filled even without a fill colour, in white, or the grid lines just drawn
    // would cross it. Its top-left cell alone decides colour and highlight.
    for (const grid::CellRange &m : merged) {
        const grid::Style &style = m_wb.CellStyle(m.row1, m.col1);
        const QRect rect = cellRect(m.row1, m.col1, origin);
        if (isHighlighted(m.row1, m.col1))
            painter.fillRect(rect, m_highlightColour);
        else
            painter.fillRect(rect, style.fillColor ? rgb(*style.fillColor) : QColor(Qt::white));
    }

    for (int r = r1; r <= r2; ++r) {
        if (m_geometry.height(r) == 0)
            continue;
        // Text that starts outside the painted columns may run on into them: the nearest
        // filled cell on either side is painted too, and the clip keeps what shows.
        int first = c1;
        // If c1 is 5 and columns 3 to 5 are empty, overflowStart() gives 3 and the step back makes
        // 2 the first cell painted. When c1 itself is filled, no text from the left can pass it.
        if (first > 1 && isFree(r, first)) {
            first = overflowStart(r, first, 1);
            if (first > 1)
                --first;
        }
        int last = c2;
        if (last < lastCol && isFree(r, last)) {
            last = overflowEnd(r, last, lastCol);
            if (last < lastCol)
                ++last;
        }
        for (int c = first; c <= last; ++c) {
            if (m_geometry.width(c) == 0 || insideMerged(r, c))
                continue;
            const QRect rect = cellRect(r, c, origin);
            paintText(painter, r, c, rect, textRectFor(r, c, rect, origin));
        }
    }
    // The top-left cell supplies the text of the whole range, drawn once, with no run-on beyond
    // the range.
    for (const grid::CellRange &m : merged) {
        const QRect rect = cellRect(m.row1, m.col1, origin);
        paintText(painter, m.row1, m.col1, rect, rect);
    }

    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            if (m_geometry.width(c) == 0 || m_geometry.height(r) == 0)
                continue;
            const grid::Style &style = m_wb.CellStyle(r, c);
            if (style.left.line == grid::LineStyle::None && style.right.line == grid::LineStyle::None &&
                style.top.line == grid::LineStyle::None && style.bottom.line == grid::LineStyle::None)
                continue;
            // Each cell of a merged range draws the sides it has on the range's outline, so
            // the outline is complete and the inside stays clear.
            grid::Style sides = style;
            // In a range over rows 2 to 4, a cell in row 3 loses both top and bottom, one in row 2
            // only its bottom.
            for (const grid::CellRange &m : merged) {
                if (!m.contains(r, c))
                    continue;
                if (r > m.row1)
                    sides.top = {};
                if (r < m.row2)
                    sides.bottom = {};
                if (c > m.col1)
                    sides.left = {};
                if (c < m.col2)
                    sides.right = {};
            }
            // Built from the geometry directly, because cellRect() would return the whole merged
            // range for every cell in it.
            const QRect rect(QPoint(m_geometry.x(c), m_geometry.y(r)) + origin,
                             QPoint(m_geometry.x(c + 1) - 1, m_geometry.y(r + 1) - 1) + origin);
            paintBorders(painter, rect, sides);
        }
    }
}

} // namespace tables::ui
