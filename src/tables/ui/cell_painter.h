#pragma once

#include <QHash>
#include <QPoint>

#include "tables/ui/sheet_geometry.h"

class QPainter;
class QRect;

namespace grid {
class Workbook;
struct Style;
struct Border;
} // namespace grid

namespace tables::ui {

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

private:
    struct TextJob;

    const QFont &fontFor(int styleIndex, const grid::Style &style);
    void paintBorders(QPainter &painter, const QRect &rect, const grid::Style &style) const;
    static void drawBorder(QPainter &painter, const grid::Border &border, QPoint from, QPoint to);
    void paintText(QPainter &painter, int row, int col, const QRect &cellRect, const QRect &textRect);
    /// How far to the right the text of (row, col) may run on over empty cells (its last
    /// column), limited to `limit`.
    int overflowEnd(int row, int col, int limit) const;
    bool runsOn(int row, int col) const;

    const grid::Workbook &m_wb;
    const SheetGeometry &m_geometry;
    QHash<int, QFont> m_fonts;
};

} // namespace tables::ui
