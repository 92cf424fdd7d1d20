/*
 * Works out which table cells feed a numeric transmission field and how large a number each of
 * them may hold. transmissionCellLimits walks the table descriptions once and hands each numeric
 * cell to CellLimits::add, which keeps the narrowest limit per cell. A cell is then looked up with
 * find, and the limit it returns can test a value or give its largest text. The loops follow the
 * descriptions in record_layouts.cpp, so a table added to one of those lists is picked up here,
 * while a new kind of table needs a loop of its own.
 */
#include "layouts/cell_limits.h"

#include <cmath>

#include "base/italian.h"
#include "layouts/record_layouts.h"

namespace layouts {

namespace {

/// The magnitude rounded half away from zero to `decimals` places, written as the record
/// builder writes its number and decimal fields ("123.45").
QString writtenMagnitude(double value, int decimals)
{
    return QString::number(std::fabs(base::roundHalfAwayFromZero(value, decimals)), 'f', decimals);
}

// A point goes in where a multiple of three digits is still to come, but not at the front: for 8
// digits before the third and the sixth nine, which gives "99.999.999".
QString groupedNines(int digits)
{
    QString text;
    for (int i = 0; i < digits; ++i) {
        if (i > 0 && (digits - i) % 3 == 0)
            text += QLatin1Char('.');
        text += QLatin1Char('9');
    }
    return text;
}

} // namespace

// Counts the digits after rounding, because rounding can add one: with 3 digits and no decimals
// 999.4 is written "999" and fits, while 999.5 becomes "1000" and does not. The sign plays no
// part.
bool FieldLimit::holds(double value) const
{
    // NaN and infinity have no digits to count, and their short text could pass for a small
    // number.
    if (!std::isfinite(value))
        return false;
    const QString written = writtenMagnitude(value, decimals);
    const qsizetype dot = written.indexOf(QLatin1Char('.'));
    // With 0 decimals no point is written, so the whole text counts.
    const qsizetype whole = dot < 0 ? written.size() : dot;
    return whole <= digits;
}

QString FieldLimit::largestText() const
{
    QString text = groupedNines(digits);
    if (decimals > 0)
        text += QLatin1Char(',') + QString(decimals, QLatin1Char('9'));
    return text;
}

FieldLimit FieldLimit::narrower(const FieldLimit& a, const FieldLimit& b)
{
    if (a.digits != b.digits)
        return a.digits < b.digits ? a : b;
    // On equal digits the whole field refuses more: in two digits 99.5 is written "100" and fails,
    // but "99.50" fits.
    return a.decimals <= b.decimals ? a : b;
}

void CellLimits::add(const QString& stem, int row, int col, const FieldLimit& limit)
{
    const Key key{stem, row, col};
    const auto it = m_limits.constFind(key);
    // insert replaces what the key held, so the old limit is compared first. The narrowest limit
    // is left whatever the order of the calls.
    m_limits.insert(key, it == m_limits.cend() ? limit : FieldLimit::narrower(*it, limit));
}

std::optional<FieldLimit> CellLimits::find(const QString& stem, int row, int col) const
{
    const auto it = m_limits.constFind(Key{stem, row, col});
    if (it == m_limits.cend())
        return std::nullopt;
    return *it;
}

const CellLimits& transmissionCellLimits()
{
    // Built on the first call and then shared; the reference stays valid until the program ends.
    static const CellLimits limits = [] {
        CellLimits all;
        const auto whole = [](int digits) { return FieldLimit{digits, 0}; };
        for (const FixedColumnsTable& t : fixedColumnsTables()) {
            const QString stem = QString::fromLatin1(t.stem);
            for (const int row : t.rows) {
                for (int col = t.firstCol; col <= t.lastCol; ++col)
                    all.add(stem, row, col, FieldLimit{t.digits, t.decimal ? 2 : 0});
            }
        }
        for (const CodedItemsTable& t : codedItemsTables()) {
            const QString stem = QString::fromLatin1(t.stem);
            for (int row = t.firstRow; row <= t.lastRow; ++row) {
                switch (t.kind) {
                case ItemKind::ColumnCoded:
                    for (int col = TAB4_FIRST_ITEM_COL; col <= TAB4_LAST_ITEM_COL; ++col)
                        all.add(stem, row, col, whole(t.digits));
                    break;
                case ItemKind::Pair:
                    for (const ItemColumn& item : t.items) {
                        all.add(stem, row, item.col, whole(t.digits));
                        // A pair takes two adjoining columns: the Tab5 item at column 3 also
                        // covers column 4, and the next one starts at 5.
                        all.add(stem, row, item.col + 1, whole(t.digits));
                    }
                    break;
                case ItemKind::Single:
                    for (const ItemColumn& item : t.items) {
                        // The Tab12 layout has room for decimals in each item, but only the codes
                        // picked by tab12RealDecimals get a limit with two places.
                        const bool realDecimals = stem == u"Tab12" && tab12RealDecimals(QLatin1String(item.code));
                        all.add(stem, row, item.col, FieldLimit{t.digits, realDecimals ? 2 : 0});
                    }
                    break;
                }
            }
        }
        for (int row = TAB14_FIRST_ROW; row <= TAB14_LAST_ROW; ++row)
            all.add(QStringLiteral("Tab14"), row, TAB14_VALUE_COL, whole(TAB14_DIGITS));
        for (const Tab15Table& t : tab15Tables()) {
            for (const Tab15Pass* pass : {&t.first, &t.second}) {
                for (int row = pass->first; row <= pass->last; ++row) {
                    if (!pass->skips(row))
                        all.add(QString::fromLatin1(t.stem), row, pass->col, whole(TAB15_DIGITS));
                }
            }
        }
        for (int row = RIC_FIRST_ROW; row <= RIC_LAST_ROW; ++row) {
            if (row != RIC_SKIPPED_ROW)
                all.add(QStringLiteral("TabRiconciliazione"), row, RIC_AMOUNT_COL, whole(RIC_DIGITS));
        }
        for (const AreaRows& a : reportAreas()) {
            for (int row = a.first; row <= a.last; ++row) {
                all.add(QStringLiteral("TabXX18"), row, 1, whole(REPORT_ROW_NUMBER_DIGITS));
                for (int col = TAB18_FIRST_COL; col <= TAB18_LAST_COL; ++col)
                    all.add(QStringLiteral("TabXX18"), row, col, whole(TAB18_DIGITS));
                // TabXX19 holds the same areas a fixed number of rows away, so one pass serves
                // both tables.
                const int row19 = row + TAB19_ROW_OFFSET;
                all.add(QStringLiteral("TabXX19"), row19, 1, whole(REPORT_ROW_NUMBER_DIGITS));
                for (int col = TAB19_FIRST_COL; col <= TAB19_LAST_COL; ++col)
                    all.add(QStringLiteral("TabXX19"), row19, col, whole(TAB19_DIGITS));
            }
        }
        for (const Tab20Rows& group : tab20Rows()) {
            for (int row = group.first; row <= group.last; ++row) {
                all.add(QStringLiteral("TabXX20"), row, TAB20_ROW_NUMBER_COL, whole(REPORT_ROW_NUMBER_DIGITS));
                all.add(QStringLiteral("TabXX20"), row, TAB20_AMOUNT_COL, whole(TAB20_DIGITS));
            }
        }
        return all;
    }();
    return limits;
}

} // namespace layouts
