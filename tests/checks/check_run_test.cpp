/*
 * Checks the survey's consistency checks from the data up to the messages a user sees. Dataset
 * holds a complete set of in-memory tables, form values and reference amounts that give no
 * finding; a test changes a few cells, runs a CheckRunner over them and compares the texts, order
 * or locations of the findings. The CheckRun tests call collect and look at the findings alone.
 * The CheckRunner tests call RunChecks, which also shows messages, opens the findings window and
 * records whether loading failed.
 */
#include <gtest/gtest.h>

#include <map>

#include "base/error.h"
#include "checks/check_runner.h"
#include "checks/run_notes.h"
#include "grid/vts_reader.h"
#include "grid/workbook.h"
#include "grid/workbook_cell_source.h"
#include "support/fake_sheet.h"
#include "support/scripted_prompter.h"
#include "support/temp_program_folder.h"

using namespace checks;
using testsupport::FakeSheet;

namespace {

// The tables a run needs. Dataset makes a fake sheet for each stem and the damaged-workbook test
// saves a real file for each. A table that cannot be loaded ends the run, as the test that erases
// Tab9.vts shows.
const char* const STEMS[] = {"Tab1",  "Tab2",  "Tab3",    "Tab4",    "Tab5",    "Tab6",
                             "Tab7",  "Tab8",  "Tab9",    "Tab11",   "Tab12",   "Tab13",
                             "Tab14", "Tab15_1", "Tab15_2", "TabXX18", "TabXX19", "TabXX20"};

// These texts are compared character by character, trailing blanks included, so they must stay
// exactly as the checks produce them.
const QString SICI1 = QStringLiteral("Errore bloccante - In SICI(1) non è compilato il campo GEN196 per il PERSONALE "
                                     "DIRIGENTE : compilare almeno il campo note INF127  ");
const QString SICI2 = QStringLiteral("Errore bloccante - In SICI(2) non è compilato il il campo GEN196 per il PERSONALE "
                                     "NON DIRIGENTE: compilare almeno il campo note INF127 ");

/// Every table empty but for category labels in Tab1, and both contract dates set so
/// that a clean dataset gives no finding.
struct Dataset
{
    Dataset()
    {
        for (const char* stem : STEMS)
            sheets.byName[QString::fromLatin1(stem) + QStringLiteral(".vts")] = FakeSheet();
        // Category k sits in row k + 10, so the 44 labels fill rows 11 to 54. The blanks around
        // each label must be trimmed by the checks, which report "<Categoria 1>".
        for (int k = 1; k <= 44; ++k)
            tab("Tab1").set(k + 10, 1, QStringLiteral(" Categoria %1 ").arg(k));
        set("SICI_DataContrIntegrDIRIGENTE", "15/03/2016");
        set("SICI_DataContrIntegrNonDIRIGENTE", "15/03/2016");
        set("TIPOENTE_UNIONE_COMUNI", "0");
        set("x1NDirigenti", "0");
    }

    FakeSheet& tab(const char* stem) { return sheets.byName[QString::fromLatin1(stem) + QStringLiteral(".vts")]; }

    // The key must be one that findKey knows, because the definition is dereferenced directly. The
    // value goes through parseStored, so tests write it in the stored text form, such as
    // "15/03/2016" or "-1".
    void set(const char* key, const char* value)
    {
        const store::KeyDef* def = store::SurveyState::findKey(QString::fromLatin1(key));
        state.setValue(*def, store::SurveyState::parseStored(*def, QString::fromUtf8(value)));
    }

    /// Category k has `men` and `women` at year end in Tab1 and in tables 7, 8, 9, and
    /// as many the year before, so the staff checks balance.
    void staff(int k, double men, double women)
    {
        // Columns 3 and 4 hold the men and women of the year before, columns 12 and 13 those at
        // year end. Equal pairs mean that nobody needs to have been hired or to have left.
        tab("Tab1").set(k + 10, 3, men).set(k + 10, 4, women).set(k + 10, 12, men).set(k + 10, 13, women);
        tab("Tab7").set(k + 10, 23, men).set(k + 10, 24, women);
        tab("Tab8").set(k + 10, 27, men).set(k + 10, 28, women);
        // Table 9 starts one row higher than the others: category 3 is row 12 here and row 13 in
        // tables 1, 7 and 8.
        tab("Tab9").set(k + 9, 15, men).set(k + 9, 16, women);
    }

