/*
 * Converts between cell names and row and column numbers counted from 1, and tests rectangles of
 * cells. Reading splits the text at the colon, parses each corner by itself and lets the
 * constructor put the corners in order; writing builds the names back from the numbers.
 */
#include "grid/cell_range.h"

#include <algorithm>

namespace grid {

CellRange::CellRange(int r1, int c1, int r2, int c2)
    : row1(std::min(r1, r2))
    , col1(std::min(c1, c2))
    , row2(std::max(r1, r2))
    , col2(std::max(c1, c2))
{
}

bool CellRange::intersects(const CellRange& other) const
{
    // Ranges overlap when each starts no later than the other ends, in both directions. A1:B2 and
    // B2:C3 share B2 and count as intersecting.
    return row1 <= other.row2 && other.row1 <= row2 && col1 <= other.col2 && other.col1 <= col2;
}

bool CellRange::isWithinSheet() const
{
    // Checking one corner against each limit is enough only while the range is ordered.
    return row1 >= 1 && col1 >= 1 && row2 <= MAX_ROWS && col2 <= MAX_COLS;
}

QString CellRange::toString() const
{
    if (row1 == row2 && col1 == col2)
        return cellName(row1, col1);
    return cellName(row1, col1) + QLatin1Char(':') + cellName(row2, col2);
}

QString columnName(int col)
{
    QString name;
    // There is no letter for zero, hence the c - 1: 28 gives "B" (27 % 26 = 1), then 27 / 26 = 1
    // gives "A", so "AB". A column below 1 gives an empty name.
    for (int c = col; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

QString cellName(int row, int col)
{
    return columnName(col) + QString::number(row);
}

namespace {

bool isAsciiLetter(char16_t ch)
{
    return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z');
}

bool isAsciiDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

/// "B3", "$B$3", "b3": one to three letters and one to six digits, each part optionally
/// after a "$". One line feed may close the text, as it always could.
std::optional<CellKey> parseCell(QStringView text)
{
    // parse() has already trimmed the whole text, so this matters only for a line feed just before
    // the colon.
    if (text.endsWith(u'\n'))
        text.chop(1);
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && text[i] == u'$')
        ++i;
    int col = 0;
    int letters = 0;
    for (; i < n && isAsciiLetter(text[i].unicode()); ++i, ++letters) {
        if (letters == 3)
            return std::nullopt;
        // "AB" gives 1, then 1 * 26 + 2 = 28. The limits of three letters and six digits also keep
        // both sums well inside an int.
        col = col * 26 + (QChar::toUpper(text[i].unicode()) - u'A' + 1);
    }
    if (letters == 0)
        return std::nullopt;
    if (i < n && text[i] == u'$')
        ++i;
    int row = 0;
    int digits = 0;
    for (; i < n && isAsciiDigit(text[i].unicode()); ++i, ++digits) {
        if (digits == 6)
            return std::nullopt;
        row = row * 10 + (text[i].unicode() - u'0');
    }
    // Anything left after the digits, such as the "x" in "B3x", refuses the text.
    if (digits == 0 || i != n)
        return std::nullopt;
    if (row < 1 || row > MAX_ROWS || col < 1 || col > MAX_COLS)
        return std::nullopt;
    return CellKey{row, col};
}

} // namespace

std::optional<CellRange> CellRange::parse(const QString& text)
{
    const QStringView whole = QStringView(text).trimmed();
    const qsizetype colon = whole.indexOf(u':');
    std::optional<CellKey> first;
    std::optional<CellKey> last;
    if (colon < 0) {
        first = last = parseCell(whole);
    } else {
        const QStringView rest = whole.mid(colon + 1);
        if (rest.contains(u':'))
            return std::nullopt;
        first = parseCell(whole.left(colon));
        last = parseCell(rest);
    }
    if (!first || !last)
        return std::nullopt;
    // The corners may come in either order: "C10:A1" gives the same range as "A1:C10".
    return CellRange(first->row, first->col, last->row, last->col);
}

} // namespace grid
