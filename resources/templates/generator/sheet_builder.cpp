/*
 * Assembles one table template in memory and writes it as a workbook file. A SheetLayout, taken
 * from the catalogue or filled in by the caller, fixes the extent that the drawing helpers check
 * their cells against before they touch the workbook. The functions in look supply the shared cell
 * styles that those helpers and the table builders apply. Table content goes in first and save
 * comes last, because it sets the view, printing and protection, calculates the formulas and
 * writes the result.
 */
#include "sheet_builder.h"

#include <QDir>

#include "base/error.h"
#include "store/catalogue.h"

namespace templates {

SheetLayout SheetLayout::fromCatalogue(const QString &stem)
{
    const store::TableDef *def = store::catalogue::byTableName(stem);
    if (!def)
        throw base::Error(QStringLiteral("La tabella %1 non è nel catalogo").arg(stem));
    SheetLayout l;
    l.stem = stem;
    l.frozenFirstRow = def->frozenFirstRow;
    l.frozenRowCount = def->frozenRowCount;
    l.frozenFirstCol = def->frozenFirstCol;
    l.frozenColCount = def->frozenColCount;
    l.lastRow = def->lastRow;
    l.lastCol = def->lastCol;
    l.heading = {def->headingCell.row, def->headingCell.col};
    l.opening = {def->openingCell.row, def->openingCell.col};
    // Read only by save, where it decides how many pages down the printout may take.
    l.accountTable = def->accountTable;
    return l;
}

namespace look {

namespace {

constexpr grid::Rgb BORDER_GREY = 0x808080;
constexpr grid::Rgb HEADING_BLUE = 0xDDEBF7;
constexpr grid::Rgb LABEL_GREY = 0xF2F2F2;
constexpr grid::Rgb TOTAL_YELLOW = 0xFFF2CC;
constexpr grid::Rgb SECTION_BLUE = 0xBDD7EE;
constexpr grid::Rgb BLOCKED_GREY = 0xD9D9D9;

// Common base of the bordered looks; title, subtitle and entity start from a plain style instead,
// so they have no frame.
grid::Style boxed()
{
    grid::Style s;
    s.left = s.top = s.right = s.bottom = thin();
    return s;
}

} // namespace

grid::Border thin()
{
    return {grid::LineStyle::Thin, BORDER_GREY};
}

grid::Style title()
{
    grid::Style s;
    s.bold = true;
    s.fontSize = 12;
    s.vAlign = grid::VAlign::Center;
    return s;
}

grid::Style subtitle()
{
    grid::Style s;
    s.italic = true;
    s.vAlign = grid::VAlign::Center;
    return s;
}

grid::Style heading()
{
    grid::Style s = boxed();
    s.bold = true;
    s.fontSize = 8;
    s.fillColor = HEADING_BLUE;
    s.hAlign = grid::HAlign::Center;
    s.vAlign = grid::VAlign::Center;
    s.wrap = true;
    return s;
}

grid::Style label()
{
    grid::Style s = boxed();
    s.fillColor = LABEL_GREY;
    s.vAlign = grid::VAlign::Center;
    return s;
}

// Starts from label, so a change to the label look also changes the code cells.
grid::Style code()
{
    grid::Style s = label();
    s.hAlign = grid::HAlign::Center;
    return s;
}

grid::Style input()
{
    grid::Style s = boxed();
    s.vAlign = grid::VAlign::Center;
    return s;
}

grid::Style total()
{
    grid::Style s = boxed();
    s.bold = true;
    s.fillColor = TOTAL_YELLOW;
    s.vAlign = grid::VAlign::Center;
    return s;
}

grid::Style section()
{
    grid::Style s = boxed();
    s.bold = true;
    s.fillColor = SECTION_BLUE;
    s.vAlign = grid::VAlign::Center;
    return s;
}

grid::Style note()
{
    grid::Style s = boxed();
    s.wrap = true;
    s.vAlign = grid::VAlign::Top;
    s.hAlign = grid::HAlign::Left;
    return s;
}

grid::Style blocked()
{
    grid::Style s = boxed();
    s.fillColor = BLOCKED_GREY;
    return s;
}

grid::Style entity()
{
    grid::Style s;
    s.bold = true;
    s.hAlign = grid::HAlign::Left;
    s.vAlign = grid::VAlign::Center;
    return s;
}

} // namespace look

SheetBuilder::SheetBuilder(SheetLayout layout)
    : m_layout(std::move(layout))
{
    // Formulas are calculated once, before the file is written.
    m_wb.SetAutoRecalc(false);
    m_wb.SetDefaultCellFont(QStringLiteral("Arial"), 10);
}

// Coordinates are 1-based and both ends are included. With a last row of 58 and a last column of
// 46, (58, 46) passes and (59, 1) throws. A reversed range is refused too, and that order check is
// what lets the four limit tests cover both corners.
void SheetBuilder::requireInside(int r1, int c1, int r2, int c2) const
{
    if (r1 < 1 || c1 < 1 || r2 > m_layout.lastRow || c2 > m_layout.lastCol || r1 > r2 || c1 > c2)
        throw base::Error(QStringLiteral("%1: l'intervallo da (%2, %3) a (%4, %5) è fuori dalla tabella")
                              .arg(m_layout.stem)
                              .arg(r1)
                              .arg(c1)
                              .arg(r2)
                              .arg(c2));
}

grid::RangeEditor SheetBuilder::range(int r1, int c1, int r2, int c2)
{
    requireInside(r1, c1, r2, c2);
    return m_wb.range(grid::CellRange(r1, c1, r2, c2));
}

void SheetBuilder::text(int r, int c, const QString &s, const grid::Style &style)
{
    range(r, c, r, c).setText(s).setStyle(style);
}

// The text goes into the top left cell of the block. An empty text writes no string at all and
// leaves just the styled, merged area, which is how the note lines and the entity heading are
// made.
void SheetBuilder::block(int r1, int c1, int r2, int c2, const QString &s, const grid::Style &style)
{
    grid::RangeEditor cells = range(r1, c1, r2, c2);
    cells.setStyle(style);
    if (r1 != r2 || c1 != c2)
        cells.merge();
    if (!s.isEmpty())
        m_wb.SetCellString(r1, c1, s);
}

// The number format and the unlocking follow the style, so they are applied on top of the input
// look. Unlocking matters because save turns protection on.
void SheetBuilder::inputs(int r1, int c1, int r2, int c2, const QString &format)
{
    range(r1, c1, r2, c2).setStyle(look::input()).setNumberFormat(format).unlock();
}

void SheetBuilder::formula(int r, int c, const QString &f, const QString &format)
{
    // SetCellFormula goes straight to the workbook and not through range, so the extent has to be
    // checked here first.
    requireInside(r, c, r, c);
    // A formula the workbook refuses stops the build. Its text is the last argument put into the
    // message, so a percent sign in it cannot be taken for a placeholder.
    if (!m_wb.SetCellFormula(r, c, f))
        throw base::Error(
            QStringLiteral("%1: formula non valida in (%2, %3): %4").arg(m_layout.stem).arg(r).arg(c).arg(f));
    range(r, c, r, c).setStyle(look::total()).setNumberFormat(format).lock();
}

void SheetBuilder::columnWidth(int c1, int c2, double width)
{
    // Only the columns matter here; row 1 stands in to satisfy the check.
    requireInside(1, c1, 1, c2);
    m_wb.setColumnWidth(c1, c2, width);
}

void SheetBuilder::rowHeight(int r1, int r2, double points)
{
    requireInside(r1, 1, r2, 1);
    m_wb.setRowHeight(r1, r2, points);
}

void SheetBuilder::titleBlock(const QString &title, const QString &subtitle, int subtitleRow)
{
    block(1, 1, 1, m_layout.lastCol, title, look::title());
    rowHeight(1, 1, 22);
    int subtitleEnd = m_layout.lastCol;
    // Subtitle and entity heading are both merged blocks and must not overlap when they share a
    // row. With the heading at (2, 8) and the subtitle in row 2, the subtitle covers columns 1 to
    // 7. A heading in column 1 leaves an end of 0, and the subtitle is then dropped.
    if (subtitleRow == m_layout.heading.row)
        subtitleEnd = m_layout.heading.col - 1;
    if (!subtitle.isEmpty() && subtitleEnd >= 1)
        block(subtitleRow, 1, subtitleRow, subtitleEnd, subtitle, look::subtitle());
}

void SheetBuilder::entityHeading(int lastCol)
{
    const int r = m_layout.heading.row;
    const int c = m_layout.heading.col;
    // A positive lastCol keeps the cells to its right free: buildTabXX19 passes 5 and places its
    // contract label in column 6. A value left of the heading column throws through the range
    // check.
    block(r, c, r, lastCol > 0 ? lastCol : m_layout.lastCol, QString(), look::entity());
}

void SheetBuilder::save(const QString &folder)
{
    const SheetLayout &l = m_layout;
    m_wb.modifyView([&l](grid::SheetView &v) {
        // First row and count together give the pane: 6 and 5 freeze rows 6 to 10. The scroll
        // position starts at the same row and column.
        v.FixedRow = l.frozenFirstRow;
        v.FixedRows = l.frozenRowCount;
        v.FixedCol = l.frozenFirstCol;
        v.FixedCols = l.frozenColCount;
        v.TopRow = l.frozenFirstRow;
        v.LeftCol = l.frozenFirstCol;
        v.ShowGridLines = false;
        v.ShowRowHeading = false;
        v.ShowColHeading = false;
        v.AllowFormulas = false;
    });
    m_wb.modifyPrint([&l](grid::PrintSetup &p) {
        p.PrintLandscape = true;
        p.PrintHCenter = true;
        p.PrintFitToPages = true;
        p.PrintPagesWide = 1;
        p.PrintPagesTall = l.accountTable ? 1 : 15;
    });
    m_wb.SetMaxRow(l.lastRow);
    m_wb.SetMaxCol(l.lastCol);
    m_wb.MoveActiveCell(l.opening.row, l.opening.col);
    m_wb.SetEnableProtection(true);
    // Calculation was off while the cells were filled; it is turned on and run before writing, so
    // that the formulas are calculated when the file is saved.
    m_wb.SetAutoRecalc(true);
    m_wb.Recalc();
    m_wb.WriteWorkbook(QDir(folder).filePath(l.stem + QStringLiteral(".vts")), grid::FILE_TYPE_VTS);
}

} // namespace templates