    // Uses a new runner on each call, so no result carries over, while changes made to the dataset
    // between calls are seen. The window callback does nothing.
    Findings findings()
    {
        CheckRunner runner(state, sheets.loader(), reference, prompter, [](const QStringList&) {});
        return runner.collect();
    }

    QStringList run()
    {
        CheckRunner runner(state, sheets.loader(), reference, prompter, [](const QStringList&) {});
        QStringList texts;
        for (const Finding& f : runner.collect())
            texts << f.text;
        return texts;
    }

    store::SurveyState state;
    testsupport::Sheets sheets;
    // Looks up "code/item", for example "052486/015", and returns nullopt when no amount is
    // stored. The lambda captures this, so a copied Dataset would still read the amounts of the
    // original; build each one in place.
    ReferenceAmount reference = [this](const QString& code, const QString& item) -> std::optional<double> {
        const auto it = amounts.find(code + QLatin1Char('/') + item);
        if (it == amounts.end())
            return std::nullopt;
        return it->second;
    };
    std::map<QString, double> amounts;
    testsupport::ScriptedPrompter prompter;
};

// Keeps the texts that begin with start, in their original order, so a test can ignore findings of
// other checks that its data also sets off.
QStringList only(const QStringList& all, const QString& start)
{
    QStringList some;
    for (const QString& t : all) {
        if (t.startsWith(start))
            some << t;
    }
    return some;
}

} // namespace

TEST(CheckRun, EmptyTablesGiveOnlyTheContractAndPoliceFindings)
{
    Dataset d;
    EXPECT_EQ(d.run(), QStringList());

    // A date of bare separators and an empty one both count as missing. Two police staff of
    // category C against none in Tab1 add the Squadratura 7 finding, which comes before the two
    // contract findings.
    d.set("SICI_DataContrIntegrDIRIGENTE", "/  /");
    d.set("SICI_DataContrIntegrNonDIRIGENTE", "");
    d.set("x1NCatC", "2");
    EXPECT_EQ(d.run(), (QStringList{QStringLiteral("Squadratura 7 -  Cat.C totali (Tab1) <  Cat.C in polizia locale (SI_1A)"),
                                    SICI1, SICI2}));

    d.set("TIPOENTE_UNIONE_COMUNI", "-1"); // no police staff for an unknown kind
    // A note stands in for the missing managers' date, so SICI1 goes away. The other contract has
    // neither date nor note and keeps SICI2.
    d.set("SICI_NoteDIRIGENTE", "in corso");
    EXPECT_EQ(d.run(), QStringList{SICI2});
}

TEST(CheckRun, StaffBalanceOfACategory)
{
    struct Case
    {
        double men, women;
        bool finding;
    };
    // 6 + 5 meets the 11 expected at year end; 6 + 4 = 10 misses it by one.
    const Case cases[] = {{6, 5, false}, {6, 4, true}};
    for (const Case& c : cases) {
        Dataset d;
        // P = 10, hired 2, ceased 1: 11 expected at year end.
        d.tab("Tab1").set(11, 3, 4.0).set(11, 4, 6.0).set(11, 12, c.men).set(11, 13, c.women);
        d.tab("Tab6").set(12, 21, 2.0);
        d.tab("Tab5").set(12, 20, 1.0);
        // Tables 7, 8 and 9 repeat the year-end counts of Tab1, so they agree in both cases and
        // the balance is the one reconciliation that can fail.
        d.tab("Tab7").set(11, 23, c.men).set(11, 24, c.women);
        d.tab("Tab8").set(11, 27, c.men).set(11, 28, c.women);
        d.tab("Tab9").set(10, 15, c.men).set(10, 16, c.women);
        const QStringList found = only(d.run(), QStringLiteral("Squadratura"));
        EXPECT_EQ(found, c.finding ? QStringList{QStringLiteral("Squadratura n. 1 <Categoria 1>")} : QStringList());
    }
}

