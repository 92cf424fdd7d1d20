#pragma once

#include <QColor>
#include <QHash>
#include <QPoint>
#include <QSet>

#include "tables/ui/sheet_geometry.h"

class QFont;
class QFontMetrics;
class QPaintDevice;
class QPainter;
class QRect;
class QString;

namespace grid {
class Workbook;
struct Style;
struct Border;
} // namespace grid

namespace tables::ui {

/// The text a number shows in a cell `width` pixels wide: itself when it fits, else a row
/// of '#' filling the cell.
QString fittedNumber(const QString &text, const QFontMetrics &metrics, int width);

/// The font a wrapped text is drawn in within `area`: `font` itself when the text fits,
/// else the same font set smaller, step by step, until every word fits the width and every
/// line the height, but never below 60% of its size (nor below 5 points or 6 pixels, for a
/// font set in pixels). `device` gives the resolution the text is measured at.
QFont fittedWrappedFont(const QFont &font, const QString &text, const QRect &area, int flags, QPaintDevice *device);

/// Paints cells of a workbook as the grid shows them and as they print: fills, the
/// values through their number formats, fonts, alignment, wrapping, borders, merged
/// ranges, and text that runs on over empty neighbours. Positions come from a
/// SheetGeometry; `origin` is where the sheet's top-left corner lies on the painter.
class CellPainter
{
public:
    CellPainter(const grid::Workbook &wb, const SheetGeometry &geometry);

    /// Paints rows r1..r2 and columns c1..c2 (merged ranges that reach into them are
    /// painted whole; the painter's clip keeps what falls outside). Grid lines in light
    /// grey when asked.
    void paint(QPainter &painter, int r1, int r2, int c1, int c2, QPoint origin, bool gridLines);

    /// The rectangle of a cell, or of the merged range it belongs to, on the painter.
    QRect cellRect(int row, int col, QPoint origin) const;

    /// Cells (x the column, y the row) painted on `colour` in place of their own fill, so
    /// that they stand out under their values; the set must outlive the painting.
    void setHighlighted(const QSet<QPoint> *cells, const QColor &colour);

private:
    const QFont &fontFor(int styleIndex, const grid::Style &style) const;
    void paintBorders(QPainter &painter, const QRect &rect, const grid::Style &style) const;
    static void drawBorder(QPainter &painter, const grid::Border &border, QPoint from, QPoint to);
    void paintText(QPainter &painter, int row, int col, const QRect &cellRect, const QRect &textRect);
    /// Which way a cell's text may run on over empty neighbours: away from the side its
    /// alignment points to (centred text both ways); wrapped, merged and number cells never.
    enum class RunOn { None, Right, Left, Both };
    RunOn runOn(int row, int col) const;
    /// The cell is empty and not part of a merged range: text may run on over it.
    bool isFree(int row, int col) const;
    /// The last free column right of (row, col), limited to `limit`.
    int overflowEnd(int row, int col, int limit) const;
    /// The first free column left of (row, col), limited to `limit`.
    int overflowStart(int row, int col, int limit) const;
    /// Where the text of (row, col) is drawn: its cell, widened over free neighbours
    /// when the text needs more room.
    QRect textRectFor(int row, int col, const QRect &cellRect, QPoint origin) const;
    int padding() const;
    bool isHighlighted(int row, int col) const { return m_highlighted && m_highlighted->contains(QPoint(col, row)); }

    const grid::Workbook &m_wb;
    const QSet<QPoint> *m_highlighted = nullptr;
    QColor m_highlightColour;
    const SheetGeometry &m_geometry;
    mutable QHash<int, QFont> m_fonts; // by style index, at the geometry's zoom
};

} // namespace tables::ui
