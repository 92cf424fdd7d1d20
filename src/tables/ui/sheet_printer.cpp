/*
 * Turns the cells of a workbook into pages on a printer or in a PDF held in memory. Both ways end
 * in paintPages(), which first asks pages() for the scale and for the row and column runs of each
 * page, then draws them one by one. Sheet sizes are measured in pixels at zoom 1 and converted to
 * points for the paper. pages() and paintPages() each build that geometry from the same workbook,
 * so it must not change between the two calls.
 */
#include "tables/ui/sheet_printer.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

#include "grid/workbook.h"
#include "tables/ui/cell_painter.h"
#include "tables/ui/sheet_geometry.h"

namespace tables::ui {

namespace {

/// The part of the sheet to print: the print area, else the cells in use.
grid::CellRange printRange(const grid::Workbook &wb)
{
    if (wb.Print().PrintArea)
        return *wb.Print().PrintArea;
    // Starting from 1, a sheet without any content still yields cell (1, 1), and so one page.
    int lastRow = 1;
    int lastCol = 1;
    for (const auto &[key, cell] : wb.data().cells) {
        // A cell that only carries a style does not stretch the printout, while a formula counts
        // even if its result is empty.
        if (cell.value.isEmpty() && !cell.hasFormula())
            continue;
        lastRow = std::max(lastRow, key.row);
        lastCol = std::max(lastCol, key.col);
    }
    return {1, 1, std::min(lastRow, wb.MaxRow()), std::min(lastCol, wb.MaxCol())};
}

/// Splits the sections first..last, of sizes given by `edge`, into runs that fit `room`.
template <typename Edge> std::vector<std::pair<int, int>> split(int first, int last, double room, Edge edge)
{
    std::vector<std::pair<int, int>> runs;
    int start = first;
    while (start <= last) {
        int end = start;
        // edge(i) is where section i starts, so edge(end + 2) is the end of the next candidate.
        // With sizes 40, 40, 40 and room 90, sections 1 and 2 take 80 and fit, a third would make
        // 120, so the runs are 1..2 and 3..3. A section larger than the room still gets a run of
        // its own, which keeps the loop advancing.
        while (end < last && edge(end + 2) - edge(start) <= room)
            ++end;
        runs.emplace_back(start, end);
        start = end + 1;
    }
    return runs;
}

constexpr double POINTS_PER_PIXEL = 72.0 / 96.0;

} // namespace

// Only a reference is kept, so the workbook must outlive the printer object.
SheetPrinter::SheetPrinter(const grid::Workbook &wb)
    : m_wb(wb)
{
}

// The paper size stays as the printer has it; pdf() is the one that fixes A4.
void SheetPrinter::setUpPrinter(QPrinter &printer) const
{
    const grid::PrintSetup &p = m_wb.Print();
    printer.setPageOrientation(p.PrintLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(
        QMarginsF(p.PrintLeftMargin, p.PrintTopMargin, p.PrintRightMargin, p.PrintBottomMargin),
        QPageLayout::Inch);
}

std::vector<SheetPrinter::Page> SheetPrinter::pages(const QSizeF &printablePoints, double *scaleOut) const
{
    SheetGeometry geometry;
    geometry.update(m_wb, 1.0);
    const grid::CellRange range = printRange(m_wb);
    const grid::PrintSetup &p = m_wb.Print();
    const double width = (geometry.x(range.col2 + 1) - geometry.x(range.col1)) * POINTS_PER_PIXEL;
    const double height = (geometry.y(range.row2 + 1) - geometry.y(range.row1)) * POINTS_PER_PIXEL;
    double scale = std::clamp(p.PrintScale, 10, 400) / 100.0;
    // Fitting replaces PrintScale altogether. A range 1000 points wide on one page of 500 gives
    // 0.5; a range that already fits stays at 1.0. The size checks keep the divisions below away
    // from zero.
    if (p.PrintFitToPages && width > 0 && height > 0) {
        // Shrinks to fit; 0 pages in one direction leaves that direction free.
        double fit = 1.0;
        if (p.PrintPagesWide > 0)
            fit = std::min(fit, printablePoints.width() * p.PrintPagesWide / width);
        if (p.PrintPagesTall > 0)
            fit = std::min(fit, printablePoints.height() * p.PrintPagesTall / height);
        scale = std::max(0.1, fit);
    }
    if (scaleOut)
        *scaleOut = scale;
    // The room is converted back to sheet pixels: 540 points at scale 0.5 are 540 / 0.375 = 1440.
    // The extra half pixel keeps a rounding error in a fitted scale from pushing the last column
    // or row onto another page.
    const double roomX = printablePoints.width() / (scale * POINTS_PER_PIXEL) + 0.5;
    const double roomY = printablePoints.height() / (scale * POINTS_PER_PIXEL) + 0.5;
    const auto colRuns = split(range.col1, range.col2, roomX, [&](int i) { return geometry.x(i); });
    const auto rowRuns = split(range.row1, range.row2, roomY, [&](int i) { return geometry.y(i); });
    std::vector<Page> result;
    // Down first, then across, as spreadsheets number their pages.
    for (const auto &[c1, c2] : colRuns) {
        for (const auto &[r1, r2] : rowRuns)
            result.push_back({r1, r2, c1, c2});
    }
    return result;
}

QByteArray SheetPrinter::pdf(const QString &title) const
{
    const grid::PrintSetup &p = m_wb.Print();
    const QPageLayout layout(
        QPageSize(QPageSize::A4), p.PrintLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(p.PrintLeftMargin, p.PrintTopMargin, p.PrintRightMargin, p.PrintBottomMargin),
        QPageLayout::Inch);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own block so that it is finished with the buffer before the
        // bytes are read.
        QPdfWriter writer(&buffer);
        writer.setPageLayout(layout);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Conto Annuale"));
        paintPages(writer, layout.paintRect(QPageLayout::Point).size());
    }
    return buffer.data();
}

void SheetPrinter::print(QPrinter &printer) const
{
    const QSizeF printable = printer.pageLayout().paintRect(QPageLayout::Point).size();
    paintPages(printer, printable);
}

void SheetPrinter::paintPages(QPagedPaintDevice &device, const QSizeF &printablePoints) const
{
    double scale = 1.0;
    const std::vector<Page> all = pages(printablePoints, &scale);
    SheetGeometry geometry;
    geometry.update(m_wb, 1.0);
    const grid::PrintSetup &p = m_wb.Print();
    QPainter painter(&device);
    // Device pixels per point of the printable area.
    const double devicePerPoint = device.width() / printablePoints.width();
    CellPainter cells(m_wb, geometry);
    bool first = true;
    for (const Page &page : all) {
        // Starting the painter already opens the first page, so a new one is asked for only before
        // the later pages; otherwise the output would begin with a blank sheet.
        if (!first)
            device.newPage();
        first = false;
        const double w = (geometry.x(page.c2 + 1) - geometry.x(page.c1)) * POINTS_PER_PIXEL * scale;
        const double h = (geometry.y(page.r2 + 1) - geometry.y(page.r1)) * POINTS_PER_PIXEL * scale;
        // A page holding a section larger than the paper would give a negative offset; it starts
        // at the margin instead.
        const double left = p.PrintHCenter ? std::max(0.0, (printablePoints.width() - w) / 2) : 0.0;
        const double top = p.PrintVCenter ? std::max(0.0, (printablePoints.height() - h) / 2) : 0.0;
        painter.save();
        // Coordinates pass through these steps from last to first: sheet pixels are scaled to
        // points, shifted by the centring offset, then scaled to device pixels. The shift must
        // stand between the two scalings because left and top are in points.
        painter.scale(devicePerPoint, devicePerPoint);
        painter.translate(left, top);
        painter.scale(POINTS_PER_PIXEL * scale, POINTS_PER_PIXEL * scale);
        // Moves the page's first cell to (0, 0): a page whose first column starts at 300 is drawn
        // with an origin of -300. The clip below starts at that same corner.
        const QPoint origin(-geometry.x(page.c1), -geometry.y(page.r1));
        painter.setClipRect(QRect(0, 0, geometry.x(page.c2 + 1) - geometry.x(page.c1),
                                  geometry.y(page.r2 + 1) - geometry.y(page.r1)));
        cells.paint(painter, page.r1, page.r2, page.c1, page.c2, origin, p.PrintGridLines);
        painter.restore();
    }
}

} // namespace tables::ui
