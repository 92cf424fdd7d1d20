#pragma once

#include <QtGlobal>

namespace grid {

/// Every limit of what a workbook may hold, in one place. The .vts reader refuses a file
/// beyond any of them (docs/workbook-format.md) and the .vts writer refuses to save data
/// beyond them, so that a table that was saved always opens again.

// ---- The sheet ---------------------------------------------------------------------------
/// Rows and columns count from 1.
constexpr int MAX_ROWS = 65536;
constexpr int MAX_COLS = 256;
/// Column widths in characters, row heights and font sizes in points.
constexpr double MAX_COLUMN_WIDTH = 255.0;
constexpr double MAX_ROW_HEIGHT = 409.0;
constexpr double MIN_FONT_SIZE = 1.0;
constexpr double MAX_FONT_SIZE = 409.0;
/// View and print scale in percent; pages wide or tall when fitting to pages.
constexpr int MIN_SCALE = 10;
constexpr int MAX_SCALE = 400;
constexpr int MAX_PRINT_PAGES = 255;
/// Print margins in inches.
constexpr double MAX_PRINT_MARGIN = 50.0;

// ---- Texts (in UTF-16 code units, as QString counts them) --------------------------------
/// Longest text a cell may hold, as in Excel; also the longest text result of a formula.
constexpr int MAX_TEXT_LENGTH = 32767;
/// Number format codes, font names, print header and footer.
constexpr int MAX_FORMAT_LENGTH = 255;
constexpr int MAX_FONT_NAME_LENGTH = 255;
constexpr int MAX_PRINT_TEXT_LENGTH = 255;
/// The printer settings kept with a workbook, in bytes.
constexpr int MAX_PRINT_DEVMODE_SIZE = 65536;

// ---- Formulas ----------------------------------------------------------------------------
/// Longest formula text accepted, in characters.
constexpr int MAX_FORMULA_LENGTH = 8192;
/// Deepest nesting of parentheses and function calls a formula may have.
constexpr int MAX_FORMULA_DEPTH = 64;
/// Most cells all the formulas of a workbook may refer to together (a range counts with
/// all its cells): it keeps the time of a recalculation bounded.
constexpr qint64 MAX_FORMULA_AREA = 2000000;

// ---- The file ----------------------------------------------------------------------------
/// Larger files are refused before they are read.
constexpr qint64 VTS_MAX_FILE_SIZE = 16 * 1024 * 1024;
/// Most cells a file may list (a table has a few thousand).
constexpr int VTS_MAX_CELLS = 500000;
/// Deepest nesting of arrays and objects in a file; a valid file nests 5 deep.
constexpr int VTS_MAX_DEPTH = 8;

} // namespace grid
