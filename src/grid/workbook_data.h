#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "grid/cell.h"
#include "grid/cell_range.h"
#include "grid/style.h"

namespace grid {

/// How the sheet is shown. The names are those of the grid properties the table window
/// sets; the grid widget reads them.
struct SheetView
{
    int ViewScale = 100; ///< percent
    int FixedRow = 1;    ///< first frozen row
    int FixedRows = 0;   ///< number of frozen rows (0: none)
    int FixedCol = 1;
    int FixedCols = 0;
    int TopRow = 1;  ///< first row shown below the frozen ones
    int LeftCol = 1; ///< first column shown right of the frozen ones
    bool ShowGridLines = true;
    bool ShowRowHeading = true;
    bool ShowColHeading = true;
    bool ShowTabs = false;
    bool ShowEditBar = false;
    bool ShowHScrollBar = true;
    bool ShowVScrollBar = true;
    bool AllowFormulas = true; ///< a typed entry starting with "=" is a formula
    bool AllowDesigner = false;
    bool AllowDelete = false;

    bool operator==(const SheetView&) const = default;
};

/// How the sheet is printed. Margins in inches, as spreadsheets keep them.
struct PrintSetup
{
    bool PrintGridLines = false;
    bool PrintRowHeading = false;
    bool PrintColHeading = false;
    bool PrintHCenter = false;
    bool PrintVCenter = false;
    bool PrintLandscape = false;
    QString PrintHeader;
    QString PrintFooter;
    double PrintLeftMargin = 0.75;
    double PrintRightMargin = 0.75;
    double PrintTopMargin = 1.0;
    double PrintBottomMargin = 1.0;
    double PrintHeaderMargin = 0.5;
    double PrintFooterMargin = 0.5;
    /// Opaque printer settings kept for the printer dialog (base64 in files).
    QByteArray PrintDevMode;
    /// SetPrintFit: scale in percent, or fit to pagesWide x pagesTall pages.
    int PrintScale = 100;
    bool PrintFitToPages = false;
    int PrintPagesWide = 1;
    int PrintPagesTall = 1;
    /// Nothing: the used part of the sheet.
    std::optional<CellRange> PrintArea;

    bool operator==(const PrintSetup&) const = default;
};

struct DefaultFont
{
    QString name = QStringLiteral("Arial");
    double size = 10.0; ///< points

    bool operator==(const DefaultFont&) const = default;
};

/// Everything a workbook file stores: a plain value, copied and compared as a whole
/// (two workbooks are the same when their data compare equal). Workbook keeps one and
/// keeps it valid; VtsReader builds one from a file, VtsWriter writes one.
struct WorkbookData
{
    /// Sheet extent (MaxRow, MaxCol): what the grid shows and prints.
    int maxRow = MAX_ROWS;
    int maxCol = MAX_COLS;
    DefaultFont defaultFont;
    /// Width in characters of the default font; rows without a height take one derived
    /// from the default font size.
    double defaultColumnWidth = 8.43;
    std::map<int, double> columnWidths; ///< characters
    std::map<int, double> rowHeights;   ///< points
    std::set<int> hiddenColumns;
    std::set<int> hiddenRows;
    /// Never overlapping; the top-left cell holds the content of a merged range.
    std::vector<CellRange> mergedRanges;
    /// styles[0] is always the plain Style().
    std::vector<Style> styles{Style()};
    /// Only cells that differ from a default Cell.
    std::map<CellKey, Cell> cells;
    bool enableProtection = false;
    bool autoRecalc = true;
    CellKey activeCell;
    CellRange selection;
    SheetView view;
    PrintSetup print;

    bool operator==(const WorkbookData&) const = default;

    /// The cell at (r, c), or nothing when it has only default values.
    const Cell* findCell(int r, int c) const;
    /// Row height used when the row has none of its own (points), from the default font.
    double defaultRowHeight() const;
    /// The first thing that makes the data unusable (an index outside the sheet, a style
    /// that does not exist, overlapping merged ranges, a value out of its bounds), in
    /// Italian; nothing when the data are valid. Formulas are not looked at here.
    std::optional<QString> findProblem() const;
};

} // namespace grid
