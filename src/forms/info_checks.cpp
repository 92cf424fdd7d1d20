/*
 * Reads survey answers by settings key and turns missing or contradictory ones into problem lines,
 * each tied to the key of a field to correct. Each check building a list wraps the state in a
 * Checker, adds problems in the order of its tests and hands the list over at the end; the
 * convention check instead returns at its first problem. The text versions run the same checks and
 * flatten the result, so a rule changed in a list function changes both forms. Nothing is written
 * to the state, and a check can be repeated at will.
 */
#include "forms/info_checks.h"

namespace forms {

namespace {

const QChar CR = QLatin1Char('\r');

// Pairs read access to the state with the list being filled. It holds the state by reference, so
// it must not outlive the state passed in; here each instance lives within one check.
class Checker
{
public:
    explicit Checker(const store::SurveyState& state)
        : m_state(state)
    {
    }

    QString text(const char* key) const { return m_state.text(QString::fromLatin1(key)); }
    int integer(const char* key) const { return m_state.integer(QString::fromLatin1(key)); }
    int integer(const QString& key) const { return m_state.integer(key); }
    double number(const char* key) const { return m_state.number(QString::fromLatin1(key)); }

    bool anyEmpty(std::initializer_list<const char*> keys) const { return !firstEmpty(keys).isEmpty(); }
    /// The first of the keys whose text is empty, or an empty text.
    QString firstEmpty(std::initializer_list<const char*> keys) const
    {
        // The order of the keys decides which field is reported when several are empty. Texts are
        // not trimmed, so a single space counts as filled.
        for (const char* k : keys) {
            if (text(k).isEmpty())
                return QString::fromLatin1(k);
        }
        return {};
    }

