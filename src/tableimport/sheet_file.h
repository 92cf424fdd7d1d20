#pragma once

#include <QString>
#include <map>
#include <utility>
#include <vector>

#include "grid/cell_range.h"

namespace tableimport {

/// A file larger than this is refused before it is read.
inline constexpr qint64 MAX_SHEET_FILE_BYTES = 20LL * 1024 * 1024;
/// Cells beyond these are never looked at: no table reaches them.
inline constexpr int MAX_SHEET_ROWS = 5000;
inline constexpr int MAX_SHEET_COLS = 500;

/// One cell of the first sheet of a spreadsheet file, 1-based.
struct SheetValue
{
    enum class Kind { Number, Text, Formula, Date, Boolean };
    Kind kind = Kind::Text;
    double number = 0;
    /// The text; for a formula its result as text when there is one.
    QString text;
};

using SheetCells = std::map<std::pair<int, int>, SheetValue>;

/// The first sheet of an .xlsx, .ods or .csv file: its non-empty cells and its merged
/// ranges (1-based, only those of more than one cell). The spreadsheet library reports
/// merged ranges of .xlsx files only; an .ods file gives none.
struct SheetFile
{
    QString path;
    SheetCells cells;
    std::vector<grid::CellRange> merged;

    const SheetValue *at(int row, int col) const;
};

/// Reads the first sheet of `path`. The kind is decided by the content: a ZIP package is
/// an .xlsx or .ods workbook, a file ending in ".csv" is read as text with ';' or ','
/// between the fields (whichever the first line holds more of) and numbers either in the
/// Italian form ("1.234,5") or with a plain decimal point ("1234.5"). Throws base::Error
/// with an Italian message naming the file when it is missing, unreadable, protected by
/// a password, empty, larger than MAX_SHEET_FILE_BYTES (checked before reading) or of
/// another kind.
SheetFile readSheetFile(const QString &path);

/// Reads CSV bytes as readSheetFile() reads a .csv file; `shownName` names it in messages.
SheetCells parseCsv(const QByteArray &bytes, const QString &shownName);

} // namespace tableimport
