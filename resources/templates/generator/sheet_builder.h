#pragma once

#include <QString>

#include "grid/workbook.h"

namespace templates {

/// Where a table template puts its frozen panes, extent, entity heading and opening cell.
struct SheetLayout
{
    QString stem;
    int frozenFirstRow = 1;
    int frozenRowCount = 0;
    int frozenFirstCol = 1;
    int frozenColCount = 0;
    int lastRow = 1;
    int lastCol = 1;
    grid::CellKey heading;
    grid::CellKey opening;
    bool accountTable = true; // printed on one page; the others on up to 15 pages down

    /// The layout the table catalogue gives the table of that workbook stem; throws
    /// base::Error when the catalogue has no table of that name.
    static SheetLayout fromCatalogue(const QString &stem);
};

/// The looks every template shares.
namespace look {
grid::Style title();
grid::Style subtitle();
grid::Style heading(); // column headings: bold, centred, wrapped, filled, bordered
grid::Style label();   // row labels of the data area
grid::Style code();    // row codes of the data area
grid::Style input();   // cells the user fills in
grid::Style total();   // formulas
grid::Style section(); // headings of groups of rows inside the data area
grid::Style note();    // free text the user types
grid::Style blocked(); // cells inside the data area that take no value
grid::Style entity();  // the entity heading cell
grid::Border thin();
} // namespace look

/// Number formats of the templates.
inline const QString WHOLE_FORMAT = QStringLiteral("#,##0");
inline const QString DECIMAL_FORMAT = QStringLiteral("#,##0.00");
inline const QString DATE_FORMAT = QStringLiteral("dd/mm/yyyy");
/// A whole number followed by a percent sign, not scaled by 100: 40 shows "40%".
inline const QString PERCENT_FORMAT = QStringLiteral("0\\%");
/// The same for row totals, which show nothing while they are 0.
inline const QString PERCENT_TOTAL_FORMAT = QStringLiteral("0\\%;-0\\%;\"\"");

/// Builds one table template on a workbook: the shared parts (title, entity heading,
/// frozen panes, extent, protection) and small helpers for the rest. Every helper keeps
/// to the sheet's extent and throws base::Error for a cell outside it, so that a source
/// file with a wrong row number stops the build.
class SheetBuilder
{
public:
    explicit SheetBuilder(SheetLayout layout);

    grid::Workbook &workbook() { return m_wb; }
    const SheetLayout &layout() const { return m_layout; }

    /// Row 1: the title across the sheet; `subtitleRow`: the subtitle across the sheet
    /// (left of the entity heading when both share a row).
    void titleBlock(const QString &title, const QString &subtitle, int subtitleRow = 3);
    /// The entity heading cell, merged to the right up to `lastCol` (0: the sheet's last
    /// column) and left empty: the table window writes the entity there when it opens.
    void entityHeading(int lastCol = 0);

    grid::RangeEditor range(int r1, int c1, int r2, int c2);
    /// A text exactly as given (never read as a number) with a look.
    void text(int r, int c, const QString &s, const grid::Style &style);
    /// A text over a block of cells, merged when it is more than one cell.
    void block(int r1, int c1, int r2, int c2, const QString &s, const grid::Style &style);
    /// Input cells: unlocked, with the input look and a number format.
    void inputs(int r1, int c1, int r2, int c2, const QString &format = WHOLE_FORMAT);
    /// A formula cell with the total look (locked like every formula).
    void formula(int r, int c, const QString &formula, const QString &format = WHOLE_FORMAT);

    void columnWidth(int c1, int c2, double width);
    void rowHeight(int r1, int r2, double points);

    /// Applies the layout (extent, frozen panes, opening cell), turns protection on,
    /// recalculates and writes `folder`/<stem>.vts.
    void save(const QString &folder);

private:
    void requireInside(int r1, int c1, int r2, int c2) const;

    SheetLayout m_layout;
    grid::Workbook m_wb;
};

} // namespace templates
