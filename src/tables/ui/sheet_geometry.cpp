#include "tables/ui/sheet_geometry.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "grid/workbook.h"

namespace tables::ui {

QFont SheetGeometry::scaledFont(const QString &family, double points, double zoom)
{
    QFont font(family);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * PIXELS_PER_POINT * zoom))));
    return font;
}

void SheetGeometry::update(const grid::Workbook &wb, double zoom)
{
    m_zoom = zoom;
    QString family;
    double size = 0;
    wb.GetDefaultCellFont(family, size);
    m_defaultFont = scaledFont(family, size, zoom);

    // A column "character" is the width of a digit of the default font, plus a little
    // padding, as spreadsheets measure it.
    const double digit = QFontMetricsF(scaledFont(family, size, 1.0)).horizontalAdvance(QLatin1Char('0'));
    const int cols = wb.MaxCol();
    m_x.assign(static_cast<std::size_t>(cols) + 2, 0);
    for (int c = 1; c <= cols; ++c) {
        int w = 0;
        if (!wb.columnHidden(c)) {
            const double chars = wb.columnWidth(c);
            const double pixels = chars > 0 ? chars * digit + 5.0 : 0.0;
            w = static_cast<int>(std::lround(pixels * zoom));
        }
        m_x[static_cast<std::size_t>(c) + 1] = m_x[static_cast<std::size_t>(c)] + w;
    }
    const int rows = wb.MaxRow();
    m_y.assign(static_cast<std::size_t>(rows) + 2, 0);
    for (int r = 1; r <= rows; ++r) {
        const int h =
            wb.rowHidden(r) ? 0 : static_cast<int>(std::lround(wb.rowHeight(r) * PIXELS_PER_POINT * zoom));
        m_y[static_cast<std::size_t>(r) + 1] = m_y[static_cast<std::size_t>(r)] + h;
    }
}

int SheetGeometry::indexAt(const std::vector<int> &edges, int pos)
{
    // edges[1] is 0, edges[n + 1] the far edge; the index i with edges[i] <= pos < edges[i + 1].
    const int n = static_cast<int>(edges.size()) - 2;
    if (n < 1)
        return 1;
    const auto begin = edges.begin() + 1;
    const auto end = edges.begin() + n + 2;
    auto it = std::upper_bound(begin, end, pos);
    int index = static_cast<int>(it - edges.begin()) - 1;
    index = std::clamp(index, 1, n);
    // Past a run of hidden (zero-width) sections, take the visible one before them.
    while (index > 1 && edges[static_cast<std::size_t>(index) + 1] == edges[static_cast<std::size_t>(index)])
        --index;
    return index;
}

int SheetGeometry::columnAt(int xPos) const
{
    return indexAt(m_x, xPos);
}

int SheetGeometry::rowAt(int yPos) const
{
    return indexAt(m_y, yPos);
}

} // namespace tables::ui
