/*
 * Turns typed text into cell content and cell content back into typed text. parseEntry() tries its
 * readings in a fixed order and the first that fits wins; entryText() runs texts through it again
 * to see whether they would survive being retyped.
 */
#include "grid/entry_parser.h"

#include "base/italian.h"
#include "grid/number_format.h"

namespace grid {

ParsedEntry parseEntry(const QString& typed, const QString& cellFormat, bool allowFormulas)
{
    ParsedEntry entry;
    // The trimmed copy serves to recognise the entry; a text keeps the blanks as typed.
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return entry;
    // Tested before the cell format, so the quote is removed in "@" cells too.
    if (typed.startsWith(u'\'')) {
        entry.kind = ParsedEntry::Kind::Text;
        entry.text = typed.mid(1);
        return entry;
    }
    if (isTextFormat(cellFormat)) {
        entry.kind = ParsedEntry::Kind::Text;
        entry.text = typed;
        return entry;
    }
    // A lone "=" is no formula and ends up as text.
    if (allowFormulas && trimmed.startsWith(u'=') && trimmed.size() > 1) {
        entry.kind = ParsedEntry::Kind::Formula;
        entry.formula = trimmed.mid(1).trimmed();
        return entry;
    }
    if (const std::optional<double> number = base::parseItalianNumber(trimmed)) {
        entry.kind = ParsedEntry::Kind::Number;
        entry.number = *number;
        return entry;
    }
    if (trimmed.endsWith(u'%')) {
        const QString digits = trimmed.chopped(1).trimmed();
        if (const std::optional<double> number = base::parseItalianNumber(digits)) {
            entry.kind = ParsedEntry::Kind::Number;
            // "12,5 %" becomes 0.125 and brings "0.00%"; "12%" becomes 0.12 and brings "0%".
            entry.number = *number / 100.0;
            if (!isPercentFormat(cellFormat))
                entry.numberFormat = digits.contains(u',') ? QStringLiteral("0.00%") : QStringLiteral("0%");
            return entry;
        }
    }
    if (const std::optional<QDate> date = base::parseDate(trimmed)) {
        entry.kind = ParsedEntry::Kind::Number;
        entry.number = dateToSerial(*date);
        if (!isDateFormat(cellFormat))
            entry.numberFormat = QStringLiteral("dd/mm/yyyy");
        return entry;
    }
    entry.kind = ParsedEntry::Kind::Text;
    entry.text = typed;
    return entry;
}

QString entryText(const Cell& cell, bool allowFormulas)
{
    if (cell.hasFormula())
        return QLatin1Char('=') + cell.formula;
    const CellValue& v = cell.value;
    switch (v.kind) {
    case CellValue::Kind::Empty:
        return QString();
    case CellValue::Kind::Error:
        return errorCode(v.error);
    case CellValue::Kind::Number:
        if (isDateFormat(cell.numberFormat)) {
            // The date is written only if it converts back to exactly the same number; a serial
            // with a time part is written as a plain number instead, so nothing is lost.
            if (const std::optional<QDate> date = serialToDate(v.number);
                date && v.number == dateToSerial(*date))
                return base::formatDate(*date);
        }
        if (isPercentFormat(cell.numberFormat))
            return base::formatGeneralNumber(v.number * 100.0) + QLatin1Char('%');
        return base::formatGeneralNumber(v.number);
    case CellValue::Kind::Text: {
        // The text 12 would come back as a number, so it is written "'12". The same allowFormulas
        // must be used as when typing: "=A1" as text needs the quote only where formulas are
        // accepted.
        const ParsedEntry back = parseEntry(v.text, cell.numberFormat, allowFormulas);
        if (back.kind == ParsedEntry::Kind::Text && back.text == v.text)
            return v.text;
        return QLatin1Char('\'') + v.text;
    }
    }
    return QString();
}

} // namespace grid
