#pragma once

#include <QByteArray>
#include <QRect>
#include <QSizeF>
#include <vector>

class QPagedPaintDevice;
class QPrinter;

namespace grid {
class Workbook;
}

namespace tables::ui {

/// Prints a workbook's print area with its print setup: orientation, margins, scale or
/// fit to a number of pages across and down (never enlarged), centring on the page, grid
/// lines when asked. Rows are split into pages down and columns into pages across where
/// the scaled area does not fit.
class SheetPrinter
{
public:
    /// One page: the rows and columns it shows.
    struct Page
    {
        int r1, r2, c1, c2;
    };

    explicit SheetPrinter(const grid::Workbook &wb);

    /// Sets the printer's orientation and margins from the print setup.
    void setUpPrinter(QPrinter &printer) const;
    /// Prints every page on a printer set up with setUpPrinter().
    void print(QPrinter &printer) const;
    /// The same pages as a PDF document on A4 paper with the print setup's orientation and
    /// margins, made in memory.
    QByteArray pdf(const QString &title) const;

    /// The pages for a printable size in points, and the scale used.
    std::vector<Page> pages(const QSizeF &printablePoints, double *scale = nullptr) const;

private:
    void paintPages(QPagedPaintDevice &device, const QSizeF &printablePoints) const;

    const grid::Workbook &m_wb;
};

} // namespace tables::ui
