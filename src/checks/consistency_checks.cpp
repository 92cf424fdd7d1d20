/*
 * Compares tables and form answers that should agree and appends a finding for each disagreement.
 * consistencyChecks computes the Table 14 amounts and the staff total once, then passes them to a
 * fixed sequence of checks that share nothing else but the output list. Most checks give plain
 * notices; those on missing notes and on the report tables give blocking findings. Rows are
 * addressed by category number plus an offset that depends on the table.
 */
#include "checks/consistency_checks.h"

#include <cmath>

#include "store/global.h"

namespace checks {

namespace {

using K = CheckData;

// Adds a finding that sets neither of the runner's blocking flags.
void notice(Findings& out, const QString& text, Location where)
{
    out.push_back({text, false, false, std::move(where)});
}

// Adds a finding that sets the runner's blocking flag, and with `report` the report flag as well.
// Here only reportTables passes true for it.
void blocking(Findings& out, const QString& text, Location where, bool report = false)
{
    out.push_back({text, true, report, std::move(where)});
}

Location cell(const char* stem, int row, int col)
{
    return Location::inTable(QString::fromLatin1(stem), {{row, col}});
}

QString lit(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

double present(const CheckData& d, int k)
{
    return d.men(k) + d.women(k);
}

// Adds columns 3 to 18 of the category's row. With the offset of 10, categories 1 to 44 lie in
// rows 11 to 54.
double tab3Amount(const CheckData& d, int k)
{
    double sum = 0;
    for (int col = 3; col <= 18; ++col)
        sum += d.number("Tab3", k + 10, col);
    return sum;
}

// Tab11 lies one row lower than Tab1, Tab3 and Tab12: categories 1 to 44 are in rows 12 to 55,
// which is why the overall figures in table1Benefits come from row 56 and not 55.
double absenceDays(const CheckData& d, int k)
{
    return d.number("Tab11", k + 11, 21) + d.number("Tab11", k + 11, 22);
}

double months(const CheckData& d, int k)
{
    return d.number("Tab12", k + 10, 3);
}

double tab12Total(const CheckData& d, int k)
{
    return d.number("Tab12", k + 10, 11);
}

/// A general-form answer and a Table 14 item disagree when one is positive and the
/// other zero; a negative answer never disagrees.
bool disagree(double answer, double item)
{
    return (answer > 0 && item == 0) || (answer == 0 && item > 0);
}

// Amounts from column 3 of Tab14, read once because several checks share them.
struct Tab14Items
{
    double l105, l108, l109, l115, p015, p016, p055, p061, p062, p065;
};

Tab14Items tab14Items(const CheckData& d)
{
    auto at = [&](int row) { return d.number("Tab14", row, 3); };
    // Filled by position, so the rows must stay in the order of the struct's fields. All are
    // doubles, and the compiler would not notice a swap.
    return {at(15), at(17), at(18), at(19), at(21), at(22), at(25), at(27), at(28), at(29)};
}

void tables2And14(const CheckData& d, const Tab14Items& t14, Findings& out)
{
    // The order matters: the n-th entry is matched with the n-th pair of columns in Tab2. The last
    // number is the item's row in Tab14, used only to place the finding.
    const std::tuple<const char*, const char*, double, int> kinds[] = {
        {"A tempo determinato", "(Cod. P015)", t14.p015, 21},
        {"Formazione lavoro", "(Cod. P016)", t14.p016, 22},
        {"Contratti di somministrazione", "(Cod. P062)", t14.p062, 28},
        {"L.S.U.", "(Cod. P065)", t14.p065, 29},
    };
    int j = 1;
    for (const auto& [name, code, spending, itemRow] : kinds) {
        // The pair of columns for entry j: j = 1 reads columns 3 and 4, j = 4 reads 9 and 10.
        const double staff = d.number("Tab2", 19, 2 * j + 1) + d.number("Tab2", 19, 2 * j + 2);
        // Tested in one direction only; spending without staff raises nothing here.
        if (staff > 0 && spending == 0) {
            notice(out, QStringLiteral("Tabelle 2 e 14 - Incongruenza 1: Personale \"") + lit(name) +
                            QStringLiteral("\" in Tab.2 ma senza spesa corrispondente in Tab.14 ") + lit(code),
                   cell("Tab14", itemRow, 3));
        }
        ++j;
    }
}

void table14Items(const CheckData& d, const Tab14Items& t14, Findings& out)
{
    // At most one of the three notices appears, and two zero amounts pass. The cell given is the
    // empty one of the two, or L105 when it is too large: with P062 at 1000, an L105 of 250 passes
    // and 310 is noticed.
    if (t14.l105 > 0 && t14.p062 == 0)
        notice(out, QStringLiteral("Tabella 14 - Incongruenza 1: L105 valorizzato e P062 no "), cell("Tab14", 28, 3));
    else if (t14.l105 == 0 && t14.p062 > 0)
        notice(out, QStringLiteral("Tabella 14 - Incongruenza 1: P062 valorizzato e L105 no "), cell("Tab14", 15, 3));
    else if (t14.l105 > 0 && t14.p062 > 0 && t14.l105 > 0.3 * t14.p062)
        notice(out, QStringLiteral("Tabella 14 - Incongruenza 1: L105 è maggiore del 30% di P062"), cell("Tab14", 15, 3));

    const std::tuple<const char*, double, const char*, int> pairs[] = {
        {"zDOMANDA6", t14.l108, "L108", 17}, {"zDOMANDA7", t14.l109, "L109", 18}, {"zDOMANDA8", t14.l115, "L115", 19}};
    // The question number in the text is what follows the 8 characters of "zDOMANDA", so mid(8)
    // turns "zDOMANDA6" into "6". A key with another prefix would break the message.
    for (const auto& [key, item, code, itemRow] : pairs) {
        if (disagree(d.state().integer(QString::fromLatin1(key)), item)) {
            notice(out, QStringLiteral("Tabella 14 - Incongruenza 1: la voce ") + lit(code) +
                            QStringLiteral(" della Tab.14 è incongruente con la domanda n.") +
                            QString::fromLatin1(key).mid(8) + QStringLiteral(" del Prospetto informativo"),
                   cell("Tab14", itemRow, 3));
        }
    }
}

// Compares each category's salary, scaled to twelve months, with the reference amount and allows
// 2% either way. Categories without months, salary or a positive reference are passed over.
void table12Salaries(const CheckData& d, Findings& out)
{
    for (int k = 1; k <= K::CATEGORIES; ++k) {
        const QString code = d.text("Tab12", k + 10, 2).trimmed();
        if (code == u"0D0099" || code == u"0D0100")
            continue;
        const double mo = months(d, k);
        // For example, 10000 over 6 months gives 10000 / 6 * 12 = 20000. Against a reference of
        // 19000 the upper limit is 19380, so it is noticed; against 20100 the band is 19698 to
        // 20502 and it passes. Zero months give 0, which the next test skips, and avoid a division
        // by zero.
        const double average = mo > 0 ? d.number("Tab12", k + 10, 4) / mo * 12 : 0;
        if (!(average > 0))
            continue;
        const std::optional<double> reference = d.reference(code, QStringLiteral("015"));
        // Covers both a missing row and a run without any reference function, since
        // CheckData::reference returns nothing in either case.
        if (!reference || !(*reference > 0))
            continue;
        if (average < 0.98 * *reference || average > 1.02 * *reference) {
            notice(out, QStringLiteral("Tabella 12 - Incongruenza 2 <elemento ") + d.label(k) + QStringLiteral(" (Cod. ") +
                            code + QStringLiteral(")> "),
                   cell("Tab12", k + 10, 4));
        }
    }
}

double presentTotal(const CheckData& d)
{
    double total = 0;
    for (int k = 1; k <= K::CATEGORIES; ++k)
        total += present(d, k);
    return total;
}

// First checks that the three answers together do not exceed the staff present, then that two of
// them are backed by days in Tab11.
void table1Benefits(const CheckData& d, double pres, Findings& out)
{
    auto answer = [&](const char* key) -> double { return d.state().integer(QString::fromLatin1(key)); };
    // The answers are added up: 3, 2 and 1 make 6, which is noticed when only 5 are present.
    if (answer("zDOMANDA10") + answer("zDOMANDA33") + answer("zDOMANDA34") > pres) {
        notice(out, QStringLiteral("Tabella 1  - Incongruenza 3 (Dipendenti al 31/12 inferiori al quelli con benefici: "
                                   "legge n. 68/99, legge n. 104-92, d.lgs 151/2001 art 2 c.5)"),
               Location::inForm(form_items::GENERAL, QStringLiteral("zDOMANDA10")));
    }
    const double law104 = d.number("Tab11", 56, 9) + d.number("Tab11", 56, 10);
    const double decree151 = d.number("Tab11", 56, 7) + d.number("Tab11", 56, 8);
    // An answer without days is noticed here and in the next test; days without an answer are not.
    if (law104 == 0 && answer("zDOMANDA33") > 0) {
        notice(out, QStringLiteral("Tabella 1  - Incongruenza 3 (legge n. 104-92: presenti in Scheda S.I.1 Generale, "
                                   "ma nessun giorno fruito in Tab 11)"),
               cell("Tab11", 56, 9));
    }
    if (decree151 == 0 && answer("zDOMANDA34") > 0) {
        notice(out, QStringLiteral("Tabella 1  - Incongruenza 3 (d.lgs 151/2001 art 2 c.5: presenti in Scheda S.I.1 "
                                   "Generale, ma nessun giorno fruito in Tab 11)"),
               cell("Tab11", 56, 7));
    }
}

// Checks two Table 14 amounts as percentages of a common base made of the Tab12 and Tab13 totals
// and three further Table 14 items.
void table14Rates(const CheckData& d, const Tab14Items& t14, Findings& out)
{
    // The check runs only when this cell reads exactly "FALSE"; an empty cell or any other text
    // skips both rates.
    if (d.text("Tab14", 27, 4) != u"FALSE")
        return;
    const double base = d.number("Tab12", 55, 11) + d.number("Tab13", 55, 24) + t14.p015 + t14.p016 + t14.p065;
    // With a base of 1000000, a P055 of 250000 is 25% and inside its range, while a P061 of 70000
    // is 7% and below 7.65. A base that is not positive makes both rates 0, which lies under both
    // lower bounds, so both notices appear.
    const double contributions = base > 0 ? t14.p055 / base * 100 : 0;
    const double irap = base > 0 ? t14.p061 / base * 100 : 0;
    // A rate equal to a bound is inside, also when the division lands a hair beside it.
    auto outside = [](double rate, double low, double high) {
        constexpr double EPSILON = 1e-9;
        return rate < low - EPSILON || rate > high + EPSILON;
    };
    if (outside(contributions, 21.344, 32.016))
        notice(out, QStringLiteral("Tabella 14 - Incongruenza 4 (Percentuale Contributi P055 fuori intervallo)"),
               cell("Tab14", 25, 3));
    if (outside(irap, 7.65, 9.35))
        notice(out, QStringLiteral("Tabella 14 - Incongruenza 4 (Percentuale IRAP P061 fuori intervallo)"),
               cell("Tab14", 27, 3));
}

// Requires Tab12 to hold an amount exactly for those categories that had staff. Staff who moved in
// or ceased count too: nobody present but 2 ceased still calls for an amount. Unlike in
// absences(), those moved out are not counted.
void tables1_4_5_12(const CheckData& d, Findings& out)
{
    for (int k = 1; k <= K::CATEGORIES; ++k) {
        const double staff = present(d, k) + d.movedIn(k) + d.ceased(k);
        const double paid = tab12Total(d, k);
        const QString start = QStringLiteral("Tabelle 1,4,5 e 12 - Incongruenza 5 <") + d.label(k);
        if (staff > 0 && paid == 0)
            notice(out, start + QStringLiteral(">  in Tab 12 deve essere maggiore di 0"), cell("Tab12", k + 10, 11));
        else if (staff == 0 && paid > 0)
            notice(out, start + QStringLiteral(">  in Tab 12 deve essere uguale a 0"), cell("Tab12", k + 10, 11));
    }
}

void tables13_12_3(const CheckData& d, Findings& out)
{
    for (int k = 1; k <= K::CATEGORIES; ++k) {
        // Noticed only when Tab13 has an amount and both other tables have none; an amount in
        // either Tab3 or Tab12 is enough to pass.
        if (d.number("Tab13", k + 10, 24) > 0 && tab3Amount(d, k) + tab12Total(d, k) == 0)
            notice(out, QStringLiteral("Tabelle 13,12 e 3 - Incongruenza 6 <") + d.label(k) + QLatin1Char('>'),
                   cell("Tab13", k + 10, 24));
    }
}

// Compares each category's activity with its absence days in three separate passes over the
// categories, so that the findings come out grouped by kind and not by category.
void absences(const CheckData& d, Findings& out)
{
    const QString start = QStringLiteral("Tabelle 1,3,4,5 e 11 - Incongruenza 7 <");
    auto activity = [&](int k) {
        return present(d, k) + tab3Amount(d, k) + d.movedIn(k) + d.movedOut(k) + d.ceased(k);
    };
    for (int k = 1; k <= K::CATEGORIES; ++k) {
        if (activity(k) > 0 && absenceDays(d, k) == 0) {
            // Names only the tables that contribute: 2 present and 1 ceased give " Tab.1 Tab.5".
            // Each part brings its own leading space, so it can be joined directly after "> in".
            QString list;
            if (present(d, k) > 0)
                list += QStringLiteral(" Tab.1");
            if (tab3Amount(d, k) > 0)
                list += QStringLiteral(" Tab.3");
            if (d.movedIn(k) + d.movedOut(k) > 0)
                list += QStringLiteral(" Tab.4");
            if (d.ceased(k) > 0)
                list += QStringLiteral(" Tab.5");
            notice(out, start + d.label(k) + QStringLiteral("> in") + list +
                            QStringLiteral(" è maggiore di 0, quindi in Tab 11 deve essere maggiore di 0"),
                   cell("Tab11", k + 11, 21));
        }
    }
    for (int k = 1; k <= K::CATEGORIES; ++k) {
        if (activity(k) == 0 && absenceDays(d, k) > 0) {
            notice(out, start + d.label(k) +
                            QStringLiteral("> in Tab.1, 3, 4 e 5 è zero, quindi anche in Tab 11 deve essere uguale a 0"),
                   cell("Tab11", k + 11, 21));
        }
    }
    for (int k = 1; k <= K::CATEGORIES; ++k) {
        // Columns 19 and 20 are the training days that the message says are left out.
        const double withoutTraining =
            absenceDays(d, k) - d.number("Tab11", k + 11, 19) - d.number("Tab11", k + 11, 20);
        // Each month counts as 30 days: 24 months allow 24 / 12 * 360 = 720. With 740 absence days
        // of which 40 for training, 700 remain and pass; 730 remaining would be noticed. With zero
        // months a single remaining day is enough.
        if (months(d, k) / 12 * 360 < withoutTraining) {
            notice(out, start + d.label(k) +
                            QStringLiteral("> giorni di assenza (esclusi giorni per formazione) superiore ai giorni "
                                           "lavorabili"),
                   cell("Tab11", k + 11, 21));
        }
    }
}

// Holds two columns of the Tab13 totals row to a fifth of column 24. With a total of 50000 each
// may reach 10000; they are tested separately, so both notices can appear in one run.
void table13Shares(const CheckData& d, Findings& out)
{
    const double total = d.number("Tab13", 55, 24);
    if (d.number("Tab13", 55, 21) > 0.2 * total) {
        notice(out, QStringLiteral("Tabella 13 - Incongruenza 8 (Importo \"arretrati anni precedenti\" superiore al 20% "
                                   "del totale della tabella)"),
               cell("Tab13", 55, 21));
    }
    if (d.number("Tab13", 55, 22) > 0.2 * total) {
        notice(out, QStringLiteral("Tabella 13 - Incongruenza 8 (Importo \"altre spese accessorie ed indennità varie\" "
                                   "superiore al 20% del totale della tabella)"),
               cell("Tab13", 55, 22));
    }
}

/// The first cell of the notes of the contract-information table of managers (SICI(1))
/// or of the other staff (SICI(2)).
Location contractNotesCell(bool managers)
{
    return cell(managers ? "TabSici1" : "TabSici2", 65, 4);
}

void contractNotes(const CheckData& d, Findings& out)
{
    const store::SurveyState& s = d.state();
    // A date or a non-blank note is enough to pass; the finding blocks only when both are missing.
    // The same holds for the other staff below.
    if (store::IsDateMissing(s.text(QStringLiteral("SICI_DataContrIntegrDIRIGENTE"))) &&
        s.text(QStringLiteral("SICI_NoteDIRIGENTE")).trimmed().isEmpty()) {
        blocking(out, QStringLiteral("Errore bloccante - In SICI(1) non è compilato il campo GEN196 per il PERSONALE "
                                     "DIRIGENTE : compilare almeno il campo note INF127  "),
                 contractNotesCell(true));
    }
    if (store::IsDateMissing(s.text(QStringLiteral("SICI_DataContrIntegrNonDIRIGENTE"))) &&
        s.text(QStringLiteral("SICI_NoteNonDIRIGENTE")).trimmed().isEmpty()) {
        blocking(out, QStringLiteral("Errore bloccante - In SICI(2) non è compilato il il campo GEN196 per il "
                                     "PERSONALE NON DIRIGENTE: compilare almeno il campo note INF127 "),
                 contractNotesCell(false));
    }
}

void table15Differences(const CheckData& d, Findings& out)
{
    // The two columns must match with no tolerance. The finding carries both cells, because the
    // difference alone does not tell which one has to change.
    if (d.number("Tab15_1", 46, 3) - d.number("Tab15_1", 46, 7) != 0)
        notice(out, QStringLiteral("Incongruenza 9 - Tabella 15.1"), Location::inTable(QStringLiteral("Tab15_1"), {{46, 3}, {46, 7}}));
    if (d.number("Tab15_2", 47, 3) - d.number("Tab15_2", 47, 7) != 0)
        notice(out, QStringLiteral("Incongruenza 9 - Tabella 15.2"), Location::inTable(QStringLiteral("Tab15_2"), {{47, 3}, {47, 7}}));
}

void table1Notes(const CheckData& d, double pres, Findings& out)
{
    QString notes;
    // The four note rows count as one field: text in any of them satisfies the check, and rows
    // holding only spaces count as empty.
    for (int row = 58; row <= 61; ++row)
        notes += d.text("Tab1", row, 1).trimmed();
    if (pres > 0 && notes.isEmpty())
        blocking(out, QStringLiteral("Errore in Tabella 1: quando la Tabella 1 è compilata il campo note è obbligatorio"),
                 cell("Tab1", 58, 1));
}

/// The rows of Table 20 owned by each area row of Table 18.
std::pair<int, int> productRows(int tab18Row)
{
    // Both ends are inclusive: row 11 owns rows 13 to 27. The ranges do not overlap, so a product
    // row counts for one area only.
    switch (tab18Row) {
    case 8: return {8, 11};
    case 9: return {12, 12};
    case 11: return {13, 27};
    case 12: return {28, 29};
    case 13: return {30, 31};
    case 14: return {32, 32};
    case 24: return {34, 35};
    case 25: return {36, 37};
    case 27: return {38, 39};
    case 29: return {41, 42};
    case 30: return {43, 44};
    case 33: return {46, 48};
    case 34: return {49, 49};
    case 35: return {50, 50};
    case 37: return {52, 53};
    case 38: return {54, 54};
    case 39: return {55, 55};
    case 40: return {56, 56};
    case 42: return {57, 57};
    case 44: return {59, 59};
    case 47: return {60, 60};
    case 48: return {61, 62};
    case 51: return {64, 65};
    case 53: return {67, 68};
    case 55: return {70, 70};
    case 57: return {72, 73};
    case 58: return {74, 74};
    case 60: return {76, 76};
    case 61: return {77, 77};
    case 63: return {79, 79};
    case 66: return {81, 81};
    // An area row that owns no products gets a range whose end lies before its start, so the
    // caller's loop does not run.
    default: return {0, -1};
    }
}

// Checks Tables 18, 19 and 20 against each other, row by row for rows 8 to 70 of Table 18. Each
// finding here is blocking and also sets the report flag.
void reportTables(const CheckData& d, Findings& out)
{
    auto area = [&](const char* stem, int row) -> QString {
        return d.text(stem, row, 1) + QLatin1Char('/') + d.text(stem, row, 2);
    };
    for (int r = 8; r <= 70; ++r) {
        const double total = d.number("TabXX18", r, 18);
        // A total of 0 is taken as an unfilled row and passes. Otherwise the tolerance absorbs
        // rounding: 99.99995 passes, 99.9 blocks.
        if (std::fabs(total) > 0 && std::fabs(total - 100) > 0.0001) {
            blocking(out, QStringLiteral("Tab 18, Codice/Area = ") + area("TabXX18", r) +
                              QStringLiteral(" - Errore bloccante - Percentuale totale di riga diversa da 100"),
                     cell("TabXX18", r, 18), true);
        }
    }
    for (int r = 8; r <= 70; ++r) {
        bool hours = false;
        // Tab19 lies four rows lower, so row 8 here matches row 12 there and row 70 matches 74.
        // One positive cell is enough, and the loop stops at it.
        for (int c = 3; c <= 15 && !hours; ++c)
            hours = d.number("TabXX19", r + 4, c) > 0;
        const double direct = d.number("TabXX18", r, 3);
        // Hours and the direct share must be both present or both absent. The finding points at
        // the table where the entry is lacking: Tab19 here, Tab18 in the other branch.
        if (!hours && direct > 0) {
            blocking(out, QStringLiteral("Tab 19, Codice/Area = ") + area("TabXX19", r + 4) +
                              QStringLiteral(" - Errore bloccante - \"intervento in economia diretta\" presente in Tab18, "
                                             "ma nessuna ora dichiarata in Tab19"),
                     cell("TabXX19", r + 4, 3), true);
        } else if (hours && direct == 0) {
            blocking(out, QStringLiteral("Tab 18, Codice/Area = ") + area("TabXX19", r + 4) +
                              QStringLiteral(" - Errore bloccante - \"intervento in economia diretta\" NON presente in "
                                             "Tab18, ma vi sono ore dichiarate in Tab19"),
                     cell("TabXX18", r, 3), true);
        }
    }
    for (int r = 8; r <= 70; ++r) {
        const auto [first, last] = productRows(r);
        bool products = false;
        // The absolute value makes a negative entry count as filled in too.
        for (int row = first; row <= last && !products; ++row)
            products = std::fabs(d.number("TabXX20", row, 5)) > 0;
        // Catches the rows that the first pass lets through because their total is 0.
        if (products && d.number("TabXX18", r, 18) == 0) {
            blocking(out, QStringLiteral("Tab 20, Codice/Area = ") + area("TabXX18", r) +
                              QStringLiteral(" - Errore bloccante - in Tab20 vi sono voci non valorizzati in Tab18"),
                     cell("TabXX18", r, 18), true);
        }
    }
}

} // namespace

// The order of the calls is the order in which the findings are listed to the user, so moving one
// changes the list.
void consistencyChecks(const CheckData& d, Findings& out)
{
    const Tab14Items t14 = tab14Items(d);
    const double pres = presentTotal(d);
    tables2And14(d, t14, out);
    table14Items(d, t14, out);
    table12Salaries(d, out);
    table1Benefits(d, pres, out);
    table14Rates(d, t14, out);
    tables1_4_5_12(d, out);
    tables13_12_3(d, out);
    absences(d, out);
    table13Shares(d, out);
    contractNotes(d, out);
    table15Differences(d, out);
    table1Notes(d, pres, out);
    reportTables(d, out);
}

} // namespace checks
