/*
 * Matches a parsed record with the table row it stands for, notes that row and the columns in the
 * field sources, and reports codes the tables do not have. The record type selects how the row is
 * found: by a code in a column, by a fixed list, or by an area or code pair plus a number. The row
 * is then stamped on the record, and only after that are the item fields resolved, since many of
 * them reuse it. Without a workbook, checks that need cell contents are left out, while those
 * based on fixed lists still run.
 */
#include <algorithm>

#include "inspect/file_reader.h"

// Where the values of a record came from: the table rows of the workbooks the file was
// built from.

namespace inspect::detail {

namespace {

// Returns the first of the rows whose trimmed cell equals the code, or 0. As 0 also stands for a
// missing sheet, callers test the sheet before they report an unknown code. With squeeze, inner
// blanks are removed from the cell but not from the code: a cell "AB 01" matches "AB01".
int findRow(const base::CellSource* sheet, const std::vector<int>& rows, int col, const QString& code, bool squeeze = false)
{
    if (!sheet)
        return 0;
    for (const int row : rows) {
        QString text = sheet->text(row, col).trimmed();
        if (squeeze)
            text.remove(QLatin1Char(' '));
        if (text == code)
            return row;
    }
    return 0;
}

// Both ends are included, less the skipped rows: 9 to 11 without 10 gives 9 and 11. A last row
// below the first gives an empty list.
std::vector<int> rowRange(int first, int last, const std::vector<int>& skipped = {})
{
    std::vector<int> rows;
    for (int r = first; r <= last; ++r) {
        if (std::find(skipped.begin(), skipped.end(), r) == skipped.end())
            rows.push_back(r);
    }
    return rows;
}

/// Among `rows`, the one whose number in `col` is `number`; the only row when there is one.
int rowByNumber(const base::CellSource* sheet, const std::vector<int>& rows, int col, const QString& number)
{
    // Tested before the sheet, so a range of one row resolves even without a workbook; the number
    // is not compared.
    if (rows.size() == 1)
        return rows.front();
    if (!sheet)
        return 0;
    for (const int row : rows) {
        // The cell's number is cut to a whole number and padded to three digits, so 7 is compared
        // as "007".
        if (QString::number(static_cast<qlonglong>(sheet->number(row, col))).rightJustified(3, QLatin1Char('0')) == number)
            return row;
    }
    return 0;
}

// Completes sources that name a table but have no row yet. Rows already set are kept, and fields
// without a table stay without a source.
void setRow(ParsedRecord& r, int row)
{
    r.sourceRow = row;
    for (ParsedField& f : r.fields) {
        if (!f.source.table.isEmpty() && f.source.row == 0)
            f.source.row = row;
    }
}

} // namespace

// Each block below handles some record types and may set the row and codeKnown; the shared steps
// at the end report an unknown row, stamp the row and resolve the items.
void FileReader::resolve(ParsedRecord& r)
{
    const RecordLayout* layout = nullptr;
    for (const RecordLayout& l : recordLayouts(m_file.kind)) {
        if (l.type == r.type) {
            layout = &l;
            break;
        }
    }
    // A record that is not tied to a table has no row to look for.
    if (!layout || layout->table.isEmpty())
        return;
    const base::CellSource* sheet = m_books.get(layout->table);
    // Points into r.fields and is used again in the closing finding, so the steps between may
    // change fields but not add or remove them.
    const ParsedField* code = r.field(QStringLiteral("Codice riga"));
    const QString codeText = code ? code->raw.trimmed() : QString();
    int row = 0;
    bool codeKnown = true; // false: the record names a row the table does not have

    for (const FixedColumnsTable& t : fixedColumnsTables()) {
        if (r.type != QLatin1String(t.type))
            continue;
        // These row codes are computed from the row number instead of being read from cells, so an
        // unknown code is reported even without a workbook.
        if (QLatin1String(t.stem) == QLatin1String("Tab2A")) {
            for (const int candidate : t.rows) {
                if (tab2aRowCode(candidate) == codeText)
                    row = candidate;
            }
            codeKnown = row > 0;
        } else {
            row = findRow(sheet, t.rows, 2, codeText);
            // Without a sheet a row that was not found proves nothing, so the code counts as
            // known.
            codeKnown = !sheet || row > 0;
        }
    }
    for (const CodedItemsTable& t : codedItemsTables()) {
        if (r.type != QLatin1String(t.type))
            continue;
        const bool squeeze = t.kind == ItemKind::ColumnCoded;
        row = findRow(sheet, rowRange(t.firstRow, t.lastRow), 2, codeText, squeeze);
        codeKnown = !sheet || row > 0;
    }
    // Three codes have fixed rows and need no sheet. The others are sought in rows 12 to 31 by the
    // first four characters of column 1, so a cell starting with "A015" matches the code "A015".
    if (r.type == u"D39") {
        if (codeText == u"A999")
            row = 11;
        else if (codeText == u"P998")
            row = 32;
        else if (codeText == u"P999")
            row = 34;
        else if (sheet) {
            for (int candidate = 12; candidate <= 31 && row == 0; ++candidate) {
                if (sheet->text(candidate, 1).trimmed().left(4) == codeText)
                    row = candidate;
            }
            codeKnown = row > 0;
        }
        // For the fixed rows the code is not tied to a cell. Clearing its source here also keeps
        // setRow from giving it a row.
        for (ParsedField& f : r.fields) {
            if (f.name == u"Codice riga" && (row == 11 || row == 32 || row == 34))
                f.source = {};
        }
    }
    for (const SiciTable& t : siciTables()) {
        if (r.type != QLatin1String(t.type))
            continue;
        const QString section = r.field(QStringLiteral("Sezione"))->raw;
        const QString item = r.field(QStringLiteral("Voce"))->raw;
        // Here the item number selects a block from a fixed list, so no sheet is needed. Only the
        // column of the answer is set; setRow adds the row later.
        if (section == u"INF") {
            for (const SiciNoteBlock& b : siciNoteBlocks()) {
                if (item == QLatin1String(b.number))
                    row = b.firstRow;
            }
            codeKnown = row > 0;
            for (ParsedField& f : r.fields) {
                if (f.name == u"Risposta")
                    f.source.col = 4;
                if (f.name == u"Voce" || f.name == u"Tipo")
                    f.source = {};
            }
        } else {
            bool sectionKnown = false;
            for (const SiciRows& g : t.sections) {
                if (section != QLatin1String(g.code))
                    continue;
                sectionKnown = true;
                if (sheet) {
                    for (int candidate = g.first; candidate <= g.last && row == 0; ++candidate) {
                        // The item is compared with the fourth to sixth characters of the cell:
                        // "ABC012" matches item "012".
                        if (sheet->text(candidate, 2).trimmed().mid(3, 3) == item)
                            row = candidate;
                    }
                }
            }
            if (!sectionKnown)
                finding(r.line, QStringLiteral("Sezione %1 sconosciuta per il record %2.").arg(quoted(section), r.type), r.type,
                        QStringLiteral("Sezione"));
            // An unknown section has its own finding above, so it is not reported a second time as
            // an unknown row.
            codeKnown = !sectionKnown || !sheet || row > 0;
        }
    }
    if (r.type == u"D18" || r.type == u"D19") {
        // Both types share the area list; the rows for D19 are those of D18 moved by the offset.
        const int offset = r.type == u"D18" ? 0 : TAB19_ROW_OFFSET;
        const QString area = r.field(QStringLiteral("Area"))->raw;
        std::vector<int> rows;
        for (const AreaRows& a : reportAreas()) {
            if (area == QLatin1String(a.code))
                rows = rowRange(a.first + offset, a.last + offset);
        }
        if (rows.empty()) {
            finding(r.line, QStringLiteral("Area %1 sconosciuta.").arg(quoted(area)), r.type, QStringLiteral("Area"));
        } else {
            row = rowByNumber(sheet, rows, 1, r.field(QStringLiteral("Numero riga"))->raw);
            codeKnown = !sheet || row > 0;
        }
        int col = 0;
        if (r.type == u"D18") {
            const QString c = r.field(QStringLiteral("Colonna"))->raw;
            // Column "01" becomes grid column 3 and "15" becomes 17. Text that is not all digits
            // gives 0, which the range check below reports.
            col = allDigits(c) ? c.toInt() + 2 : 0;
            if (col < 3 || col > 17) {
                finding(r.line, QStringLiteral("Colonna %1 fuori dall'intervallo 01-15.").arg(quoted(c)), r.type,
                        QStringLiteral("Colonna"));
                col = 0;
            }
        } else {
            const QString c = r.field(QStringLiteral("Colonna"))->raw;
            // The position in the code list gives the column: the first code stands for grid
            // column 3.
            const qsizetype index = tab19ColumnCodes().indexOf(c);
            if (index < 0)
                finding(r.line, QStringLiteral("Codice di colonna %1 sconosciuto.").arg(quoted(c)), r.type, QStringLiteral("Colonna"));
            else
                col = static_cast<int>(index) + 3;
        }
        for (ParsedField& f : r.fields) {
            // The row is left at 0 for setRow to fill in. An unknown column leaves the source as
            // it was.
            if ((f.name == u"Valore" || f.name == u"Ore" || f.name == u"Quota") && col > 0)
                f.source = FieldSource{layout->table, 0, col, {}};
        }
    }
    // The pair of codes selects a range of rows, and the number in column 3 picks one of them. An
    // unknown pair gives its own finding and leaves codeKnown true, so one fault is not listed
    // twice.
    if (r.type == u"D20") {
        const QString c1 = r.field(QStringLiteral("Primo codice"))->raw;
        const QString c2 = r.field(QStringLiteral("Secondo codice"))->raw;
        std::vector<int> rows;
        for (const Tab20Rows& g : tab20Rows()) {
            if (c1 == QLatin1String(g.code1) && c2 == QLatin1String(g.code2))
                rows = rowRange(g.first, g.last);
        }
        if (rows.empty()) {
            finding(r.line, QStringLiteral("Coppia di codici %1 %2 sconosciuta.").arg(quoted(c1), quoted(c2)), r.type,
                    QStringLiteral("Primo codice"));
        } else {
            row = rowByNumber(sheet, rows, 3, r.field(QStringLiteral("Numero riga"))->raw);
            codeKnown = !sheet || row > 0;
        }
    }
    if (!codeKnown) {
        const QString what = code ? QStringLiteral("Il codice riga %1").arg(quoted(codeText)) : QStringLiteral("La riga");
        finding(r.line, QStringLiteral("%1 non corrisponde a nessuna riga della tabella %2.").arg(what, layout->table), r.type,
                code ? code->name : QString());
    }
    // Has to come before resolveItems, which reads r.sourceRow for the item fields. An unknown row
    // is stored as 0.
    setRow(r, row);
    resolveItems(r, sheet);
}

// Gives item fields their own sources, replacing what the record as a whole gave them. For coded
// items the row is that of the record and the item code selects the column; for D14 and the Tab15
// types the item selects the row itself.
void FileReader::resolveItems(ParsedRecord& r, const base::CellSource* sheet)
{
    const auto tableOf = [&](const QString& type) -> QString {
        for (const RecordLayout& l : recordLayouts(m_file.kind)) {
            if (l.type == type)
                return l.table;
        }
        return {};
    };
    const QString table = tableOf(r.type);
    for (const CodedItemsTable& t : codedItemsTables()) {
        if (r.type != QLatin1String(t.type))
            continue;
        for (ParsedField& f : r.fields) {
            if (f.item.isEmpty() || f.name == u"Codice voce")
                continue;
            int col = 0;
            if (t.kind == ItemKind::ColumnCoded) {
                if (sheet) {
                    // Item codes are looked up among the headings in row 10, columns 3 to 46, with
                    // blanks removed; the first match ends the search.
                    for (int c = 3; c <= 46 && col == 0; ++c) {
                        QString head = sheet->text(10, c).trimmed();
                        head.remove(QLatin1Char(' '));
                        if (head == f.item)
                            col = c;
                    }
                    // Reported at the value field only, so that an unknown item gives one finding
                    // and not one for each of its fields.
                    if (col == 0 && f.name == u"Valore")
                        finding(r.line, QStringLiteral("Il codice voce %1 non è una colonna della tabella %2.")
                                            .arg(quoted(f.item), table),
                                r.type, f.item);
                }
            } else {
                for (const ItemColumn& c : t.items) {
                    // A second value stands in the column right after the first: an item at column
                    // 5 has its second value at 6.
                    if (QString::fromLatin1(c.code).trimmed() == f.item)
                        col = c.col + (f.name == u"Secondo valore" ? 1 : 0);
                }
            }
            if (col > 0)
                f.source = FieldSource{table, r.sourceRow, col, {}};
        }
    }
    if (r.type == u"D14") {
        for (ParsedField& f : r.fields) {
            if (f.item.isEmpty())
                continue;
            // Each item of this record names a table row of its own, so the record's row is not
            // used. The value comes from column 3 and the item's other fields from column 2.
            const int row = findRow(sheet, rowRange(9, 34), 2, f.item);
            if (sheet && row == 0 && f.name == u"Valore")
                finding(r.line, QStringLiteral("Il codice %1 non corrisponde a nessuna riga della tabella Tab14.").arg(quoted(f.item)),
                        r.type, f.item);
            f.source = FieldSource{table, row, f.name == u"Valore" ? 3 : 2, {}};
        }
    }
    for (const Tab15Table& t : tab15Tables()) {
        if (r.type != QLatin1String(t.type))
            continue;
        // Items in groups of five fields: group, kind, code, letter, value.
        for (std::size_t i = 0; i < r.fields.size(); ++i) {
            ParsedField& group = r.fields[i];
            // The loop advances one field at a time and the name marks where a group starts; the
            // bound keeps the four fields after it within the record.
            if (group.item.isEmpty() || group.name != u"Gruppo" || i + 4 >= r.fields.size())
                continue;
            const QString kind = r.fields[i + 1].raw;
            const QString code = r.fields[i + 2].raw.trimmed();
            const QString letter = r.fields[i + 3].raw;
            if (group.raw != QLatin1String(t.group))
                fieldFinding(r, group, QStringLiteral("Gruppo %1 invece di %2.").arg(quoted(group.raw), quoted(QLatin1String(t.group))));
            // The letter picks one of two passes over the table, each with its own rows, code
            // column and value column. Another letter leaves the item's sources unchanged.
            const Tab15Pass* pass = letter == u"F" ? &t.first : letter == u"U" ? &t.second : nullptr;
            if (!pass)
                continue;
            std::vector<int> rows;
            for (int row = pass->first; row <= pass->last; ++row) {
                // Skipped rows are left out before the search, so a code cannot match one of them.
                if (!pass->skips(row))
                    rows.push_back(row);
            }
            const int row = findRow(sheet, rows, pass->codeCol, code);
            if (sheet && row == 0)
                finding(r.line, QStringLiteral("Il codice %1 non corrisponde a nessuna riga della tabella %2.").arg(quoted(code), table),
                        r.type, group.item);
            // The expected kind depends on the row, so it can be checked only once the row is
            // found.
            if (row > 0 && kind != QLatin1String(pass->kind(row)))
                fieldFinding(r, r.fields[i + 1], QStringLiteral("Tipo voce %1 invece di %2 per la riga %3.")
                                                     .arg(quoted(kind), quoted(QLatin1String(pass->kind(row))))
                                                     .arg(row));
            // Only the code and the value come from cells here. A row of 0 is kept in their
            // sources and marks a row that was not found.
            r.fields[i + 2].source = FieldSource{table, row, pass->codeCol, {}};
            r.fields[i + 4].source = FieldSource{table, row, pass->col, {}};
        }
    }
}

} // namespace inspect::detail