    void add(const QString& message, const QString& key) { m_problems.push_back({message, key}); }
    void add(const char* message, const QString& key) { add(QString::fromUtf8(message), key); }
    void add(const char* message, const char* key) { add(QString::fromUtf8(message), QString::fromLatin1(key)); }
    // Moves the list out, so it must be the last use of the checker.
    InfoProblems take() { return std::move(m_problems); }

private:
    const store::SurveyState& m_state;
    InfoProblems m_problems;
};

/// The problem lines as one text, each line ended by a carriage return.
QString joined(const InfoProblems& problems)
{
    QString list;
    // The carriage return follows the last line too: problems A and B give "A\rB\r", and an empty
    // list gives an empty text.
    for (const InfoProblem& p : problems)
        list += p.text + CR;
    return list;
}

/// The position bands 1 to 4 of a contract questionnaire: one of number and unit value
/// is 0 while their sum is positive.
void checkPositionBands(Checker& c, const char* prefix)
{
    for (int band = 1; band <= 4; ++band) {
        const QString countKey = QString::fromLatin1(prefix) + QStringLiteral("NumPosEc") + QString::number(band);
        const QString amountKey = QString::fromLatin1(prefix) + QStringLiteral("ImpPosEc") + QString::number(band);
        const int count = c.integer(countKey);
        const int amount = c.integer(amountKey);
        // The sum tells a half-filled band from an untouched one: 3 and 0 add up to 3 and are
        // reported, 0 and 0 pass. The key reported is the one holding the zero, here the amount.
        if ((count == 0 || amount == 0) && count + amount > 0)
            c.add(QStringLiteral(" - Incongruenza Posizioni economiche ") + QString::number(band),
                  count == 0 ? countKey : amountKey);
    }
}

// One filled code among the ten is enough to return false, whichever position it has; gaps before
// it do not matter.
bool firstTenCodesEmpty(const Checker& c, const char* prefix)
{
    for (int i = 1; i <= 10; ++i) {
        const QByteArray key = QByteArray(prefix) + "CodEnte" + QByteArray::number(i);
        if (!c.text(key.constData()).isEmpty())
            return false;
    }
    return true;
}

// Only the two real answers pass. Any other value, such as the 2 that other checks treat as
// unanswered, counts as missing.
bool isYesOrNo(int answer)
{
    return answer == 0 || answer == 1;
}

} // namespace

InfoProblems GeneralProblems(const store::SurveyState& state)
{
    Checker c(state);
    // Unlike the fields below, the tax code is trimmed first, so one made only of blanks is
    // reported as missing.
    if (c.text("CODFIS").trimmed().isEmpty())
        c.add("- Codice fiscale Ente non impostato ", "CODFIS");
    // Each group of fields yields at most one line, however many parts are missing. With PREFTEL
    // filled and TEL empty, the key is TEL; with both empty it is PREFTEL.
    if (const QString key = c.firstEmpty({"PREFTEL", "TEL"}); !key.isEmpty())
        c.add("- Numero telefono Ente incompleto", key);
    if (const QString key = c.firstEmpty({"PREFFAX", "FAX"}); !key.isEmpty())
        c.add("- Numero fax Ente incompleto", key);
    if (c.anyEmpty({"EMAIL"}))
        c.add("- Email Ente assente", "EMAIL");
    if (const QString key = c.firstEmpty({"VIA", "NUMCIV", "CAP", "CITTA", "PROV"}); !key.isEmpty())
        c.add("- Indirizzo Ente incompleto", key);
    if (const QString key = c.firstEmpty({"COGN1", "NOME1", "E_MAIL1"}); !key.isEmpty())
        c.add("- Deve essere indicato almeno un revisore", key);
    if (const QString key = c.firstEmpty({"RESPCOGN", "RESPNOME", "RESPPREFTEL", "RESPTEL", "RESPPREFFAX", "RESPFAX"});
        !key.isEmpty())
        c.add("- Dati responsabile del procedimento assenti o incompleti", key);
    if (c.anyEmpty({"RESPEMAIL"}))
        c.add("- L'indirizzo e-mail del responsabile è obbligatorio", "RESPEMAIL");
    // The address is required only when both surname and name are filled; with just one of them no
    // problem is added.
    if (!c.anyEmpty({"RESPCOGN2", "RESPNOME2"}) && c.text("RESPEMAIL2").isEmpty())
        c.add("- L'indirizzo e-mail del 2° responsabile è obbligatorio se vengono comunicati il nome e cognome "
              "(dati che non sono obbligatori)",
              "RESPEMAIL2");
    if (!c.anyEmpty({"RESPCOGN3", "RESPNOME3"}) && c.text("RESPEMAIL3").isEmpty())
        c.add("- L'indirizzo e-mail del Referente da contattare è obbligatorio se vengono comunicati il nome e "
              "cognome (dati che non sono obbligatori)",
              "RESPEMAIL3");
    return c.take();
}

InfoProblems DirigentiProblems(const store::SurveyState& state)
{
    Checker c(state);
    // Answer 0 is the "SI" of the message, and 2 means the follow-up has no choice yet. A
    // follow-up is therefore demanded only after a yes.
    if (c.integer("xDomanda29") == 0 && c.integer("xDomanda30_31") == 2)
        c.add(" - Con \"SI\" alla risposta 29. è obbligatorio rispondere a 30. 31.", "xDomanda30_31");
    if (c.integer("xDomanda38") == 0 && c.integer("xDomanda39_40") == 2)
        c.add(" - Con \"SI\" alla risposta 38. è obbligatorio rispondere a 39. 40.", "xDomanda39_40");
    checkPositionBands(c, "x");
    return c.take();
}

InfoProblems NonDirigentiProblems(const store::SurveyState& state)
{
    // Same rules as for the "x" keys, applied to the "y" keys, but without the pair of questions
    // 38 and 39-40.
    Checker c(state);
    if (c.integer("yDomanda29") == 0 && c.integer("yDomanda30_31") == 2)
        c.add(" - Con \"SI\" alla risposta 29. è obbligatorio rispondere a 30. 31.", "yDomanda30_31");
    checkPositionBands(c, "y");
    return c.take();
}

InfoProblems CoCoCoProblems(const store::SurveyState& state)
{
    Checker c(state);
    // This number is the total that points 1 and 3 must split exactly, and the ceiling for points
    // 2 and 4.
    const int n = c.integer("zDOMANDA6");
    auto key = [](int i) -> QString { return QStringLiteral("zCoCoCo") + QString::number(i); };
    auto answer = [&](int i) { return c.integer(key(i)); };
    const QString total = QString::number(n);
    // With n = 5, answers 2, 2 and 1 pass, while 2, 2 and 0 add up to 4 and are reported at the
    // first field of the group.
    if (answer(1) + answer(2) + answer(3) != n)
        c.add(QStringLiteral(" - La somma dei valori del punto 1. deve essere uguale a ") + total, key(1));
    if (n < answer(4))
        c.add(QStringLiteral(" - Il valore inserito al punto 2. deve essere uguale o minore di ") + total, key(4));
    if (answer(5) + answer(6) + answer(7) + answer(8) != n)
        c.add(QStringLiteral(" - La somma dei valori del punto 3. deve essere uguale a ") + total, key(5));
    if (n < answer(9))
        c.add(QStringLiteral(" - Il valore inserito al punto 4. deve essere uguale o minore di ") + total, key(9));
    // These three split answer 9, not the total: with n = 5 and answer 9 at 3, they must add up to
    // 3. The message shows that smaller figure.
    if (answer(10) + answer(11) + answer(12) != answer(9))
        c.add(QStringLiteral(" - La somma dei valori del punto 4. deve essere uguale a ") + QString::number(answer(9)), key(10));
    return c.take();
}

InfoProblems SI1AProblems(const store::SurveyState& state)
{
    Checker c(state);
    // Compared as text, so an empty or unknown kind matches no branch and yields no problems. Each
    // kind has its own key prefix: x1, x2 or x3.
    const QString kind = c.text("TIPOENTE_UNIONE_COMUNI");
    const char* conventionMissing = " - Obbligatorio compilare la Convenzione 1 in 1A_CONV poichè è positiva la "
                                    "risposta alla domanda 15 in 1A";
    if (kind == u"0") {
        if (c.integer("x1DirigenteGenerale") == 0 && c.integer("x1DecretoLegge") == 0)
            c.add(" - Con \"Si\" alla domanda 9. valorizare almeno il d.lgs", "x1DecretoLegge");
        // Answer 0 here calls for points 22 and 23, answer 1 for point 24 instead. Any other value
        // asks for none of the three.
        if (c.integer("x1PattoStabilita") == 0 && !isYesOrNo(c.integer("x1PattoRispettato1")))
            c.add(" - Il punto 22. è obbligatorio", "x1PattoRispettato1");
        if (c.integer("x1PattoStabilita") == 0 && !isYesOrNo(c.integer("x1RispettoFinanziaria")))
            c.add(" - Il punto 23. è obbligatorio", "x1RispettoFinanziaria");
        if (c.integer("x1PattoStabilita") == 1 && !isYesOrNo(c.integer("x1PattoRispettato2")))
            c.add(" - Il punto 24. è obbligatorio", "x1PattoRispettato2");
        if (c.integer("x1ConvenzioneAltriEnti") == 0 && c.integer("x1ConvenzioneStipulata") == 2)
            c.add(conventionMissing, "x1ConvenzioneStipulata");
    } else if (kind == u"1") {
        // A percentage of exactly zero counts as unanswered.
        if (c.number("x2PercSpesaPersonale") == 0.0)
            c.add(" - E' obbligatorio rispondere al punto 17", "x2PercSpesaPersonale");
        if (firstTenCodesEmpty(c, "x2"))
            c.add(" - E' obbligatorio inserire i codici dei Comuni", "x2CodEnte1");
    } else if (kind == u"2") {
        if (c.number("x3PercSpesaPersonale") == 0.0)
            c.add(" - E' obbligatorio rispondere al punto 17", "x3PercSpesaPersonale");
        if (firstTenCodesEmpty(c, "x3"))
            c.add(" - E' obbligatorio inserire i codici dei Comuni", "x3CodEnte1");
        // The trigger is an x3 key, but the convention answer is read from the same x1 key as for
        // kind "0", which is also the one SI1AConvProblems reads.
        if (c.integer("x3RilevazionePresenze") == 0 && c.integer("x1ConvenzioneStipulata") == 2)
            c.add(conventionMissing, "x1ConvenzioneStipulata");
    }
    return c.take();
}

InfoProblems SI1AConvProblems(const store::SurveyState& state)
{
    const Checker c(state);
    const int agreed = c.integer("x1ConvenzioneStipulata");
    // Answer 1 needs a lead entity code of at least three characters: "12" is reported, "123"
    // passes. Only the length is tested, not the content.
    if (agreed == 1 && c.text("x1CodiceEnteCapofila").size() < 3) {
        return {{QStringLiteral("Errore: La maschera \"Generale/TAB.SI 1A CONV\" non è complilata correttamente. "
                              "Manca il codice Ente Capofila."),
                 QStringLiteral("x1CodiceEnteCapofila")}};
    }
    if (agreed == 0) {
        // Options 35 to 45 must all be chosen when the answer is 0. The loop stops at the first
        // one still at 2, so later gaps surface only after that one is filled. Answers other than
        // 0 and 1 skip both tests.
        for (int q = 35; q <= 45; ++q) {
            const QString key = QStringLiteral("x1Opt") + QString::number(q);
            if (c.integer(key) == 2) {
                return {{QStringLiteral("Errore: La maschera \"Generale/TAB.SI 1A CONV\" non è complilata "
                                        "correttamente. Le opzioni devono essere tutte selezionate."),
                         key}};
            }
        }
    }
    return {};
}

QString CheckGenerale(const store::SurveyState& state)
{
    return joined(GeneralProblems(state));
}

QString CheckDirigenti(const store::SurveyState& state)
{
    return joined(DirigentiProblems(state));
}

QString CheckNonDirigenti(const store::SurveyState& state)
{
    return joined(NonDirigentiProblems(state));
}

QString CheckCoCoCo(const store::SurveyState& state)
{
    return joined(CoCoCoProblems(state));
}

QString CheckSI1A(const store::SurveyState& state)
{
    return joined(SI1AProblems(state));
}

QString CheckSI1AConv(const store::SurveyState& state)
{
    // At most one message, without a closing carriage return.
    const InfoProblems problems = SI1AConvProblems(state);
    // Taking the text directly, not through joined(), is what keeps the carriage return off.
    return problems.empty() ? QString() : problems.front().text;
}

QString problemListHeading()
{
    return QStringLiteral("A T T T E N Z I O N E: Problemi riscontrati:");
}

} // namespace forms
