#include "transmit/info_records.h"

#include "store/tabcomp.h"
#include "transmit/record_builder.h"
#include "transmit/record_layouts.h"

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
    QString tabcomp() const { return store::fullTabcomp(m_state); }
    int integer(const QString& key) const { return m_state.integer(key); }
    int integer(const char* key) const { return integer(QString::fromLatin1(key)); }
    double number(const QString& key) const { return m_state.number(key); }
    double number(const char* key) const { return number(QString::fromLatin1(key)); }

private:
    const store::SurveyState& m_state;
};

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

/// Builds a record whose fields are fixed texts or settings, field by field from its
/// layout: a part of a setting (TABCOMP) as it stands, a text cut or filled to its width,
/// a count with leading zeros.
RecordBuilder settingsRecord(const store::SurveyState& state, const char* type)
{
    const RecordLayout* layout = findRecordLayout(TransmissionFile::Account, QString::fromLatin1(type));
    Q_ASSERT(layout);
    RecordBuilder r;
    for (const FieldDef& field : layout->fields) {
        const FieldSource& source = field.source;
        if (source.setting.isEmpty()) {
            r.literal(field.constant);
        } else if (source.firstChar > 0) {
            // TABCOMP is read at its full length, whatever the settings file holds.
            const QString whole = source.setting == u"TABCOMP" ? store::fullTabcomp(state) : state.text(source.setting);
            r.literal(whole.mid(source.firstChar - 1, field.width));
        } else if (field.kind == FieldKind::Number) {
            r.number(state.integer(source.setting), field.width);
        } else {
            r.text(state.text(source.setting), field.width);
        }
    }
    return r;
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
    return finish(ctx, settingsRecord(ctx.state, "D26"), QStringLiteral("Errore SI1"), checks::form_items::GENERAL);
}

bool WriteCoCoCoRecord(WriterContext& ctx)
{
    if (!ctx.state.tabcompSelected(18))
        return true;
    return finish(ctx, settingsRecord(ctx.state, "D29"), QStringLiteral("Errore lunghezza record: \"S.I. 1- CoCoCo\""),
                  checks::form_items::COCOCO);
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
