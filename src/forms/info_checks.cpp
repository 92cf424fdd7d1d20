#include "forms/info_checks.h"

namespace forms {

namespace {

const QChar CR = QLatin1Char('\r');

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

    bool anyEmpty(std::initializer_list<const char*> keys) const
    {
        for (const char* k : keys) {
            if (text(k).isEmpty())
                return true;
        }
        return false;
    }

    void add(const QString& message) { m_list += message + CR; }
    void add(const char* message) { add(QString::fromUtf8(message)); }
    const QString& list() const { return m_list; }

private:
    const store::SurveyState& m_state;
    QString m_list;
};

/// The position bands 1 to 4 of a contract questionnaire: one of number and unit value
/// is 0 while their sum is positive.
void checkPositionBands(Checker& c, const char* prefix)
{
    for (int band = 1; band <= 4; ++band) {
        const int count = c.integer(QString::fromLatin1(prefix) + QStringLiteral("NumPosEc") + QString::number(band));
        const int amount = c.integer(QString::fromLatin1(prefix) + QStringLiteral("ImpPosEc") + QString::number(band));
        if ((count == 0 || amount == 0) && count + amount > 0)
            c.add(QStringLiteral(" - Incongruenza Posizioni economiche ") + QString::number(band));
    }
}

bool firstTenCodesEmpty(const Checker& c, const char* prefix)
{
    for (int i = 1; i <= 10; ++i) {
        const QByteArray key = QByteArray(prefix) + "CodEnte" + QByteArray::number(i);
        if (!c.text(key.constData()).isEmpty())
            return false;
    }
    return true;
}

bool isYesOrNo(int answer)
{
    return answer == 0 || answer == 1;
}

} // namespace

QString CheckGenerale(const store::SurveyState& state)
{
    Checker c(state);
    if (c.text("CODFIS").trimmed().isEmpty())
        c.add("- Codice fiscale Ente non impostato ");
    if (c.anyEmpty({"PREFTEL", "TEL"}))
        c.add("- Numero telefono Ente incompleto");
    if (c.anyEmpty({"PREFFAX", "FAX"}))
        c.add("- Numero fax Ente incompleto");
    if (c.anyEmpty({"EMAIL"}))
        c.add("- Email Ente assente");
    if (c.anyEmpty({"VIA", "NUMCIV", "CAP", "CITTA", "PROV"}))
        c.add("- Indirizzo Ente incompleto");
    if (c.anyEmpty({"COGN1", "NOME1", "E_MAIL1"}))
        c.add("- Deve essere indicato almeno un revisore");
    if (c.anyEmpty({"RESPCOGN", "RESPNOME", "RESPPREFTEL", "RESPTEL", "RESPPREFFAX", "RESPFAX"}))
        c.add("- Dati responsabile del procedimento assenti o incompleti");
    if (c.anyEmpty({"RESPEMAIL"}))
        c.add("- L'indirizzo e-mail del responsabile è obbligatorio");
    if (!c.anyEmpty({"RESPCOGN2", "RESPNOME2"}) && c.text("RESPEMAIL2").isEmpty())
        c.add("- L'indirizzo e-mail del 2° responsabile è obbligatorio se vengono comunicati il nome e cognome "
              "(dati che non sono obbligatori)");
    if (!c.anyEmpty({"RESPCOGN3", "RESPNOME3"}) && c.text("RESPEMAIL3").isEmpty())
        c.add("- L'indirizzo e-mail del Referente da contattare è obbligatorio se vengono comunicati il nome e "
              "cognome (dati che non sono obbligatori)");
    return c.list();
}

QString CheckDirigenti(const store::SurveyState& state)
{
    Checker c(state);
    if (c.integer("xDomanda29") == 0 && c.integer("xDomanda30_31") == 2)
        c.add(" - Con \"SI\" alla risposta 29. è obbligatorio rispondere a 30. 31.");
    if (c.integer("xDomanda38") == 0 && c.integer("xDomanda39_40") == 2)
        c.add(" - Con \"SI\" alla risposta 38. è obbligatorio rispondere a 39. 40.");
    checkPositionBands(c, "x");
    return c.list();
}

QString CheckNonDirigenti(const store::SurveyState& state)
{
    Checker c(state);
    if (c.integer("yDomanda29") == 0 && c.integer("yDomanda30_31") == 2)
        c.add(" - Con \"SI\" alla risposta 29. è obbligatorio rispondere a 30. 31.");
    checkPositionBands(c, "y");
    return c.list();
}

