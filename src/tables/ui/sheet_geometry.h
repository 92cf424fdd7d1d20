#pragma once

#include <QFont>
#include <vector>

namespace grid {
class Workbook;
}

namespace tables::ui {

/// Where the rows and columns of a sheet lie, in logical pixels (96 to the inch) at a
/// zoom: column widths come from their width in characters of the default font, row
/// heights from their height in points. Hidden rows and columns are 0 wide. Rows and
/// columns count from 1; x(c) is the left edge of column c, x(cols() + 1) the right edge
/// of the sheet.
class SheetGeometry
{
public:
    /// Logical pixels per point.
    static constexpr double PIXELS_PER_POINT = 96.0 / 72.0;

    void update(const grid::Workbook &wb, double zoom);

    int rows() const { return static_cast<int>(m_y.size()) - 2; }
    int cols() const { return static_cast<int>(m_x.size()) - 2; }
    double zoom() const { return m_zoom; }

    int x(int col) const { return m_x[static_cast<std::size_t>(col)]; }
    int y(int row) const { return m_y[static_cast<std::size_t>(row)]; }
    int width(int col) const { return x(col + 1) - x(col); }
    int height(int row) const { return y(row + 1) - y(row); }
    int totalWidth() const { return x(cols() + 1); }
    int totalHeight() const { return y(rows() + 1); }

    /// The column holding x (clamped to the sheet); hidden columns are never returned
    /// unless every column is hidden.
    int columnAt(int x) const;
    int rowAt(int y) const;

    /// The workbook's default font at the zoom, sized in pixels.
    const QFont &defaultFont() const { return m_defaultFont; }

    /// A font in points as the sheet shows it at the zoom (a pixel size, so that a
    /// painter's scale makes it larger or smaller with everything else).
    static QFont scaledFont(const QString &family, double points, double zoom);

private:
    static int indexAt(const std::vector<int> &edges, int pos);

    std::vector<int> m_x{0, 0, 0};
    std::vector<int> m_y{0, 0, 0};
    double m_zoom = 1.0;
    QFont m_defaultFont;
};

} // namespace tables::ui
