/*
 * Feeds the form checks small tables of stored answers and compares the whole text each one
 * returns with the expected text. A case lists the keys that differ from the defaults; stateWith
 * turns them into a SurveyState, runCases passes that state to the check, and an empty string
 * means no problem was found. Keys a case leaves out keep their default, so changing a default can
 * change results here too. The exact comparison also fixes the order of the problems and, in the
 * checks that return a list, the carriage return closing each one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "forms/info_checks.h"

using namespace forms;

namespace {

using Values = std::map<std::string, std::string>;

/// A state holding the given values, written as the settings files hold them.
store::SurveyState stateWith(const Values& values)
{
    store::SurveyState s;
    for (const auto& [key, text] : values) {
        // A key the state doesn't know is reported as a failure under its own name. Otherwise a
        // mistyped key in a case would silently leave the default in place and the case would test
        // something else. EXPECT doesn't stop the run, so the test on def below is what keeps a
        // null pointer from being dereferenced.
        const store::KeyDef* def = store::SurveyState::findKey(QString::fromStdString(key));
        EXPECT_NE(def, nullptr) << key;
        if (def)
            s.setValue(*def, store::SurveyState::parseStored(*def, QString::fromStdString(text)));
    }
    return s;
}

/// A general form with every required field filled.
Values completeGenerale()
{
    Values v;
    // The same "x" goes into the fiscal code, the telephone and the mail addresses, and the
    // complete case still expects no problem, so CheckGenerale looks for presence and not for
    // format. The second and third person's keys are left out because they are optional.
    for (const char* k : {"CODFIS", "PREFTEL", "TEL", "PREFFAX", "FAX", "EMAIL", "VIA", "NUMCIV", "CAP", "CITTA",
                          "PROV", "COGN1", "NOME1", "E_MAIL1", "RESPCOGN", "RESPNOME", "RESPPREFTEL", "RESPTEL",
                          "RESPPREFFAX", "RESPFAX", "RESPEMAIL"})
        v[k] = "x";
    return v;
}

// One row of a table. The values are in stored form and cover just the keys that matter to the
// row; expected is the complete result, not a fragment to search for.
struct Case
{
    const char* name;
    Values values;
    QString expected;
};

// Builds a new state for each row, so answers can't leak from one row to the next. The row's name
// is attached to every failure inside the loop, including an unknown key reported by stateWith,
// and a failing row doesn't stop those after it.
void runCases(const std::vector<Case>& cases, const std::function<QString(const store::SurveyState&)>& check)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check(stateWith(c.values)), c.expected);
    }
}

// Takes base by value, so the table it starts from stays unchanged for the next row. A key already
// present is overwritten and a new one is added, but none can be removed: a field is emptied by
// giving it "", as in {"FAX", ""}.
Values with(Values base, const Values& changes)
{
    for (const auto& [k, v] : changes)
        base[k] = v;
    return base;
}

} // namespace

TEST(CheckGenerale, ListsEveryMissingGroupInOrder)
{
    const Values complete = completeGenerale();
    // One missing part is enough to report its whole group: an empty PREFTEL gives the telephone
    // line although TEL is filled. Blanks count as missing in CODFIS but as filled in TEL. The
    // second and third person need a mail address once both surname and name are given; a surname
    // alone asks for nothing.
    runCases(
        {
            {"complete", complete, QString()},
            {"fiscal code of blanks", with(complete, {{"CODFIS", "   "}}),
             QStringLiteral("- Codice fiscale Ente non impostato \r")},
            {"telephone prefix and fax and mail",
             with(complete, {{"PREFTEL", ""}, {"FAX", ""}, {"EMAIL", ""}}),
             QStringLiteral("- Numero telefono Ente incompleto\r- Numero fax Ente incompleto\r- Email Ente assente\r")},
            {"blank counts as filled except the fiscal code", with(complete, {{"TEL", " "}}), QString()},
            {"address, auditor, person", with(complete, {{"PROV", ""}, {"E_MAIL1", ""}, {"RESPFAX", ""}}),
             QStringLiteral("- Indirizzo Ente incompleto\r- Deve essere indicato almeno un revisore\r"
                            "- Dati responsabile del procedimento assenti o incompleti\r")},
            {"person mail", with(complete, {{"RESPEMAIL", ""}}),
             QStringLiteral("- L'indirizzo e-mail del responsabile è obbligatorio\r")},
            {"second and third person named without mail",
             with(complete, {{"RESPCOGN2", "ROSSI"}, {"RESPNOME2", "ANNA"}, {"RESPCOGN3", "BIANCHI"}, {"RESPNOME3", "LUCA"}}),
             QStringLiteral("- L'indirizzo e-mail del 2° responsabile è obbligatorio se vengono comunicati il nome e "
                            "cognome (dati che non sono obbligatori)\r- L'indirizzo e-mail del Referente da "
                            "contattare è obbligatorio se vengono comunicati il nome e cognome (dati che non sono "
                            "obbligatori)\r")},
            {"second person with surname only", with(complete, {{"RESPCOGN2", "ROSSI"}}), QString()},
        },
        CheckGenerale);
    // An untouched state gives eight lines: fiscal code, telephone, fax, mail, address, auditor,
    // person's data and person's mail. The second and third person add none because they aren't
    // named.
    EXPECT_EQ(CheckGenerale(store::SurveyState()).count(QLatin1Char('\r')), 8);
}

TEST(CheckDirigenti, AnswersAndPositionBands)
{
    // In the answers 0 is "SI", and 2 leaves 30-31 unanswered, while 1 satisfies it. A band is
    // reported when its count or amount is positive without the other: 3 with 0 fails, 3 with 1500
    // passes, and -3 against the default passes as well. In the last row the amount of band 4 is
    // set before the count of band 1, yet band 1 is reported first: the order comes from the
    // check, with the answers ahead of the bands.
    runCases(
        {
            {"defaults", {}, QString()},
            {"29 yes with 30-31 unanswered", {{"xDomanda29", "0"}, {"xDomanda30_31", "2"}},
             QStringLiteral(" - Con \"SI\" alla risposta 29. è obbligatorio rispondere a 30. 31.\r")},
            {"29 yes with 30-31 associated", {{"xDomanda29", "0"}, {"xDomanda30_31", "1"}}, QString()},
            {"38 yes with 39-40 unanswered", {{"xDomanda38", "0"}},
             QStringLiteral(" - Con \"SI\" alla risposta 38. è obbligatorio rispondere a 39. 40.\r")},
            {"band 2 count without amount", {{"xNumPosEc2", "3"}, {"xImpPosEc2", "0"}},
             QStringLiteral(" - Incongruenza Posizioni economiche 2\r")},
            {"band 2 both positive", {{"xNumPosEc2", "3"}, {"xImpPosEc2", "1500"}}, QString()},
            {"negative sum gives nothing", {{"xNumPosEc1", "-3"}}, QString()},
            {"several in order", {{"xDomanda29", "0"}, {"xDomanda38", "0"}, {"xImpPosEc4", "10"}, {"xNumPosEc1", "1"}},
             QStringLiteral(" - Con \"SI\" alla risposta 29. è obbligatorio rispondere a 30. 31.\r"
                            " - Con \"SI\" alla risposta 38. è obbligatorio rispondere a 39. 40.\r"
                            " - Incongruenza Posizioni economiche 1\r - Incongruenza Posizioni economiche 4\r")},
        },
        CheckDirigenti);
}

TEST(CheckNonDirigenti, AnswersAndPositionBands)
{
    // The same rules apply to the keys starting with y. The last row sets x answers that would
    // give two lines in CheckDirigenti, question 29 and band 1, and expects none here.
    runCases(
        {
            {"defaults", {}, QString()},
            {"29 yes unanswered and band 3", {{"yDomanda29", "0"}, {"yImpPosEc3", "7"}},
             QStringLiteral(" - Con \"SI\" alla risposta 29. è obbligatorio rispondere a 30. 31.\r"
                            " - Incongruenza Posizioni economiche 3\r")},
            {"managers' answers are not read", {{"xDomanda29", "0"}, {"xNumPosEc1", "2"}}, QString()},
        },
        CheckNonDirigenti);
}

TEST(CheckCoCoCo, SumsAgainstQuestionSix)
{
    // N is the answer to question 6, here 10. Point 1 adds up to it as 4 + 3 + 3, point 2 reaches
    // its upper limit of 10, and point 3 gets its 10 from zCoCoCo5.
    const Values balanced = {{"zDOMANDA6", "10"}, {"zCoCoCo1", "4"}, {"zCoCoCo2", "3"}, {"zCoCoCo3", "3"},
                             {"zCoCoCo4", "10"}, {"zCoCoCo5", "10"}};
    // Points 1 and 3 must equal N, while points 2 and 4 may be lower, so with N at 5 and nothing
    // answered just points 1 and 3 are reported. Lowering zCoCoCo3 to 2 makes point 1 add up to 9.
    // The split of point 4 is measured against point 4's own value and not N: with 12 entered and
    // a split of 5, the message asks for 12.
    runCases(
        {
            {"all zero", {}, QString()},
            {"balanced", balanced, QString()},
            {"point 1 off", with(balanced, {{"zCoCoCo3", "2"}}),
             QStringLiteral(" - La somma dei valori del punto 1. deve essere uguale a 10\r")},
            {"point 2 above N", with(balanced, {{"zCoCoCo4", "11"}}),
             QStringLiteral(" - Il valore inserito al punto 2. deve essere uguale o minore di 10\r")},
            {"point 4 above N and its split", with(balanced, {{"zCoCoCo9", "12"}, {"zCoCoCo10", "5"}}),
             QStringLiteral(" - Il valore inserito al punto 4. deve essere uguale o minore di 10\r"
                            " - La somma dei valori del punto 4. deve essere uguale a 12\r")},
            {"N positive, nothing answered", {{"zDOMANDA6", "5"}},
             QStringLiteral(" - La somma dei valori del punto 1. deve essere uguale a 5\r"
                            " - La somma dei valori del punto 3. deve essere uguale a 5\r")},
        },
        CheckCoCoCo);
}

TEST(CheckSI1A, GroupsRunOnlyForTheirKindOfEntity)
{
    // Shared by two kinds of entity: a municipality gets this line for question 15 and a mountain
    // community for its attendance answer, with the same wording.
    const QString convention = QStringLiteral(" - Obbligatorio compilare la Convenzione 1 in 1A_CONV poichè è "
                                              "positiva la risposta alla domanda 15 in 1A\r");
    // A municipality that answered "NO" to questions 9 and 15 is clean; the defaults
    // are "SI" to both.
    const Values clean = {{"TIPOENTE_UNIONE_COMUNI", "0"}, {"x1DirigenteGenerale", "1"}, {"x1ConvenzioneAltriEnti", "1"}};
    // TIPOENTE_UNIONE_COMUNI selects the group: 0 municipality, 1 union, 2 mountain community,
    // while 3 checks nothing. With the pact, 22 and 23 are required; with x1PattoStabilita at 1
    // they are skipped and 24 is required instead. Values such as 2, 5 and -1 count as unanswered
    // there. A union's municipality code is found in place 10 but not in place 11.
    runCases(
        {
            {"municipality, first use", {{"TIPOENTE_UNIONE_COMUNI", "0"}},
             QStringLiteral(" - Con \"Si\" alla domanda 9. valorizare almeno il d.lgs\r") + convention},
            {"municipality answered", clean, QString()},
            {"question 9 with a decree", with(clean, {{"x1DirigenteGenerale", "0"}, {"x1DecretoLegge", "2"}}), QString()},
            {"pact without 22 and 23", with(clean, {{"x1PattoRispettato1", "2"}, {"x1RispettoFinanziaria", "-1"}}),
             QStringLiteral(" - Il punto 22. è obbligatorio\r - Il punto 23. è obbligatorio\r")},
            {"no pact without 24", with(clean, {{"x1PattoStabilita", "1"}, {"x1PattoRispettato2", "5"}}),
             QStringLiteral(" - Il punto 24. è obbligatorio\r")},
            {"no pact ignores 22", with(clean, {{"x1PattoStabilita", "1"}, {"x1PattoRispettato1", "2"}}), QString()},
            {"question 15 yes with convention",
             with(clean, {{"x1ConvenzioneAltriEnti", "0"}, {"x1ConvenzioneStipulata", "1"}}), QString()},
            {"union, defaults", {{"TIPOENTE_UNIONE_COMUNI", "1"}},
             QStringLiteral(" - E' obbligatorio rispondere al punto 17\r - E' obbligatorio inserire i codici dei Comuni\r")},
            {"union, code only in place 11",
             {{"TIPOENTE_UNIONE_COMUNI", "1"}, {"x2PercSpesaPersonale", "12,5"}, {"x2CodEnte11", "A001"}},
             QStringLiteral(" - E' obbligatorio inserire i codici dei Comuni\r")},
            {"union complete", {{"TIPOENTE_UNIONE_COMUNI", "1"}, {"x2PercSpesaPersonale", "1"}, {"x2CodEnte10", "A001"}},
             QString()},
            {"mountain community, attendance yes and no convention",
             {{"TIPOENTE_UNIONE_COMUNI", "2"}, {"x3PercSpesaPersonale", "3"}, {"x3CodEnte1", "B"}}, convention},
            {"mountain community complete",
             {{"TIPOENTE_UNIONE_COMUNI", "2"}, {"x3PercSpesaPersonale", "3"}, {"x3CodEnte1", "B"}, {"x3RilevazionePresenze", "1"}},
             QString()},
            {"other kind checks nothing", {{"TIPOENTE_UNIONE_COMUNI", "3"}}, QString()},
        },
        CheckSI1A);
}

TEST(CheckSI1AConv, LooksAtTheFirstConventionOnly)
{
    const QString missingCode = QStringLiteral(
        "Errore: La maschera \"Generale/TAB.SI 1A CONV\" non è complilata correttamente. Manca il codice Ente Capofila.");
    const QString missingOptions = QStringLiteral("Errore: La maschera \"Generale/TAB.SI 1A CONV\" non è complilata "
                                                  "correttamente. Le opzioni devono essere tutte selezionate.");
    Values allAnswered = {{"x1ConvenzioneStipulata", "0"}};
    // Odd areas get 0 and even ones 1, so the row that expects no problem shows that both answers
    // count. Setting area 44 to 2 then leaves one of the eleven open, which is enough for the
    // message.
    for (int q = 35; q <= 45; ++q)
        allAnswered["x1Opt" + std::to_string(q)] = q % 2 ? "0" : "1";
    // With the first convention answered 1, the lead entity's code needs at least three
    // characters: "AB" fails and "ABC" passes. Answered 0, areas 35 to 45 must all be filled in.
    // On first use neither rule applies. The last row would lack its code if the second convention
    // were looked at.
    runCases(
        {
            {"first use", {}, QString()},
            {"no with two-character code", {{"x1ConvenzioneStipulata", "1"}, {"x1CodiceEnteCapofila", "AB"}}, missingCode},
            {"no with three-character code", {{"x1ConvenzioneStipulata", "1"}, {"x1CodiceEnteCapofila", "ABC"}}, QString()},
            {"yes with all areas answered", allAnswered, QString()},
            {"yes with area 44 left", with(allAnswered, {{"x1Opt44", "2"}}), missingOptions},
            {"second convention never checked", {{"x2ConvenzioneStipulata", "1"}}, QString()},
        },
        CheckSI1AConv);
}