QString CheckCoCoCo(const store::SurveyState& state)
{
    Checker c(state);
    const int n = c.integer("zDOMANDA6");
    auto answer = [&](int i) { return c.integer(QStringLiteral("zCoCoCo") + QString::number(i)); };
    const QString total = QString::number(n);
    if (answer(1) + answer(2) + answer(3) != n)
        c.add(QStringLiteral(" - La somma dei valori del punto 1. deve essere uguale a ") + total);
    if (n < answer(4))
        c.add(QStringLiteral(" - Il valore inserito al punto 2. deve essere uguale o minore di ") + total);
    if (answer(5) + answer(6) + answer(7) + answer(8) != n)
        c.add(QStringLiteral(" - La somma dei valori del punto 3. deve essere uguale a ") + total);
    if (n < answer(9))
        c.add(QStringLiteral(" - Il valore inserito al punto 4. deve essere uguale o minore di ") + total);
    if (answer(10) + answer(11) + answer(12) != answer(9))
        c.add(QStringLiteral(" - La somma dei valori del punto 4. deve essere uguale a ") + QString::number(answer(9)));
    return c.list();
}

QString CheckSI1A(const store::SurveyState& state)
{
    Checker c(state);
    const QString kind = c.text("TIPOENTE_UNIONE_COMUNI");
    const char* conventionMissing = " - Obbligatorio compilare la Convenzione 1 in 1A_CONV poichè è positiva la "
                                    "risposta alla domanda 15 in 1A";
    if (kind == u"0") {
        if (c.integer("x1DirigenteGenerale") == 0 && c.integer("x1DecretoLegge") == 0)
            c.add(" - Con \"Si\" alla domanda 9. valorizare almeno il d.lgs");
        if (c.integer("x1PattoStabilita") == 0 && !isYesOrNo(c.integer("x1PattoRispettato1")))
            c.add(" - Il punto 22. è obbligatorio");
        if (c.integer("x1PattoStabilita") == 0 && !isYesOrNo(c.integer("x1RispettoFinanziaria")))
            c.add(" - Il punto 23. è obbligatorio");
        if (c.integer("x1PattoStabilita") == 1 && !isYesOrNo(c.integer("x1PattoRispettato2")))
            c.add(" - Il punto 24. è obbligatorio");
        if (c.integer("x1ConvenzioneAltriEnti") == 0 && c.integer("x1ConvenzioneStipulata") == 2)
            c.add(conventionMissing);
    } else if (kind == u"1") {
        if (c.number("x2PercSpesaPersonale") == 0.0)
            c.add(" - E' obbligatorio rispondere al punto 17");
        if (firstTenCodesEmpty(c, "x2"))
            c.add(" - E' obbligatorio inserire i codici dei Comuni");
    } else if (kind == u"2") {
        if (c.number("x3PercSpesaPersonale") == 0.0)
            c.add(" - E' obbligatorio rispondere al punto 17");
        if (firstTenCodesEmpty(c, "x3"))
            c.add(" - E' obbligatorio inserire i codici dei Comuni");
        if (c.integer("x3RilevazionePresenze") == 0 && c.integer("x1ConvenzioneStipulata") == 2)
            c.add(conventionMissing);
    }
    return c.list();
}

QString CheckSI1AConv(const store::SurveyState& state)
{
    const Checker c(state);
    const int agreed = c.integer("x1ConvenzioneStipulata");
    if (agreed == 1 && c.text("x1CodiceEnteCapofila").size() < 3) {
        return QStringLiteral("Errore: La maschera \"Generale/TAB.SI 1A CONV\" non è complilata correttamente. "
                              "Manca il codice Ente Capofila.");
    }
    if (agreed == 0) {
        for (int q = 35; q <= 45; ++q) {
            if (c.integer(QStringLiteral("x1Opt") + QString::number(q)) == 2) {
                return QStringLiteral("Errore: La maschera \"Generale/TAB.SI 1A CONV\" non è complilata "
                                      "correttamente. Le opzioni devono essere tutte selezionate.");
            }
        }
    }
    return {};
}

QString problemListHeading()
{
    return QStringLiteral("A T T T E N Z I O N E: Problemi riscontrati:");
}

} // namespace forms
