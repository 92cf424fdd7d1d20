/*
 * Converts blocks of cells to and from the clipboard and words the report of a paste. Copying goes
 * through copiedCellText() for both forms, tab-separated text and an HTML table, so the two carry
 * the same values. parseClipboardText() undoes the quoting that copiedText() applies, and
 * typedFromPasted() rewrites a pasted number in the application's own form. blockSummary() works
 * on the finished result of an operation and groups the refused cells by reason.
 */
#include "tables/cell_block.h"

#include <QRegularExpression>
#include <map>

#include "base/italian.h"
#include "grid/number_format.h"
#include "grid/workbook.h"

namespace tables {

namespace {

constexpr QChar TAB = u'\t';
constexpr QChar QUOTE = u'"';
/// Refused cells named in the summary for each reason.
constexpr int NAMED_PER_REASON = 3;
/// Reasons listed in the summary; the rest are counted together.
constexpr int LISTED_REASONS = 6;

bool isLineEnd(QChar ch)
{
    return ch == u'\n' || ch == u'\r';
}

/// Where the quoted cell starting at `open` ends (the index of its closing quote), or -1
/// when the quote is not followed by a proper end and the cell is plain text after all.
qsizetype closingQuote(const QString &text, qsizetype open)
{
    // In "a""b" followed by a tab, the doubled quote at index 2 is stepped over and index 5 is
    // returned. In "ab"c the quote before the c ends neither a cell nor the text, so the answer is
    // -1 and the caller keeps the quotes as ordinary characters.
    qsizetype i = open + 1;
    while (i < text.size()) {
        if (text.at(i) != QUOTE) {
            ++i;
            continue;
        }
        if (i + 1 < text.size() && text.at(i + 1) == QUOTE) {
            i += 2;
            continue;
        }
        if (i + 1 == text.size() || text.at(i + 1) == TAB || isLineEnd(text.at(i + 1)))
            return i;
        return -1;
    }
    return -1;
}

// A leading quote must be protected or it would be read back as the start of a quoted cell; one
// further inside is harmless.
bool needsQuotes(const QString &cell)
{
    return cell.contains(TAB) || cell.contains(u'\n') || cell.contains(u'\r') || cell.startsWith(QUOTE);
}

QString quoted(const QString &cell)
{
    if (!needsQuotes(cell))
        return cell;
    QString inner = cell;
    inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QUOTE + inner + QUOTE;
}

QString cellsOf(int n)
{
    return n == 1 ? QStringLiteral("1 cella") : QStringLiteral("%1 celle").arg(n);
}

QString named(const CellRefusal &r)
{
    return QStringLiteral("riga %1, colonna %2").arg(r.row).arg(r.col);
}

} // namespace

TextBlock parseClipboardText(const QString &text)
{
    TextBlock block;
    QStringList row;
    QString cell;
    // True once the current row has any content or a tab. It closes a last row without a line end,
    // yet "a\r\n" gives one row, not two. An empty line in the middle gives a row with one empty
    // cell, so rows may differ in length.
    bool rowOpen = false;
    qsizetype i = 0;
    const auto endCell = [&] {
        row.append(cell);
        cell.clear();
    };
    const auto endRow = [&] {
        endCell();
        block.push_back(row);
        row.clear();
        rowOpen = false;
    };
    while (i < text.size()) {
        const QChar ch = text.at(i);
        if (ch == QUOTE && cell.isEmpty()) {
            const qsizetype close = closingQuote(text, i);
            // A closing quote lies after its opening one, so its index is at least 1 and only -1
            // fails the test.
            if (close > 0) {
                cell = text.mid(i + 1, close - i - 1);
                cell.replace(QStringLiteral("\"\""), QStringLiteral("\""));
                rowOpen = true;
                i = close + 1;
                continue;
            }
        }
        if (ch == TAB) {
            endCell();
            rowOpen = true;
        } else if (isLineEnd(ch)) {
            if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            endRow();
        } else {
            cell.append(ch);
            rowOpen = true;
        }
        ++i;
    }
    if (rowOpen)
        endRow();
    return block;
}

QString typedFromPasted(const QString &text)
{
    static const QRegularExpression italianGrouped(QStringLiteral(R"(^[+-]?\d{1,3}(\.\d{3})+(,\d+)?$)"));
    static const QRegularExpression italianPlain(QStringLiteral(R"(^[+-]?\d+(,\d+)?$)"));
    static const QRegularExpression pointDecimal(QStringLiteral(R"(^[+-]?\d+\.\d+$)"));
    static const QRegularExpression englishGrouped(QStringLiteral(R"(^[+-]?\d{1,3}(,\d{3})+\.\d+$)"));
    const QString trimmed = text.trimmed();
    std::optional<double> value;
    // The order settles ambiguous texts: "1.234" also fits the decimal point pattern but is taken
    // as Italian grouping, and "1,234" has a decimal comma. "12.5" and "1,234.5" reach the second
    // branch, where the commas are removed. "1,234,567" fits no pattern.
    if (italianGrouped.match(trimmed).hasMatch() || italianPlain.match(trimmed).hasMatch()) {
        value = base::parseItalianNumber(trimmed);
    } else if (pointDecimal.match(trimmed).hasMatch() || englishGrouped.match(trimmed).hasMatch()) {
        QString plain = trimmed;
        plain.remove(u',');
        value = base::parseDecimalNumber(plain);
    }
    // Anything not read as a number goes back untouched, outer blanks included.
    if (!value)
        return text;
    return base::formatGeneralNumber(*value);
}

QString copiedCellText(const grid::Workbook &wb, int row, int col)
{
    const grid::CellValue value = wb.cellValue(row, col);
    if (value.kind != grid::CellValue::Kind::Number)
        return wb.CellFormattedText(row, col);
    const QString format = wb.CellNumberFormat(row, col);
    const QString shown = wb.CellFormattedText(row, col);
    if (grid::isDateFormat(format))
        return shown;
    // Keeps the decimals as shown but drops grouping and symbols: "1.234,50 €" gives "1234,50".
    QString digits;
    for (const QChar ch : shown) {
        if (ch.isDigit() || ch == u',' || ch == u'-')
            digits.append(ch);
    }
    // A format that shows something other than the digits of the value ("-" for zero, an
    // exponent) gives the value itself.
    if (base::parseItalianNumber(digits))
        return digits;
    return base::formatGeneralNumber(value.number);
}

QString copiedText(const grid::Workbook &wb, const CellBlock &cells)
{
    QString text;
    for (int r = cells.row1; r <= cells.row2; ++r) {
        for (int c = cells.col1; c <= cells.col2; ++c) {
            if (c > cells.col1)
                text.append(TAB);
            text.append(quoted(copiedCellText(wb, r, c)));
        }
        // The last row ends with a line break too, which parseClipboardText() does not count as
        // another row.
        text.append(QStringLiteral("\r\n"));
    }
    return text;
}

QString copiedHtml(const grid::Workbook &wb, const CellBlock &cells)
{
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><table>\n");
    for (int r = cells.row1; r <= cells.row2; ++r) {
        html.append(QStringLiteral("<tr>"));
        for (int c = cells.col1; c <= cells.col2; ++c) {
            const bool number = wb.cellValue(r, c).kind == grid::CellValue::Kind::Number;
            html.append(number ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>"));
            // Escaping comes first, or the <br> tags would be escaped as well. The pair "\r\n" is
            // replaced before its single characters, so it gives one break and not two.
            QString cell = copiedCellText(wb, r, c).toHtmlEscaped();
            cell.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
            cell.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
            cell.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
            html.append(cell);
            html.append(QStringLiteral("</td>"));
        }
        html.append(QStringLiteral("</tr>\n"));
    }
    html.append(QStringLiteral("</table></body></html>"));
    return html;
}

QString oneLine(const QString &text)
{
    return text.simplified();
}

QString blockSummary(const BlockResult &result, const QString &action)
{
    QStringList lines;
    lines << QStringLiteral("Celle %1: %2.").arg(action).arg(result.pasted);
    if (!result.refused.empty()) {
        lines << QStringLiteral("Celle rifiutate: %1; hanno mantenuto il valore precedente.")
                     .arg(result.refused.size());
        // One line per reason, in the order the reasons first came up.
        std::vector<QString> order;
        // The map sorts by text, so `order` remembers the order of arrival; a list still empty
        // marks a reason seen for the first time. The pointers refer into result.refused, which
        // outlives them.
        std::map<QString, std::vector<const CellRefusal *>> byReason;
        for (const CellRefusal &refusal : result.refused) {
            auto &cells = byReason[refusal.reason];
            if (cells.empty())
                order.push_back(refusal.reason);
            cells.push_back(&refusal);
        }
        int listed = 0;
        int others = 0;
        for (const QString &reason : order) {
            const auto &cells = byReason[reason];
            // From the seventh reason on only the cells are counted, not the reasons.
            if (listed == LISTED_REASONS) {
                others += static_cast<int>(cells.size());
                continue;
            }
            ++listed;
            QStringList where;
            for (std::size_t i = 0; i < cells.size() && i < NAMED_PER_REASON; ++i)
                where << named(*cells[i]);
            // One arg() call with three texts replaces them together, so a "%1" inside a reason is
            // not taken for a placeholder. With 8 cells, three are named and " e altre 5" follows.
            QString line =
                QStringLiteral("- %1 (%2): %3")
                    .arg(reason, cellsOf(static_cast<int>(cells.size())), where.join(QStringLiteral("; ")));
            if (cells.size() > NAMED_PER_REASON)
                line += QStringLiteral(" e altre %1").arg(cells.size() - NAMED_PER_REASON);
            lines << line;
        }
        if (others > 0)
            lines << QStringLiteral("- per altri motivi: %1").arg(cellsOf(others));
    }
    if (result.cutAtEdge()) {
        QStringList cut;
        if (result.rowsCut > 0)
            cut << (result.rowsCut == 1 ? QStringLiteral("1 riga")
                                        : QStringLiteral("%1 righe").arg(result.rowsCut));
        if (result.colsCut > 0)
            cut << (result.colsCut == 1 ? QStringLiteral("1 colonna")
                                        : QStringLiteral("%1 colonne").arg(result.colsCut));
        lines << QStringLiteral("Il blocco supera il bordo della tabella ed è stato tagliato al bordo "
                                "(fuori tabella: %1).")
                     .arg(cut.join(QStringLiteral(", ")));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace tables
