/*
 * Compares the staff figures of Tab1 with the movements, the detail tables and the local police
 * counts, and appends a blocking finding for each mismatch. The checks run one after the other and
 * none stops the next, so one wrong figure can raise several findings. Categories are numbered
 * from 1, and each table has its own offset from category to row. The findings carry the cells to
 * look at, so a changed row or column must be changed in the location as well.
 */
#include "checks/staff_checks.h"

namespace checks {

namespace {

void blocking(Findings& out, const QString& text, Location where)
{
    out.push_back({text, true, false, std::move(where)});
}

Location tab1Staff(int row)
{
    return Location::inTable(QStringLiteral("Tab1"), {{row, 12}, {row, 13}});
}

// The opening staff of category k, columns 3 and 4 added; category 1 is in row 11. Squadratura 1
// and 4 both start from it.
double previousYear(const CheckData& d, int k)
{
    return d.number("Tab1", k + 10, 3) + d.number("Tab1", k + 10, 4);
}

/// Survey-year staff of Tab1, men + women, over a range of rows.
double tab1Total(const CheckData& d, int firstRow, int lastRow)
{
    double total = 0;
    for (int row = firstRow; row <= lastRow; ++row)
        total += d.number("Tab1", row, 12) + d.number("Tab1", row, 13);
    return total;
}

} // namespace

void staffReconciliations(const CheckData& d, Findings& out)
{
    // Squadratura n. 1: the staff balance; the rows of categories 8 to 10 are left out.
    for (int k = 1; k <= CheckData::CATEGORIES; ++k) {
        if (k >= 8 && k <= 10)
            continue;
        // With 10 at the start, 2 hired, 1 ceased, 3 moved in and 4 moved out, 10 is expected; the
        // comparison has no tolerance, so 9 or 11 is reported.
        const double expected = previousYear(d, k) + d.hired(k) - d.ceased(k) + d.movedIn(k) - d.movedOut(k);
        if (d.men(k) + d.women(k) != expected)
            blocking(out, QStringLiteral("Squadratura n. 1 <") + d.label(k) + QLatin1Char('>'), tab1Staff(k + 10));
    }

    // Squadratura 2: tables 7, 8 and 9 count the same staff as Tab1.
    struct Pass
    {
        const char* stem;
        const char* number;
        int rowOffset;
        int col;
        bool men;
    };
    // The row offset differs by table: category 1 is row 11 in Tab7 and Tab8 but row 10 in Tab9.
    // Men and women are separate passes, so a category can be reported twice for one table.
    const Pass passes[] = {
        {"Tab7", "7", 10, 23, true},  {"Tab7", "7", 10, 24, false}, {"Tab8", "8", 10, 27, true},
        {"Tab8", "8", 10, 28, false}, {"Tab9", "9", 9, 15, true},   {"Tab9", "9", 9, 16, false},
    };
    for (const Pass& p : passes) {
        for (int k = 1; k <= CheckData::CATEGORIES; ++k) {
            const double detail = d.number(p.stem, k + p.rowOffset, p.col);
            if (detail != (p.men ? d.men(k) : d.women(k))) {
                blocking(out, QStringLiteral("Squadratura 2 - Tabella ") + QLatin1String(p.number) +
                                  QStringLiteral(" <") + d.label(k) +
                                  (p.men ? QStringLiteral("> UOMINI") : QStringLiteral("> DONNE")),
                         Location::inTable(QString::fromLatin1(p.stem), {{k + p.rowOffset, p.col}}));
            }
        }
    }

    // Squadratura 4: no more staff can move out of a category than were available.
    for (int k = 1; k <= CheckData::CATEGORIES; ++k) {
        // With 5 at the start, 1 hired and 2 ceased, 4 can move out: 4 passes and 5 is reported.
        // Categories 8 to 10 are included here.
        if (previousYear(d, k) + d.hired(k) - d.ceased(k) + d.movedIn(k) < d.movedOut(k))
            blocking(out, QStringLiteral("Squadratura 4 - Tabella 4 <") + d.label(k) + QLatin1Char('>'),
                     Location::inTable(QStringLiteral("Tab4"), {{k + 10, 47}}));
    }

    // Squadratura 7: local police against the staff of the same group.
    const QString kind = d.state().text(QStringLiteral("TIPOENTE_UNIONE_COMUNI"));
    // Any other value leaves the prefix empty; the police counts are then 0, which a staff total
    // of zero or more cannot fall below.
    QString prefix;
    if (kind == u"0")
        prefix = QStringLiteral("x1");
    else if (kind == u"1")
        prefix = QStringLiteral("x2");
    else if (kind == u"2")
        prefix = QStringLiteral("x3");
    auto police = [&](const char* key) -> double {
        return prefix.isEmpty() ? 0 : d.state().integer(prefix + QString::fromLatin1(key));
    };
    // Equal numbers pass. The finding points at the first row of the range, though the total
    // covers all its rows.
    if (tab1Total(d, 18, 19) < police("NDirigenti"))
        blocking(out, QStringLiteral("Squadratura 7 -  Dirigenti totali (Tab1) <  dirigenti in polizia locale (SI_1A)"), tab1Staff(18));
    if (tab1Total(d, 21, 30) < police("NCatD"))
        blocking(out, QStringLiteral("Squadratura 7 -  Cat.D totali (Tab1) <  Cat.D in polizia locale (SI_1A)"), tab1Staff(21));
    if (tab1Total(d, 31, 35) < police("NCatC"))
        blocking(out, QStringLiteral("Squadratura 7 -  Cat.C totali (Tab1) <  Cat.C in polizia locale (SI_1A)"), tab1Staff(31));
}

} // namespace checks