TEST(CheckRun, ManagerRowsSkipTheBalanceButNotTheOtherReconciliations)
{
    Dataset d;
    // Row 18 is category 8. Its 3 men are absent from tables 7, 8 and 9, which gives one finding
    // for each of them, but no "Squadratura n. 8".
    d.tab("Tab1").set(18, 12, 3.0);   // category 8: year-end staff without a balance
    d.tab("Tab4").set(19, 47, 5.0);   // category 9 moves out 5 it never had
    d.tab("Tab4").set(55, 11, 5.0);   // ... into category 9's column? no: into category 9 + 0
    const QStringList found = only(d.run(), QStringLiteral("Squadratura"));
    EXPECT_EQ(found, (QStringList{QStringLiteral("Squadratura 2 - Tabella 7 <Categoria 8> UOMINI"),
                                  QStringLiteral("Squadratura 2 - Tabella 8 <Categoria 8> UOMINI"),
                                  QStringLiteral("Squadratura 2 - Tabella 9 <Categoria 8> UOMINI")}));

    Dataset moving;
    // Row 20 is category 10. A single Squadratura finding is expected, so its balance is not
    // reported as well.
    moving.tab("Tab4").set(20, 47, 2.0); // category 10 moves out 2 with nobody there
    EXPECT_EQ(only(moving.run(), QStringLiteral("Squadratura")),
              QStringList{QStringLiteral("Squadratura 4 - Tabella 4 <Categoria 10>")});
}

