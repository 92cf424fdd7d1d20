// libFuzzer target of the table-import reader: any bytes, read as the file a user chose
// to import (a ZIP package as an .xlsx or .ods workbook, anything else as .csv text),
// give the first sheet's cells or a base::Error, never a crash, a hang or unbounded
// memory; what is given keeps the reader's promises (cells and merged ranges within the
// sheet's caps, a text of blanks never a cell, at least one cell).
#include "fuzz_support.h"

#include "base/error.h"
#include "tableimport/sheet_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using tableimport::SheetValue;
    const QString path = fuzz::writeInput(fuzz::bytesOf(data, size), QStringLiteral("fuzz.csv"));
    tableimport::SheetFile file;
    try {
        file = tableimport::readSheetFile(path);
    } catch (const base::Error&) {
        return 0;
    }
    if (file.cells.empty() || file.merged.size() > tableimport::MAX_SHEET_MERGES)
        std::abort();
    for (const auto& [at, value] : file.cells) {
        if (at.first < 1 || at.first > tableimport::MAX_SHEET_ROWS || at.second < 1 ||
            at.second > tableimport::MAX_SHEET_COLS)
            std::abort();
        if (value.kind == SheetValue::Kind::Text && value.text.trimmed().isEmpty())
            std::abort();
    }
    for (const grid::CellRange& m : file.merged) {
        if (m.row1 < 1 || m.col1 < 1 || m.row1 > tableimport::MAX_SHEET_ROWS ||
            m.col1 > tableimport::MAX_SHEET_COLS || m.rows() * static_cast<qint64>(m.cols()) < 2)
            std::abort();
    }
    return 0;
}
