#pragma once

#include <QString>
#include <map>
#include <utility>
#include <vector>

#include "grid/cell_range.h"

namespace tableimport {

/// A file larger than this is refused before it is read.
inline constexpr qint64 MAX_SHEET_FILE_BYTES = 20LL * 1024 * 1024;
/// The parts of an .xlsx or .ods package that are read (never all of them: only those
/// the first sheet needs) may hold at most this many bytes once inflated, all together;
/// a package whose parts declare more is refused before anything is inflated.
inline constexpr qint64 MAX_SHEET_PARTS_BYTES = 64LL * 1024 * 1024;
/// Cells beyond these are never looked at: no table reaches them.
inline constexpr int MAX_SHEET_ROWS = 5000;
inline constexpr int MAX_SHEET_COLS = 500;
/// A sheet with more merged ranges than this is refused: no table has nearly as many.
inline constexpr size_t MAX_SHEET_MERGES = 10000;

/// One cell of the first sheet of a spreadsheet file, 1-based.
struct SheetValue
{
    enum class Kind { Number, Text, Formula, Date, Boolean, Error };
    Kind kind = Kind::Text;
    double number = 0;
    /// The text; for a formula its result as text when there is one; for an error value
    /// its code ("#DIV/0!").
    QString text;
};

using SheetCells = std::map<std::pair<int, int>, SheetValue>;

/// The first sheet of an .xlsx, .ods or .csv file: its non-empty cells (a text of blanks
/// only counts as empty) and its merged ranges (1-based, only those of more than one
/// cell).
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
/// Italian form ("1.234,5") or with a plain decimal point ("1234.5"). Of a workbook only
/// the parts the first sheet needs are inflated, streamed, within MAX_SHEET_PARTS_BYTES
/// in all; nothing is written anywhere. Throws base::Error with an Italian message naming
/// the file when it is missing, unreadable, damaged, protected by a password, empty,
/// larger than MAX_SHEET_FILE_BYTES (checked before reading), larger than
/// MAX_SHEET_PARTS_BYTES once inflated (checked before inflating), with more than
/// MAX_SHEET_MERGES merged ranges or of another kind.
SheetFile readSheetFile(const QString &path);

/// Reads CSV bytes as readSheetFile() reads a .csv file; `shownName` names it in messages.
SheetCells parseCsv(const QByteArray &bytes, const QString &shownName);

} // namespace tableimport