TEST(CheckRun, Table14Items)
{
    struct Case
    {
        const char* name;
        double l105, p062, l108;
        const char* question6;
        QStringList expected;
    };
    const QString over = QStringLiteral("Tabella 14 - Incongruenza 1: L105 è maggiore del 30% di P062");
    const QString l108 = QStringLiteral("Tabella 14 - Incongruenza 1: la voce L108 della Tab.14 è incongruente con la "
                                        "domanda n.6 del Prospetto informativo");
    // The 30% limit itself is allowed: 30 of 100 passes and 40 does not. For L108 what counts is
    // whether the answer and the spending are both present or both absent; an answer of -1
    // switches that comparison off.
    const Case cases[] = {
        {"L105 40 over 30% of 100", 40, 100, 0, "0", {over}},
        {"L105 30 is not over", 30, 100, 0, "0", {}},
        {"L105 without P062", 5, 0, 0, "0", {QStringLiteral("Tabella 14 - Incongruenza 1: L105 valorizzato e P062 no ")}},
        {"P062 without L105", 0, 5, 0, "0", {QStringLiteral("Tabella 14 - Incongruenza 1: P062 valorizzato e L105 no ")}},
        {"question 6 answered with spending", 0, 0, 500, "3", {}},
        {"question 6 without spending", 0, 0, 0, "3", {l108}},
        {"spending without question 6", 0, 0, 10, "0", {l108}},
        {"negative answer never disagrees", 0, 0, 10, "-1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dataset d;
        // In column 3 of Tab14, row 15 is L105, row 28 is P062 and row 17 is L108.
        d.tab("Tab14").set(15, 3, c.l105).set(28, 3, c.p062).set(17, 3, c.l108);
        d.set("zDOMANDA6", c.question6);
        EXPECT_EQ(only(d.run(), QStringLiteral("Tabella 14")), c.expected);
    }
}

TEST(CheckRun, Table12AverageSalaryAgainstTheReference)
{
    struct Case
    {
        const char* name;
        double months, salary;
        bool inReference;
        bool finding;
    };
    // Reference 20000: the average must stay within 19600 and 20400, bounds included.
    const Case cases[] = {{"exactly 98%", 12, 19600, true, false}, {"exactly 102%", 6, 10200, true, false},
                          {"below", 12, 19599, true, true},        {"above", 12, 20401, true, true},
                          {"code not in the reference", 12, 1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dataset d;
        // Row 15 is category 5. The code is stored with blanks around it but looked up as
        // "052486", so the check has to trim it first.
        d.tab("Tab12").set(15, 2, QStringLiteral(" 052486 ")).set(15, 3, c.months).set(15, 4, c.salary);
        // Without an amount the lookup returns nullopt and the check is skipped: even a salary of
        // 1 gives no finding.
        if (c.inReference)
            d.amounts[QStringLiteral("052486/015")] = 20000;
        const QStringList found = only(d.run(), QStringLiteral("Tabella 12"));
        EXPECT_EQ(found, c.finding ? QStringList{QStringLiteral("Tabella 12 - Incongruenza 2 <elemento Categoria 5 (Cod. "
                                                                "052486)> ")}
                                   : QStringList());
    }
}

TEST(CheckRun, Table14RatesOnlyWithTheFlagFalse)
{
    Dataset d;
    // The flag is text in row 27, column 4. With it FALSE and a base still at zero, both rates
    // count as out of range.
    d.tab("Tab14").set(27, 4, QStringLiteral("FALSE"));
    EXPECT_EQ(only(d.run(), QStringLiteral("Tabella 14 - Incongruenza 4")),
              (QStringList{QStringLiteral("Tabella 14 - Incongruenza 4 (Percentuale Contributi P055 fuori intervallo)"),
                           QStringLiteral("Tabella 14 - Incongruenza 4 (Percentuale IRAP P061 fuori intervallo)")}));
    // Base 1000: contributions 213.44 and IRAP 93.5 sit on the bounds.
    d.tab("Tab12").set(55, 11, 1000.0);
    // On a base of 1000 these are rates of 21.344% and 9.35%, and a value on the bound is
    // accepted.
    d.tab("Tab14").set(25, 3, 213.44).set(27, 3, 93.5);
    EXPECT_EQ(only(d.run(), QStringLiteral("Tabella 14 - Incongruenza 4")), QStringList());
    // Contributions of 1 on 1000 are 0.1%, far below the range, yet a TRUE flag turns the check
    // off.
    d.tab("Tab14").set(27, 4, QStringLiteral("TRUE")).set(25, 3, 1.0);
    EXPECT_EQ(only(d.run(), QStringLiteral("Tabella 14 - Incongruenza 4")), QStringList());
}

TEST(CheckRun, AbsencesSalariesAndNotesOfACategory)
{
    Dataset d;
    // Three people in category 3, the same as the year before, so no staff balance is upset. They
    // have nothing in tables 12 and 11, which brings findings 5 and 7 for that category.
    d.staff(3, 2, 1);
    // Fills the notes cell, which is required once Tab1 has staff; the second dataset below leaves
    // it empty and gets that finding.
    d.tab("Tab1").set(58, 1, QStringLiteral("note"));
    d.tab("Tab3").set(13, 5, 100.0);
    d.tab("Tab13").set(14, 24, 50.0); // category 4 paid with nothing in tables 3 and 12
    // Ten days of absence for a category without staff bring two findings: Tab11 should be zero,
    // and the days exceed the working days.
    d.tab("Tab11").set(16, 21, 10.0); // category 5 absent with nothing elsewhere
    // The whole list is compared without a filter, so an extra finding or a changed order fails
    // the test too.
    const QStringList found = d.run();
    EXPECT_EQ(found, (QStringList{
                         QStringLiteral("Tabelle 1,4,5 e 12 - Incongruenza 5 <Categoria 3>  in Tab 12 deve essere maggiore di 0"),
                         QStringLiteral("Tabelle 13,12 e 3 - Incongruenza 6 <Categoria 4>"),
                         QStringLiteral("Tabelle 1,3,4,5 e 11 - Incongruenza 7 <Categoria 3> in Tab.1 Tab.3 è maggiore di 0, "
                                        "quindi in Tab 11 deve essere maggiore di 0"),
                         QStringLiteral("Tabelle 1,3,4,5 e 11 - Incongruenza 7 <Categoria 5> in Tab.1, 3, 4 e 5 è zero, "
                                        "quindi anche in Tab 11 deve essere uguale a 0"),
                         QStringLiteral("Tabelle 1,3,4,5 e 11 - Incongruenza 7 <Categoria 5> giorni di assenza (esclusi "
                                        "giorni per formazione) superiore ai giorni lavorabili"),
                     }));

    Dataset noNotes;
    noNotes.staff(1, 1, 0);
    EXPECT_TRUE(noNotes.run().contains(
        QStringLiteral("Errore in Tabella 1: quando la Tabella 1 è compilata il campo note è obbligatorio")));
}

TEST(CheckRun, ReportTables)
{
    struct Case
    {
        const char* name;
        std::function<void(Dataset&)> fill;
        QStringList expected;
    };
    // Row totals have a small tolerance: 100.00005 passes and 99.9 does not. Where a row has no
    // code or area, the text shows a bare "/". A product amount in row 33 of TabXX20 belongs to no
    // area and is ignored, whereas the -2 in row 81 is reported.
    const Case cases[] = {
        {"row total a hair above 100", [](Dataset& d) { d.tab("TabXX18").set(8, 18, 100.00005); }, {}},
        {"row total 99.9", [](Dataset& d) {
             d.tab("TabXX18").set(9, 1, QStringLiteral("006")).set(9, 2, QStringLiteral("Anagrafe")).set(9, 18, 99.9);
         },
         {QStringLiteral("Tab 18, Codice/Area = 006/Anagrafe - Errore bloccante - Percentuale totale di riga diversa da 100")}},
        {"direct management without hours", [](Dataset& d) {
             // The total of 100 keeps the row-total check quiet, so what remains is the 50 of
             // direct management without hours.
             d.tab("TabXX18").set(8, 3, 50.0).set(8, 18, 100.0);
             // Row 12 of TabXX19 answers to row 8 of TabXX18. The finding takes its code and area
             // from TabXX19, as the expected "006/Area" shows.
             d.tab("TabXX19").set(12, 1, QStringLiteral("006")).set(12, 2, QStringLiteral("Area"));
         },
         {QStringLiteral("Tab 19, Codice/Area = 006/Area - Errore bloccante - \"intervento in economia diretta\" presente "
                         "in Tab18, ma nessuna ora dichiarata in Tab19")}},
        {"hours without direct management", [](Dataset& d) { d.tab("TabXX19").set(70, 15, 3.0); },
         {QStringLiteral("Tab 18, Codice/Area = / - Errore bloccante - \"intervento in economia diretta\" NON presente in "
                         "Tab18, ma vi sono ore dichiarate in Tab19")}},
        {"products of an area without total", [](Dataset& d) { d.tab("TabXX20").set(40, 5, 0.0).set(81, 5, -2.0); },
         {QStringLiteral("Tab 20, Codice/Area = / - Errore bloccante - in Tab20 vi sono voci non valorizzati in Tab18")}},
        {"product in a row of no area", [](Dataset& d) { d.tab("TabXX20").set(33, 5, 7.0); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dataset d;
        c.fill(d);
        EXPECT_EQ(d.run(), c.expected);
    }
}

TEST(CheckRun, EachFindingPointsAtItsCellOrField)
{
    struct Case
    {
        const char* name;
        std::function<void(Dataset&)> change;
        QString start; // the finding's text begins so
        // The cells or form field the user should be taken to, which for a missing value is the
        // place where it has to be entered.
        Location where;
    };
    // The first case makes 5 people at year end into 6 by raising the men in row 15 from 3 to 4.
    // Both year-end cells are expected, as the balance concerns their sum. The benefits case
    // points at a form field instead, while the managers' contract, though set through a form key,
    // points at a cell of TabSici1.
    const Case cases[] = {
        {"staff balance", [](Dataset& d) { d.staff(5, 3, 2); d.tab("Tab1").set(15, 12, 4.0); },
         QStringLiteral("Squadratura n. 1 <Categoria 5>"), Location::inTable(QStringLiteral("Tab1"), {{15, 12}, {15, 13}})},
        {"table 9 women", [](Dataset& d) { d.staff(3, 1, 1); d.tab("Tab9").set(12, 16, 2.0); },
         QStringLiteral("Squadratura 2 - Tabella 9 <Categoria 3> DONNE"), Location::inTable(QStringLiteral("Tab9"), {{12, 16}})},
        {"moved out of an empty category", [](Dataset& d) { d.tab("Tab4").set(12, 47, 5.0); },
         QStringLiteral("Squadratura 4 - Tabella 4 <Categoria 2>"), Location::inTable(QStringLiteral("Tab4"), {{12, 47}})},
        {"police managers", [](Dataset& d) { d.set("x1NDirigenti", "3"); },
         QStringLiteral("Squadratura 7 -  Dirigenti"), Location::inTable(QStringLiteral("Tab1"), {{18, 12}, {18, 13}})},
        {"training contracts without spending", [](Dataset& d) { d.tab("Tab2").set(19, 5, 1.0); },
         QStringLiteral("Tabelle 2 e 14 - Incongruenza 1: Personale \"Formazione lavoro\""),
         Location::inTable(QStringLiteral("Tab14"), {{22, 3}})},
        {"answer 7 against L109", [](Dataset& d) { d.set("zDOMANDA7", "2"); },
         QStringLiteral("Tabella 14 - Incongruenza 1: la voce L109"), Location::inTable(QStringLiteral("Tab14"), {{18, 3}})},
        {"benefits beyond the staff", [](Dataset& d) { d.set("zDOMANDA10", "4"); },
         QStringLiteral("Tabella 1  - Incongruenza 3 (Dipendenti"),
         Location::inForm(form_items::GENERAL, QStringLiteral("zDOMANDA10"))},
        {"arrears of table 13", [](Dataset& d) { d.tab("Tab13").set(55, 21, 10.0).set(55, 24, 10.0); },
         QStringLiteral("Tabella 13 - Incongruenza 8 (Importo \"arretrati"), Location::inTable(QStringLiteral("Tab13"), {{55, 21}})},
        {"managers' contract", [](Dataset& d) { d.set("SICI_DataContrIntegrDIRIGENTE", ""); }, SICI1,
         Location::inTable(QStringLiteral("TabSici1"), {{65, 4}})},
        {"table 15.2 difference", [](Dataset& d) { d.tab("Tab15_2").set(47, 3, 1.0); },
         QStringLiteral("Incongruenza 9 - Tabella 15.2"), Location::inTable(QStringLiteral("Tab15_2"), {{47, 3}, {47, 7}})},
        {"notes of table 1", [](Dataset& d) { d.staff(1, 1, 0); }, QStringLiteral("Errore in Tabella 1"),
         Location::inTable(QStringLiteral("Tab1"), {{58, 1}})},
        {"direct work without hours", [](Dataset& d) { d.tab("TabXX18").set(8, 3, 50.0).set(8, 18, 100.0); },
         QStringLiteral("Tab 19, Codice/Area"), Location::inTable(QStringLiteral("TabXX19"), {{12, 3}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dataset d;
        c.change(d);
        const Findings all = d.findings();
        // One change can set off several checks: raising the men in Tab1 also puts tables 7, 8 and
        // 9 out of step. The first text with the given start is the one examined.
        const auto it = std::find_if(all.begin(), all.end(), [&](const Finding& f) { return f.text.startsWith(c.start); });
        // Must come before the dereference below. A failed ASSERT leaves the whole test, so the
        // cases after it do not run.
        ASSERT_NE(it, all.end());
        EXPECT_EQ(it->where, c.where) << it->where.describe().toStdString();
    }
}

TEST(CheckRunner, FlagsMessagesAndTheFindingsWindow)
{
    Dataset d;
    // A row total of 50 is a blocking finding, while the difference in Tab15_1 on the next line is
    // not. Together they make the "alcune bloccati" message appear.
    d.tab("TabXX18").set(8, 18, 50.0);
    d.tab("Tab15_1").set(46, 3, 1.0);
    QStringList shown;
    CheckRunner runner(d.state, d.sheets.loader(), d.reference, d.prompter, [&](const QStringList& l) { shown = l; });
    EXPECT_TRUE(runner.RunChecks());
    EXPECT_TRUE(runner.BlockingErrors());
    EXPECT_TRUE(runner.ReportBlockingErrors());
    // Exactly one message after both calls, so ReportBlockingErrors returns its answer without
    // showing another.
    EXPECT_EQ(d.prompter.texts(), QStringList{QStringLiteral("Trovate incongruenze di cui alcune bloccati")});
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Incongruenza 9 - Tabella 15.1"),
                                  QStringLiteral("Tab 18, Codice/Area = / - Errore bloccante - Percentuale totale di riga "
                                                 "diversa da 100")}));
    const QStringList first = shown;
    EXPECT_TRUE(runner.RunChecks());
    EXPECT_EQ(shown, first); // the same list in the same order

    d.tab("TabXX18").set(8, 18, 100.0);
    shown.clear();
    EXPECT_TRUE(runner.RunChecks());
    EXPECT_FALSE(runner.BlockingErrors());
    EXPECT_FALSE(runner.ReportBlockingErrors());
    EXPECT_EQ(shown, QStringList{QStringLiteral("Incongruenza 9 - Tabella 15.1")});
    // The first two runs gave one message each. The third still has a finding but none that
    // blocks, so it opens the window and adds no message.
    EXPECT_EQ(d.prompter.texts().size(), 2); // no "bloccati" message this time

    d.tab("Tab15_1").set(46, 3, 0.0);
    EXPECT_FALSE(runner.RunChecks());
    EXPECT_EQ(d.prompter.texts().last(), QStringLiteral("Nessuna incongruenza trovata"));
}

TEST(CheckRunner, UnreadableWorkbookStopsTheRunWithoutWindow)
{
    Dataset d;
    // Removing the entry makes the loader fail for this one table, and the prompter then gets the
    // "File mancante" text.
    d.sheets.byName.erase(QStringLiteral("Tab9.vts"));
    bool windowShown = false;
    CheckRunner runner(d.state, d.sheets.loader(), d.reference, d.prompter, [&](const QStringList&) { windowShown = true; });
    EXPECT_FALSE(runner.RunChecks());
    // RunChecks returns false for a run without findings as well, so lastRunFailed is what tells a
    // failed run from a good one.
    EXPECT_TRUE(runner.lastRunFailed());
    EXPECT_FALSE(windowShown);
    EXPECT_EQ(d.prompter.texts(), QStringList{QStringLiteral("File mancante: Tab9.vts")});
    // The busy state must be left on the failure path too, not just after a complete run.
    EXPECT_EQ(d.prompter.busyDepth(), 0);
}

// Read one after the other or side by side, the run stops on the first damaged table of
// its list, whichever thread reads it first.
TEST(CheckRunner, DamagedWorkbookStopsTheRunAsAMissingOneDoes)
{
    // Saved tables read by the program's own loader; Tab9 holds a formula whose reference
    // has no column, which the formula engine cannot calculate, and so does TabXX19.
    testsupport::TempProgramFolder tmp;
    for (const char* stem : STEMS) {
        grid::Workbook wb;
        wb.WriteWorkbook(tmp.path(QString::fromLatin1(stem) + QStringLiteral(".vts")), grid::FILE_TYPE_VTS);
    }
    const QString tab9 = tmp.path(QStringLiteral("Tab9.vts"));
    const QByteArray whole = tmp.readFile(QStringLiteral("Tab9.vts"));
    QByteArray damagedBytes = whole;
    // Relies on the exact text the workbook writer produces for an empty cell list. If that
    // changed, nothing would be replaced, the tables would load and the expected failures below
    // would not happen.
    damagedBytes.replace("\"cells\": []", "\"cells\": [{\"ref\": \"B2\", \"formula\": \"$42\"}]");

    for (const bool sideBySide : {false, true}) {
        SCOPED_TRACE(sideBySide);
        // Both tables are damaged alike, so the message alone shows which one was reported. It
        // must be Tab9, also when another thread reaches TabXX19 first.
        for (const char* damaged : {"Tab9.vts", "TabXX19.vts"})
            tmp.writeFile(QString::fromLatin1(damaged), damagedBytes);
        Dataset d;
        bool windowShown = false;
        CheckRunner runner(d.state, grid::workbookLoader(tmp.folder()), d.reference, d.prompter,
                           [&](const QStringList&) { windowShown = true; });
        runner.setLoadsSideBySide(sideBySide);
        // Repeated because the timing of side-by-side loads can differ from run to run. Each run
        // adds one message, hence the list of three equal texts below.
        for (int run = 0; run < 3; ++run) {
            EXPECT_FALSE(runner.RunChecks());
            EXPECT_TRUE(runner.lastRunFailed());
        }
        EXPECT_FALSE(windowShown);
        EXPECT_EQ(d.prompter.texts(),
                  QStringList(3, grid::damagedWorkbookMessage(tab9, QStringLiteral("la formula della cella B2 non è valida"))));
        EXPECT_EQ(d.prompter.busyDepth(), 0);

        // The same runner goes on once the tables are whole again.
        for (const char* damaged : {"Tab9.vts", "TabXX19.vts"})
            tmp.writeFile(QString::fromLatin1(damaged), whole);
        // The return value is left aside: whether these empty tables give findings has no bearing
        // on whether the runner has recovered.
        runner.RunChecks();
        EXPECT_FALSE(runner.lastRunFailed());
    }
}

TEST(CheckRunner, EmptyReferenceAmountsGiveANoteBesideTheFindingsNeverAmongThem)
{
    Dataset d;
    d.tab("Tab15_1").set(46, 3, 1.0);
    bool loaded = false;
    QStringList shown;
    CheckRunner runner(d.state, d.sheets.loader(), d.reference, d.prompter, [&](const QStringList& l) { shown = l; });
    EXPECT_TRUE(runner.RunChecks());
    EXPECT_TRUE(runner.notes().isEmpty()); // not told about the amounts: nothing to say

    // The callback reads loaded by reference, so the loop can change the answer for this same
    // runner. It has to be asked again on each run, since the cases switch back and forth.
    runner.setAmountsLoaded([&loaded] { return loaded; });
    const struct
    {
        bool loaded;
        bool finding;
        QStringList notes;
        QString message; // the last message shown, when the run found nothing
    } cases[] = {
        {false, true, {salaryCheckSkippedNote()}, {}},
        {true, true, {}, {}},
        {false, false, {salaryCheckSkippedNote()},
         QStringLiteral("Nessuna incongruenza trovata\n\n") + salaryCheckSkippedNote()},
        {true, false, {}, QStringLiteral("Nessuna incongruenza trovata")},
    };
    // A note never counts as a finding: with the amounts not loaded and no difference in Tab15_1,
    // RunChecks still returns false and findings() stays empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "loaded " << c.loaded << ", finding " << c.finding);
        loaded = c.loaded;
        d.tab("Tab15_1").set(46, 3, c.finding ? 1.0 : 0.0);
        // A run without findings does not call the window callback, so the list of the previous
        // case would otherwise remain and spoil the comparison.
        shown.clear();
        EXPECT_EQ(runner.RunChecks(), c.finding);
        EXPECT_EQ(runner.notes(), c.notes);
        EXPECT_EQ(shown, c.finding ? QStringList{QStringLiteral("Incongruenza 9 - Tabella 15.1")} : QStringList{});
        EXPECT_EQ(runner.findings().size(), c.finding ? 1u : 0u);
        EXPECT_FALSE(runner.BlockingErrors());
        // With findings the list goes to the window, and the last message would be one left by an
        // earlier case.
        if (!c.finding) {
            EXPECT_EQ(d.prompter.texts().last(), c.message);
        }
    }
}
