#pragma once

#include <optional>

#include <QHash>
#include <QString>

namespace layouts {

/// The largest number a transmission field holds: `digits` whole digits, written rounded
/// half away from zero to `decimals` places (0 or 2), without a sign. The field keeps the
/// magnitude only, so a value fits when its rounded magnitude is written in `digits`
/// digits or fewer.
struct FieldLimit
{
    int digits = 0;
    int decimals = 0;

    /// The value, rounded as the writers round it, fits the field.
    bool holds(double value) const;
    /// The largest value in Italian writing: "99.999.999" or "99.999.999,99".
    QString largestText() const;
    /// Of two fields, the one that holds fewer values (fewer digits; on a tie the whole
    /// one, which rounds sooner).
    static FieldLimit narrower(const FieldLimit& a, const FieldLimit& b);

    friend bool operator==(const FieldLimit&, const FieldLimit&) = default;
};

/// The numeric transmission fields each table cell feeds, by workbook stem ("Tab1",
/// "TabXX18") and cell. A cell that feeds more than one field keeps the narrowest.
class CellLimits
{
public:
    void add(const QString& stem, int row, int col, const FieldLimit& limit);
    /// The limit of that cell; nothing for a cell that feeds no numeric field.
    std::optional<FieldLimit> find(const QString& stem, int row, int col) const;

private:
    struct Key
    {
        QString stem;
        int row;
        int col;
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& k, size_t seed = 0) { return qHashMulti(seed, k.stem, k.row, k.col); }
    };
    QHash<Key, FieldLimit> m_limits;
};

/// Every table cell whose value the writers put into a numeric field, made from the same
/// table descriptions the writers build their records from.
const CellLimits& transmissionCellLimits();

} // namespace layouts
