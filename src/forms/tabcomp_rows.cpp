/*
 * Converts between the ticks of a 22-row check list and a string of S and N, and supplies the row
 * captions. Reading looks up a position for each stored row, while writing appends one flag per
 * position, so the order of the appends is the string format. Captions and both conversions share
 * the same row numbers and must change together.
 */
#include "forms/tabcomp_rows.h"

namespace forms {

namespace {

constexpr int ROW_TABLE_2A = 3;
constexpr int ROW_TABLE_10 = 11;

// Positions count from 1, so position 20 reads index 19; a short or empty string gives false, as
// does any character but a capital S.
bool selectedAt(const QString& tabcomp, int position)
{
    return position >= 1 && position <= tabcomp.size() && tabcomp.at(position - 1) == QLatin1Char('S');
}

QChar flag(bool ticked)
{
    return ticked ? QLatin1Char('S') : QLatin1Char('N');
}

} // namespace

const QStringList& TabcompRows::captions()
{
    static const QStringList rows = [] {
        QStringList r;
        r << QStringLiteral("Tabella 1") << QStringLiteral("Tabella 1E   (compilata solo per i contratti della Sanità)")
          << QStringLiteral("Tabella 2") << QStringLiteral("Tabella 2A");
        for (int t = 3; t <= 9; ++t)
            r << QStringLiteral("Tabella ") + QString::number(t);
        r << QStringLiteral("Tabella 10   (Compilata solo dalle Regioni)");
        for (int t = 11; t <= 15; ++t)
            r << QStringLiteral("Tabella ") + QString::number(t);
        r << QStringLiteral("Tabella SICI") << QStringLiteral("Tabella SI (1) CoCoCo") << QStringLiteral("Tabella SI (1) A")
          << QStringLiteral("Tabella Riconciliazione") << QStringLiteral("Tabella SI_1A_CONV");
        return r;
    }();
    return rows;
}

TabcompRows::Rows TabcompRows::fromTabcomp(const QString& tabcomp)
{
    Rows rows{};
    rows[0] = selectedAt(tabcomp, 1);
    rows[2] = selectedAt(tabcomp, 2);
    rows[ROW_TABLE_2A] = selectedAt(tabcomp, 20);
    // These rows sit one position lower, because row 1 has no position and row 3 is stored at 20:
    // row 4 reads position 3, row 17 reads 16.
    for (int row = 4; row <= 17; ++row)
        rows[row] = selectedAt(tabcomp, row - 1);
    rows[ROW_TABLE_10] = false;
    rows[18] = selectedAt(tabcomp, 18);
    rows[19] = selectedAt(tabcomp, 19);
    rows[20] = selectedAt(tabcomp, 21);
    rows[21] = selectedAt(tabcomp, 22);
    return rows;
}

QString TabcompRows::toTabcomp(const Rows& rows)
{
    QString s;
    s += flag(rows[0]);
    s += flag(rows[2]);
    for (int row = 4; row <= 17; ++row)
        s += flag(row != ROW_TABLE_10 && rows[row]);
    s += flag(false); // position 17 is reserved
    s += flag(rows[18]);
    s += flag(rows[19]);
    s += flag(rows[ROW_TABLE_2A]);
    s += flag(rows[20]);
    s += flag(rows[21]);
    Q_ASSERT(s.size() == STRING_LENGTH);
    return s;
}

} // namespace forms
