/*
 * Describes where each table keeps its notes and moves a note between one string and the column of
 * cells that holds it. areasOf() builds the areas of a table; the two lookups search them by the
 * range that triggers a note or by the range that stores it. readNote() and writeNote() must agree
 * on the split: consecutive pieces of NOTE_CELL_CHARS characters, one per row, in the first column
 * of the area.
 */
#include "tables/note_areas.h"

#include <vector>

#include "grid/workbook.h"

namespace tables {

namespace {

QString hyphens()
{
    return QString(80, QLatin1Char('-'));
}

QString siciTitle()
{
    return QStringLiteral("INFORMAZIONI/CHIARIMENTI (max 1.500 caratteri)");
}

// The entries are filled by position, so their order must follow the fields of NoteArea. A table
// without notes gives an empty list, and both lookups then find nothing.
std::vector<NoteArea> areasOf(const QString &tag)
{
    if (tag == tags::tab18())
        return {{tab18::NOTES_TRIGGER,
                 tab18::NOTES_CELLS,
                 QStringLiteral("NOTE E CHIARIMENTI ALLA RELAZIONE (max 500 caratteri)"),
                 hyphens(),
                 tab18::NOTES_LIMIT,
                 tab18::AFTER_NOTES,
                 {}}};
    if (tag == tags::tabSici1() || tag == tags::tabSici2()) {
        const QString key = tag == tags::tabSici1() ? QStringLiteral("SICI_NoteDIRIGENTE")
                                                    : QStringLiteral("SICI_NoteNonDIRIGENTE");
        // Trigger and storage are the same range in both areas, so either lookup gives the same
        // answer here. Only the second area carries the key chosen above; that of the first is
        // empty.
        return {{sici::FIRST_NOTES,
                 sici::FIRST_NOTES,
                 siciTitle(),
                 hyphens(),
                 sici::NOTES_LIMIT,
                 {sici::FIRST_NOTES.row1, sici::FIRST_NOTES.col1},
                 {}},
                {sici::SECOND_NOTES,
                 sici::SECOND_NOTES,
                 siciTitle(),
                 hyphens(),
                 sici::NOTES_LIMIT,
                 {sici::SECOND_NOTES.row1, sici::SECOND_NOTES.col1},
                 key}};
    }
    // The two areas below have no limit of their own: they take what their cells hold.
    if (tag == tags::tab1())
        return {{tab1::NOTES_TRIGGER,
                 tab1::NOTES_CELLS,
                 QStringLiteral("NOTE: Indicare il provvedimento di riferimento della dotazione organica"),
                 hyphens(),
                 4 * NOTE_CELL_CHARS,
                 tab1::AFTER_NOTES,
                 {}}};
    if (tag == tags::tab14())
        return {{tab14::PAID_NOTES,
                 tab14::PAID_NOTES,
                 QStringLiteral("NOTE: Elenco Istituzioni ed importi dei rimborsi effettuati"),
                 QStringLiteral(
                     "Da valorizzare se è stato valorizzata almeno una tra le seguenti voci: \"P071\", "
                     "\"P072\", \"P074\" "),
                 4 * NOTE_CELL_CHARS,
                 tab14::AFTER_NOTES,
                 {}},
                {tab14::RECEIVED_NOTES,
                 tab14::RECEIVED_NOTES,
                 QStringLiteral("NOTE: Elenco Istituzioni ed importi dei rimborsi ricevuti"),
                 QStringLiteral(
                     "Da valorizzare se è stato valorizzata almeno una tra le seguenti voci: \"P090\", "
                     "\"P095\", \"P096\", \"P098\", \"P099\" "),
                 4 * NOTE_CELL_CHARS,
                 tab14::AFTER_NOTES,
                 {}}};
    return {};
}

} // namespace

std::optional<NoteArea> noteAreaAt(const QString &tag, int r, int c)
{
    // The list is a temporary that lives as long as the loop, so the area is returned as a copy.
    // If ranges overlapped, the first in the list would win.
    for (const NoteArea &area : areasOf(tag)) {
        if (area.trigger.contains(r, c))
            return area;
    }
    return std::nullopt;
}

std::optional<NoteArea> noteAreaOfCell(const QString &tag, int r, int c)
{
    for (const NoteArea &area : areasOf(tag)) {
        if (area.cells.contains(r, c))
            return area;
    }
    return std::nullopt;
}

QString readNote(const grid::Workbook &wb, const NoteArea &area)
{
    // The pieces are joined without a separator, because writeNote() cuts at a fixed length and
    // not at words or lines.
    QString text;
    for (int r = area.cells.row1; r <= area.cells.row2; ++r)
        text += wb.CellText(r, area.cells.col1);
    return text;
}

void writeNote(grid::Workbook &wb, const NoteArea &area, const QString &text)
{
    // Every row is emptied first, so that a note shorter than the old one leaves none of the old
    // text in the lower rows.
    const int col = area.cells.col1;
    for (int r = area.cells.row1; r <= area.cells.row2; ++r)
        wb.SetCellString(r, col, QString());
    qsizetype from = 0;
    // A text of 2 * NOTE_CELL_CHARS + 1 characters fills two rows and puts one character in the
    // third. The loop also ends at the last row, so the caller must keep the text within the
    // number of rows times NOTE_CELL_CHARS. An empty text leaves the area empty.
    for (int r = area.cells.row1; r <= area.cells.row2 && from < text.size(); ++r) {
        wb.SetCellString(r, col, text.mid(from, NOTE_CELL_CHARS));
        from += NOTE_CELL_CHARS;
    }
}

} // namespace tables
