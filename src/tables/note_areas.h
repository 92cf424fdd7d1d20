#pragma once

#include <QString>
#include <optional>

#include "tables/table_cells.h"

namespace grid {
class Workbook;
}

namespace tables {

/// Characters one cell of a notes area keeps.
constexpr int NOTE_CELL_CHARS = 250;

/// A long note kept in consecutive cells of one column, 250 characters per cell, top to
/// bottom, and edited in the text window when the user clicks its trigger zone.
struct NoteArea
{
    CellBlock trigger;
    CellBlock cells; ///< one column
    QString title;   ///< the text window's title line
    QString hint;    ///< the one-line hint above the text
    int limit;       ///< characters the user may type
    CellPos after;   ///< the active cell once the note is stored
    /// SI2.ini key that keeps the note's first cell, trimmed; empty for none.
    QString contractKey;

    int capacity() const { return (cells.row2 - cells.row1 + 1) * NOTE_CELL_CHARS; }
};

/// The notes area of table `tag` whose trigger zone holds (r, c), if any.
std::optional<NoteArea> noteAreaAt(const QString &tag, int r, int c);
/// The notes area of table `tag` one of whose cells is (r, c), if any.
std::optional<NoteArea> noteAreaOfCell(const QString &tag, int r, int c);

/// The note as its cells hold it, joined top to bottom.
QString readNote(const grid::Workbook &wb, const NoteArea &area);
/// Empties the cells of the note, then writes `text` in pieces of 250 characters top to
/// bottom, exactly as given (a piece that looks like a number stays text). A text longer
/// than the cells is cut at their end.
void writeNote(grid::Workbook &wb, const NoteArea &area, const QString &text);

} // namespace tables
