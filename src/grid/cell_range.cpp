#include "grid/cell_range.h"

#include <QRegularExpression>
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
    return row1 <= other.row2 && other.row1 <= row2 && col1 <= other.col2 && other.col1 <= col2;
}

bool CellRange::isWithinSheet() const
{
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
    for (int c = col; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

QString cellName(int row, int col)
{
    return columnName(col) + QString::number(row);
}

namespace {

std::optional<CellKey> parseCell(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\$?([A-Za-z]{1,3})\$?(\d{1,6})$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int col = 0;
    for (const QChar ch : m.captured(1).toUpper())
        col = col * 26 + (ch.unicode() - u'A' + 1);
    const int row = m.captured(2).toInt();
    if (row < 1 || row > MAX_ROWS || col < 1 || col > MAX_COLS)
        return std::nullopt;
    return CellKey{row, col};
}

} // namespace

std::optional<CellRange> CellRange::parse(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() > 2)
        return std::nullopt;
    const std::optional<CellKey> first = parseCell(parts.front());
    const std::optional<CellKey> last = parseCell(parts.back());
    if (!first || !last)
        return std::nullopt;
    return CellRange(first->row, first->col, last->row, last->col);
}

} // namespace grid
