#pragma once

#include <QString>
#include <compare>
#include <optional>

#include "grid/workbook_limits.h"

namespace grid {

/// Position of one cell, (1, 1) the top-left one. Ordered row by row.
struct CellKey
{
    int row = 1;
    int col = 1;

    auto operator<=>(const CellKey&) const = default;
};

/// A rectangle of cells, both corners included. A range built by the constructor is
/// always ordered (row1 <= row2, col1 <= col2).
struct CellRange
{
    int row1 = 1;
    int col1 = 1;
    int row2 = 1;
    int col2 = 1;

    CellRange() = default;
    CellRange(int r1, int c1, int r2, int c2);
    /// The range of one cell.
    static CellRange cell(int r, int c) { return CellRange(r, c, r, c); }
    /// Reads "B3" or "A1:C10" (letters in either case, no sheet name, "$" ignored).
    /// Gives nothing for anything else or for cells outside the sheet limits.
    static std::optional<CellRange> parse(const QString& text);

    int rows() const { return row2 - row1 + 1; }
    int cols() const { return col2 - col1 + 1; }
    bool contains(int r, int c) const { return r >= row1 && r <= row2 && c >= col1 && c <= col2; }
    bool intersects(const CellRange& other) const;
    /// Inside 1..MAX_ROWS and 1..MAX_COLS.
    bool isWithinSheet() const;
    /// "A1:C10", or "B3" for one cell.
    QString toString() const;

    bool operator==(const CellRange&) const = default;
};

/// "A" for 1, "Z" for 26, "AA" for 27, ... up to "IV" for 256.
QString columnName(int col);
/// "B3" for (3, 2).
QString cellName(int row, int col);

} // namespace grid
