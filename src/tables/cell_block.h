#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "tables/table_cells.h"

namespace grid {
class Workbook;
}

namespace tables {

/// Rows of cell texts, top to bottom, each row left to right. Rows may differ in length:
/// a row shorter than the others leaves the cells after its end alone.
using TextBlock = std::vector<QStringList>;

/// Reads the text a spreadsheet puts on the clipboard for a block of cells: cells
/// separated by tabs, rows by CR LF, LF or a lone CR, a cell holding a tab, a line break
/// or a quote written between quotes with its quotes doubled (as Excel and LibreOffice
/// Calc write it). The line end after the last row does not make an empty row.
TextBlock parseClipboardText(const QString &text);

/// What a clerk would type for a pasted cell text. The numbers spreadsheets put on the
/// clipboard become the number typed plainly with a decimal comma ("1234,5"): Italian
/// "1.234,5" and "1234,5", plain "1234.5" and English "1,234.5". A dot followed by exactly
/// three digits is a thousands dot ("1.234" is 1234). Anything else is kept as it is, so
/// that the entry rules judge it as they judge a typed text.
QString typedFromPasted(const QString &text);

/// One cell as copied: a number as the grid shows it but without thousands dots, currency
/// or percent signs (so it pastes back as the same number shown), a date as shown, a text
/// as it is; "" for an empty cell.
QString copiedCellText(const grid::Workbook &wb, int row, int col);
/// The cells of the block as tab-separated rows ending in CR LF, as Excel and LibreOffice
/// Calc read them; cells holding tabs, line breaks or a leading quote are quoted.
QString copiedText(const grid::Workbook &wb, const CellBlock &cells);
/// The same cells as an HTML table, for programs that paste formatted cells.
QString copiedHtml(const grid::Workbook &wb, const CellBlock &cells);

/// A cell of a block whose value the entry rules refused: it keeps what it held.
struct CellRefusal
{
    int row = 0;
    int col = 0;
    QString text;   ///< as it came in the block
    QString reason; ///< the entry rule's message, on one line
};

/// What typing a block into a table did.
struct BlockResult
{
    /// Cells that took the value of the block (an empty value empties the cell).
    int pasted = 0;
    /// Locked cells left alone because the block had nothing for them or the value they
    /// already show.
    int unchanged = 0;
    std::vector<CellRefusal> refused;
    /// Rows and columns of the block beyond the table's last row and column: not typed.
    int rowsCut = 0;
    int colsCut = 0;

    bool cutAtEdge() const { return rowsCut > 0 || colsCut > 0; }
};

/// A message on one line, as a summary lists it: line breaks and runs of blanks become one
/// blank.
QString oneLine(const QString &text);

/// The message that tells the clerk what a paste did: how many cells were pasted, how
/// many refused and why (the first few refused cells named by row and column), and the
/// rows and columns cut at the table's edge. `action` is "incollate" or "cancellate".
QString blockSummary(const BlockResult &result, const QString &action = QStringLiteral("incollate"));

} // namespace tables
