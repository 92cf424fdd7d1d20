#include "transmit/info_records.h"

#include "transmit/record_builder.h"

namespace transmit {

namespace {

constexpr int COUNT_DIGITS = 12;

class Fields
{
public:
    explicit Fields(const store::SurveyState& state)
        : m_state(state)
    {
    }
    QString text(const QString& key) const { return m_state.text(key); }
    QString text(const char* key) const { return text(QString::fromLatin1(key)); }
    int integer(const QString& key) const { return m_state.integer(key); }
    int integer(const char* key) const { return integer(QString::fromLatin1(key)); }
    double number(const QString& key) const { return m_state.number(key); }
    double number(const char* key) const { return number(QString::fromLatin1(key)); }

private:
    const store::SurveyState& m_state;
};

/// Characters `from` to `to` (1-based) of TABCOMP, as far as it reaches.
QString tabcompChars(const Fields& f, int from, int to)
{
    return f.text("TABCOMP").mid(from - 1, to - from + 1);
}

bool finish(WriterContext& ctx, const RecordBuilder& r, const QString& lengthMessage, int formItem)
{
    if (r.length() != ACCOUNT_RECORD_LENGTH) {
        refuse(ctx, lengthMessage, checks::Location::inForm(formItem, {}));
        return false;
    }
    ctx.out.writeLine(r.record());
    return true;
}

/// Question 15 of S.I. 1A (agreements with other entities).
checks::Location question15Field()
{
    return checks::Location::inForm(checks::form_items::SI1A, QStringLiteral("x1ConvenzioneAltriEnti"));
}

void person(RecordBuilder& r, const Fields& f, const QString& suffix, bool withMail)
{
    auto key = [&](const char* base) -> QString { return QString::fromLatin1(base) + suffix; };
    r.text(f.text(key("RESPCOGN")), 30)
        .text(f.text(key("RESPNOME")), 30)
        .text(f.text(key("RESPPREFTEL")), 5)
        .text(f.text(key("RESPTEL")), 20)
        .text(f.text(key("RESPPREFFAX")), 5)
        .text(f.text(key("RESPFAX")), 20);
    if (withMail)
        r.text(f.text(key("RESPEMAIL")), 80);
}

void counts(RecordBuilder& r, const Fields& f, std::initializer_list<const char*> keys)
{
    for (const char* k : keys)
        r.number(f.integer(k), COUNT_DIGITS);
}

/// "X" when the answer is 2 ("Non tenuto"), else "N".
QString notKeptFlag(int answer)
{
    return answer == 2 ? QStringLiteral("X") : QStringLiteral("N");
}

/// Whole number of an entity code text; a text that is not one counts as 0.
int codeNumber(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

bool WriteGeneralInfoRecord(WriterContext& ctx)
{
    const Fields f(ctx.state);
    RecordBuilder r(QStringLiteral("D26"));
    r.text(f.text("CODFIS"), 16)
        .text(f.text("PIVA"), 11)
        .text(f.text("PREFTEL"), 5)
        .text(f.text("TEL"), 20)
        .text(f.text("PREFFAX"), 5)
        .text(f.text("FAX"), 20)
        .text(f.text("EMAIL"), 80)
        .text(f.text("VIA"), 40)
        .text(f.text("NUMCIV"), 8)
        .text(f.text("BELFIORE"), 4)
        .text(f.text("CAP"), 5);
    for (int n = 1; n <= 6; ++n) {
        const QString i = QString::number(n);
        r.text(f.text(QStringLiteral("COGN") + i), 30)
            .text(f.text(QStringLiteral("NOME") + i), 30)
            .text(f.text(QStringLiteral("E_MAIL") + i), 80);
    }
    person(r, f, QString(), false);
    person(r, f, QStringLiteral("2"), false);
    r.literal("S").blanks(4);
    counts(r, f, {"zDOMANDA5", "zDOMANDA6", "zDOMANDA7"});
    r.literal(tabcompChars(f, 1, 16))
        .text(f.text("SUGG"), 1500)
        .text(f.text("RESPEMAIL"), 80)
        .text(f.text("RESPEMAIL2"), 80);
    counts(r, f, {"zDOMANDA8"});
    r.literal("1").literal(tabcompChars(f, 17, 17));
    counts(r, f, {"zDOMANDA9", "zDOMANDA10"});
    r.zeros(36).literal(tabcompChars(f, 18, 20)).text(f.text("INDIRIZZO_WEB_ENTE"), 200).zeros(12);
    counts(r, f, {"zDOMANDA31", "zDOMANDA32"});
    r.literal("NNNNN");
    counts(r, f, {"zDOMANDA33", "zDOMANDA34", "zDOMANDA35", "zDOMANDA36", "zDOMANDA37", "zDOMANDA38", "zDOMANDA39"});
    person(r, f, QStringLiteral("3"), true);
    r.literal(tabcompChars(f, 21, 21)).literal("N");
    counts(r, f, {"zDOMANDA40"});
    r.zeros(72).literal(tabcompChars(f, 22, 22)).literal("N").zeros(24).blanks(551).literal("X");
    return finish(ctx, r, QStringLiteral("Errore SI1"), checks::form_items::GENERAL);
}

bool WriteCoCoCoRecord(WriterContext& ctx)
{
    if (!ctx.state.tabcompSelected(18))
        return true;
    const Fields f(ctx.state);
    RecordBuilder r(QStringLiteral("D29"));
    for (int n = 1; n <= 12; ++n)
        r.number(f.integer(QStringLiteral("zCoCoCo") + QString::number(n)), 7);
    r.blanks(4162).literal("X");
    return finish(ctx, r, QStringLiteral("Errore lunghezza record: \"S.I. 1- CoCoCo\""), checks::form_items::COCOCO);
}

bool WriteSI1ARecord(WriterContext& ctx)
{
    if (!ctx.state.tabcompSelected(19))
        return true;
    const Fields f(ctx.state);
    const QString kind = f.text("TIPOENTE_UNIONE_COMUNI");
    RecordBuilder r(QStringLiteral("D30"));
    const QString message = QStringLiteral("Errore lunghezza record: \"S.I. 1 A\"");
    if (kind != u"0" && kind != u"1" && kind != u"2") {
        r.blanks(3809).literal("X");
        return finish(ctx, r, message, checks::form_items::SI1A);
    }
    const bool municipality = kind == u"0";
    const QString p = municipality ? QStringLiteral("x1") : kind == u"1" ? QStringLiteral("x2") : QStringLiteral("x3");
    auto key = [&](const char* name) -> QString { return p + QString::fromLatin1(name); };
    auto flag = [&](const char* name) { r.choice(f.integer(key(name))); };
    auto count = [&](const char* name) { r.number(f.integer(key(name)), COUNT_DIGITS); };

    if (kind == u"2") {
        r.number(f.number("x3PercSupAreaMontana"), 3).number(f.number("x3PercResidenteAreaMontana"), 3);
    } else {
        r.literal("000000");
    }
    if (municipality) {
        r.blanks(1);
        flag("UnioneDiComuni");
        r.blanks(250);
    } else {
        flag("SedeAutonoma");
        r.blanks(1);
        for (int n = 1; n <= 50; ++n)
            r.text(f.text(p + QStringLiteral("CodEnte") + QString::number(n)), 5);
    }
    r.blanks(1);
    flag("PianoRazionalizzazione");
    flag("PianoTriennale");
    flag("PianoAnnualeAssunzione");
    if (municipality) {
        flag("DirigenteGenerale");
        const int decree = f.integer("x1DecretoLegge");
        r.literal(decree == 1 ? "S" : "N").literal(decree == 2 ? "S" : "N");
        flag("ConvenzioneAltriEnti");
    } else {
        r.blanks(3);
        flag("RilevazionePresenze");
    }
    flag("ServizioDisciplinare");
    r.decimal(f.number(key("PercSpesaPersonale")), 3);
    r.zeros(12);
    if (municipality)
        count("NumeStagionaleProgetto");
    else
        r.zeros(12);
    count("NumeInOutMobPubPriv");
    r.blanks(4);
    count("NDirigenti");
    count("NCatD");
    count("NCatC");
    flag("FunzioniFondamentali");
    count("FunzioniConvenzioni");
    count("FunzioniUnioneComuni");
    if (kind == u"1") {
        for (int q = 46; q <= 56; ++q)
            r.choice(f.integer(QStringLiteral("x2Opt") + QString::number(q)));
    } else {
        r.literal(QString(11, QLatin1Char('N')));
    }
    count("LSU_Stabilizzati_A");
    count("LSU_Stabilizzati_B");
    count("LSU_Stabilizzati_C");
    if (municipality) {
        flag("EquilibrioSaldi");
        flag("AnalogaDisposizione61");
    } else {
        r.blanks(2);
    }
    // Question 62 of the union and mountain pages is kept under keys of its own.
    r.literal(notKeptFlag(f.integer(key("AnalogaDisposizione62"))));
    if (municipality) {
        flag("AssTempDet");
        count("NumIncarichi");
    } else {
        r.blanks(1).zeros(12);
    }
    r.blanks(3809).literal("X");
    return finish(ctx, r, message, checks::form_items::SI1A);
}

bool WriteSI1AConvRecord(WriterContext& ctx)
{
    const Fields f(ctx.state);
    const int question15 = f.integer("x1ConvenzioneAltriEnti");
    if (!ctx.state.tabcompSelected(22)) {
        if (question15 == 0) {
            refuse(ctx,
                   QStringLiteral("Attenzione!! Se in SI_1A alla domanda 15 si risponde Sì, allora deve essere "
                                  "compilata la SI_1A_Conv (si veda la scheda \"S.I.1 Generale\" e bottone "
                                  "\"TAB.COMPILATE\": si deve spuntare la tabella SI_1A_Conv)"),
                   question15Field());
            return false;
        }
        return true;
    }
    if (question15 == 1) {
        refuse(ctx,
               QStringLiteral("Attenzione!! Se in SI_1A alla domanda 15 si risponde No, allora non deve essere "
                              "trasmessa la SI_1A_Conv (si veda la scheda \"S.I.1 Generale\" e bottone "
                              "\"TAB.COMPILATE\": NON si deve spuntare la tabella SI_1A_Conv)"),
               question15Field());
        return false;
    }
    RecordBuilder r(QStringLiteral("D40"));
    for (int n = 1; n <= 5; ++n) {
        const QString p = QStringLiteral("x") + QString::number(n);
        r.choice(f.integer(p + QStringLiteral("ConvenzioneStipulata")))
            .number(codeNumber(f.text(p + QStringLiteral("CodiceEnteCapofila"))), 5);
        for (int q = 35; q <= 45; ++q)
            r.choice(f.integer(p + QStringLiteral("Opt") + QString::number(q)));
    }
    r.blanks(4161).literal("X");
    return finish(ctx, r, QStringLiteral("Errore lunghezza record: \"S.I. 1 A  CONV\""), checks::form_items::SI1A_CONV);
}

} // namespace transmit
