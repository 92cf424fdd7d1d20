/*
 * Turns the cells of the selected tables into fixed-length records and writes them to `ctx.out`.
 * The writers follow one path: return true at once when the table is not selected, load its
 * workbook, append the fields to a `RecordBuilder`, compare the length with ACCOUNT_RECORD_LENGTH,
 * then write the line. A selected table that gives no values is refused, and false tells the
 * caller to stop. No state is kept here between calls; the selection, the output and the refusals
 * are all reached through `ctx`.
 */
#include "transmit/account_records.h"

#include <cmath>
#include <vector>

#include "store/global.h"
#include "transmit/record_builder.h"
#include "transmit/record_layouts.h"

namespace transmit {

namespace {

/// Trimmed text of a cell; without any blank when `squeeze` is set.
QString cellCode(const CellSource& sheet, int row, int col, bool squeeze = false)
{
    QString text = sheet.text(row, col).trimmed();
    if (squeeze)
        text.remove(QLatin1Char(' '));
    return text;
}

/// The trimmed texts of column 1 of `rows`, joined without separator.
QString joinedNotes(const CellSource& sheet, std::initializer_list<int> rows, int col = 1)
{
    QString notes;
    for (const int row : rows)
        notes += sheet.text(row, col).trimmed();
    return notes;
}

/// A refusal that ends the writer (in a dry run too: there is nothing after it).
bool recordError(WriterContext& ctx, const QString& message, checks::Location where)
{
    refuse(ctx, message, std::move(where));
    return false;
}

checks::Location rowCell(const QString& stem, int row, int col)
{
    return checks::Location::inTable(stem, {{row, col}});
}

checks::Location wholeTable(const QString& stem)
{
    return checks::Location::inTable(stem);
}

// Table "4" and row 12 give "Errore TAB4 riga: 12".
QString rowError(const QString& table, int row)
{
    return QStringLiteral("Errore TAB") + table + QStringLiteral(" riga: ") + QString::number(row);
}

// Returns null for an unknown stem. The pointer leads into `tables`, which must therefore outlive
// its use.
template <typename T>
const T* findTable(const std::vector<T>& tables, const QString& stem)
{
    for (const T& t : tables) {
        if (stem == QLatin1String(t.stem))
            return &t;
    }
    return nullptr;
}

QString workbookName(const char* stem)
{
    return QString::fromLatin1(stem) + QStringLiteral(".vts");
}

/// Appends one value of Table 12: "M000" with two real decimals, the others as whole
/// numbers followed by ",00".
void tab12Value(RecordBuilder& r, const char* code, double value, int digits)
{
    // The test is on the item's code, not on the value, so a fraction in another item does not
    // bring real decimals.
    if (tab12RealDecimals(QLatin1String(code)))
        r.decimal(value, digits);
    else
        r.number(value, digits).literal(",00");
}

} // namespace

QString emptyTableMessage(const QString& tableName)
{
    return QStringLiteral("Errore: Nella maschera \"Generale/TAB. COMPILATE\" la Tabella ") + tableName +
           QStringLiteral("  è selezionata, ma risulta vuota.");
}

// Writes one record per row, with the columns from `firstCol` to `lastCol` at fixed places, zeros
// included. `stem` must be listed in fixedColumnsTables(): the assertion below checks this in
// debug builds only.
bool WriteFixedColumnRecords(WriterContext& ctx, const WorkbookLoader& load, const QString& stem)
{
    const FixedColumnsTable* t = findTable(fixedColumnsTables(), stem);
    Q_ASSERT(t);
    if (!ctx.state.tabcompSelected(t->tabcomp))
        return true;
    const std::unique_ptr<CellSource> sheet = load(workbookName(t->stem));
    const bool tab1 = stem == u"Tab1";
    // Tab1 repeats the same notes in each of its records, so they are fitted to their width once
    // before the loop. For the other tables the text is empty and adds nothing to the record.
    const QString notes = tab1 ? store::FitText(joinedNotes(*sheet, {58, 59, 60, 61}), t->notesWidth) : QString();

    // Counts the values above zero in the whole table; it decides at the end whether the table is
    // empty.
    int positive = 0;
    for (const int row : t->rows) {
        if (t->skipBlankCode && sheet->text(row, 2).trimmed().isEmpty())
            continue;
        RecordBuilder r(QString::fromLatin1(t->type));
        // Tab2A takes the row's code from a function of the row number, the others from column 2
        // of the sheet.
        r.literal(stem == u"Tab2A" ? tab2aRowCode(row) : cellCode(*sheet, row, 2));
        int rowPositive = 0;
        for (int col = t->firstCol; col <= t->lastCol; ++col) {
            const double v = sheet->number(row, col);
            // Negative values go into the record but do not count: a row with 0, -5 and 3 is
            // written with all three, while a row with 0 and -5 is left out.
            if (v > 0)
                ++rowPositive;
            if (t->decimal)
                r.decimal(v, t->digits);
            else
                r.number(v, t->digits);
        }
        r.literal(notes).blanks(t->trailingBlanks).literal("X");
        // The length is tested before the row is known to be written, so a wrong layout is
        // reported even for a row without positive values.
        if (r.length() != ACCOUNT_RECORD_LENGTH) {
            // refuse() decides whether to go on. If it returns true, the loop moves to the next
            // row, and the values of the refused one are not added to `positive`.
            if (!refuse(ctx, rowError(QString::fromLatin1(t->errorName), row), rowCell(stem, row, t->firstCol)))
                return false;
            continue;
        }
        if (rowPositive > 0)
            ctx.out.writeLine(r.record());
        positive += rowPositive;
    }
    if (positive == 0)
        return recordError(ctx, emptyTableMessage(QString::fromLatin1(t->emptyName)), wholeTable(stem));
    return true;
}

// Writes one record per row, holding just the filled items, each led by its code. Because the
// items are packed to the front, their place in the record says nothing about their column; the
// code does. `stem` must be listed in codedItemsTables().
bool WriteCodedItemRecords(WriterContext& ctx, const WorkbookLoader& load, const QString& stem)
{
    const CodedItemsTable* t = findTable(codedItemsTables(), stem);
    Q_ASSERT(t);
    if (!ctx.state.tabcompSelected(t->tabcomp))
        return true;
    const std::unique_ptr<CellSource> sheet = load(workbookName(t->stem));

    int itemCount = 0;
    for (int row = t->firstRow; row <= t->lastRow; ++row) {
        RecordBuilder r(QString::fromLatin1(t->type));
        // Column-coded tables have the blanks inside the row code removed too, so "1 2" becomes
        // "12".
        r.literal(cellCode(*sheet, row, 2, t->kind == ItemKind::ColumnCoded)).literal(t->suffix);
        int items = 0;
        switch (t->kind) {
        case ItemKind::ColumnCoded:
            for (int col = TAB4_FIRST_ITEM_COL; col <= TAB4_LAST_ITEM_COL; ++col) {
                const double v = sheet->number(row, col);
                if (v > 0) {
                    // The item's code is the column heading in row 10, squeezed in the same way as
                    // the row code.
                    r.literal(cellCode(*sheet, 10, col, true)).number(v, t->digits);
                    ++items;
                }
            }
            break;
        case ItemKind::Pair:
            for (const ItemColumn& item : t->items) {
                const double a = sheet->number(row, item.col);
                const double b = sheet->number(row, item.col + 1);
                // One positive half is enough to write both: 0 and 7 give an item with 0 and 7.
                // The second value is in the column right after the first.
                if (a > 0 || b > 0) {
                    r.literal(item.code).number(a, t->digits).number(b, t->digits);
                    ++items;
                }
            }
            break;
        case ItemKind::Single:
            for (const ItemColumn& item : t->items) {
                const double v = sheet->number(row, item.col);
                if (v > 0) {
                    r.literal(item.code);
                    if (stem == u"Tab12")
                        tab12Value(r, item.code, v, t->digits);
                    else
                        r.number(v, t->digits);
                    ++items;
                }
            }
            break;
        }
        // A row without items is skipped before the length check, so it can cause neither a record
        // nor an error.
        if (items == 0)
            continue;
        // Fills the unused places to keep the length constant: 3 items with room for 10 are
        // followed by 7 fillers.
        for (int i = items; i < t->itemsPerRecord; ++i)
            r.literal(t->filler);
        r.blanks(t->trailingBlanks).literal("X");
        if (r.length() != ACCOUNT_RECORD_LENGTH) {
            if (!refuse(ctx, rowError(QString::fromLatin1(t->number), row), rowCell(stem, row, 3)))
                return false;
            continue;
        }
        ctx.out.writeLine(r.record());
        itemCount += items;
    }
    if (itemCount == 0)
        return recordError(ctx, emptyTableMessage(QString::fromLatin1(t->number)), wholeTable(stem));
    return true;
}

// Gathers the whole table into a single record, unlike the writers that produce one per row, so an
// error here has no next row to go on with.
bool WriteTab14Record(WriterContext& ctx, const WorkbookLoader& load)
{
    if (!ctx.state.tabcompSelected(14))
        return true;
    const std::unique_ptr<CellSource> sheet = load(QStringLiteral("Tab14.vts"));
    RecordBuilder r(QStringLiteral("D14"));
    int items = 0;
    for (int row = TAB14_FIRST_ROW; row <= TAB14_LAST_ROW; ++row) {
        const double v = sheet->number(row, TAB14_VALUE_COL);
        if (v > 0) {
            r.literal(cellCode(*sheet, row, 2)).number(v, TAB14_DIGITS);
            ++items;
        }
    }
    // Tested before the fillers are added, as notes alone do not make the table count as filled.
    if (items == 0)
        return recordError(ctx, emptyTableMessage(QStringLiteral("14")), wholeTable(QStringLiteral("Tab14")));
    for (int i = items; i < 50; ++i)
        r.literal(TAB14_FILLER);
    // The order of these calls is the order of the fields in the record: items, two blocks of
    // notes, the flag, blanks and the closing "X". The flag is "S" just when the cell reads
    // exactly "TRUE"; a lower-case "true" gives "N".
    r.text(joinedNotes(*sheet, {38, 39, 40, 41}), 1000)
        .text(joinedNotes(*sheet, {45, 46, 47, 48}), 1000)
        .literal(sheet->text(27, 4) == u"TRUE" ? "S" : "N")
        .blanks(1445)
        .literal("X");
    if (r.length() != ACCOUNT_RECORD_LENGTH)
        return recordError(ctx, QStringLiteral("Errore TAB14"), wholeTable(QStringLiteral("Tab14")));
    ctx.out.writeLine(r.record());
    return true;
}

namespace {

/// Builds and writes one record of Table 15; returns the items found, or -1 after the
/// record error.
int writeTab15Table(WriterContext& ctx, const WorkbookLoader& load, const Tab15Table& t)
{
    const std::unique_ptr<CellSource> sheet = load(workbookName(t.stem));
    RecordBuilder r(QString::fromLatin1(t.type));
    int items = 0;
    // Both passes add to the same record and share the count, so the fillers below complete the
    // total of the two.
    for (const Tab15Pass* pass : {&t.first, &t.second}) {
        for (int row = pass->first; row <= pass->last; ++row) {
            if (pass->skips(row))
                continue;
            const double v = sheet->number(row, pass->col);
            // Zero alone is left out here. A negative amount is an item as well and is written
            // without its sign: -250 goes out as 250.
            if (v == 0)
                continue;
            r.literal(t.group)
                .literal(pass->kind(row))
                .literal(cellCode(*sheet, row, pass->codeCol))
                .literal(pass->letter)
                .number(std::fabs(v), TAB15_DIGITS);
            ++items;
        }
    }
    if (items == 0)
        return 0;
    for (int i = items; i < 50; ++i)
        r.literal(TAB15_FILLER);
    r.blanks(3093).literal("X");
    if (r.length() != ACCOUNT_RECORD_LENGTH) {
        // The answer of refuse() is not used: a wrong length ends the writer in any case, and -1
        // keeps it apart from 0, an empty table.
        refuse(ctx, QString::fromUtf8(t.error), wholeTable(QString::fromLatin1(t.stem)));
        return -1;
    }
    ctx.out.writeLine(r.record());
    return items;
}

} // namespace

// Writes up to two records, one per part. One filled part is enough; the refusal comes when both
// return 0. The first record is already in `ctx.out` when the second part is built.
bool WriteTab15Records(WriterContext& ctx, const WorkbookLoader& load)
{
    if (!ctx.state.tabcompSelected(15))
        return true;
    const Tab15Table& tab15_1 = tab15Tables().at(0);
    const Tab15Table& tab15_2 = tab15Tables().at(1);

    const int first = writeTab15Table(ctx, load, tab15_1);
    if (first < 0)
        return false;
    const int second = writeTab15Table(ctx, load, tab15_2);
    if (second < 0)
        return false;
    if (first == 0 && second == 0) {
        return recordError(ctx,
                           QStringLiteral("Errore: Nella maschera \"Generale/TAB. COMPILATE\" la Tabella 15  è "
                                          "selezionata, ma la Tab. 15(1) e la Tab. 15(2) risultano vuote."),
                           wholeTable(QStringLiteral("Tab15_1")));
    }
    return true;
}

bool WriteReconciliationRecords(WriterContext& ctx, const WorkbookLoader& load)
{
    if (!ctx.state.tabcompSelected(21))
        return true;
    const std::unique_ptr<CellSource> sheet = load(QStringLiteral("TabRiconciliazione.vts"));
    int written = 0;
    for (int row = RIC_FIRST_ROW; row <= RIC_LAST_ROW; ++row) {
        if (row == RIC_SKIPPED_ROW)
            continue;
        const double v = sheet->number(row, RIC_AMOUNT_COL);
        const QString note = sheet->text(row, 4).trimmed();
        // A note alone justifies a record, which then carries the amount as it stands in the cell,
        // usually zero. A row is passed over when it has neither a positive amount nor a note.
        if (!(v > 0) && note.isEmpty())
            continue;
        QString code;
        // These three rows have fixed codes; the others take the first four characters of column
        // 1, so "B123 Text" gives "B123".
        if (row == 11)
            code = QStringLiteral("A999");
        else if (row == 32)
            code = QStringLiteral("P998");
        else if (row == 34)
            code = QStringLiteral("P999");
        else
            code = sheet->text(row, 1).trimmed().left(4);
        RecordBuilder r(QStringLiteral("D39"));
        r.literal(code).number(v, RIC_DIGITS).text(note, 500).blanks(3722).literal("X");
        if (r.length() != ACCOUNT_RECORD_LENGTH) {
            if (!refuse(ctx, QStringLiteral("Errore TAB Conciliazione"), rowCell(QStringLiteral("TabRiconciliazione"), row, 3)))
                return false;
            continue;
        }
        ctx.out.writeLine(r.record());
        ++written;
    }
    // `written` counts records and not amounts, so a table that holds just notes is not considered
    // empty.
    if (written == 0)
        return recordError(ctx, emptyTableMessage(QStringLiteral("Conciliazione")),
                           wholeTable(QStringLiteral("TabRiconciliazione")));
    return true;
}

} // namespace transmit
