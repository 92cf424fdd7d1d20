/*
 * Writes the single-record forms of the account file. Each writer checks its own conditions, has
 * settingsRecord() fill the layout from the survey state alone, and hands the result to finish(),
 * which tests the length and writes the line. A false return means that a message has been raised
 * and nothing was written for that form.
 */
#include "transmit/info_records.h"

#include "transmit/layout_writer.h"

namespace transmit {

namespace {

// The answer of refuse() is not used: a record of the wrong length is dropped and false returned
// whatever it says. `formItem` tells the message which form to point to.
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

/// The record of a form whose fields are fixed texts or settings, built from its layout.
RecordBuilder settingsRecord(const store::SurveyState& state, const char* type, int version = 0)
{
    // `version` tells apart layouts that share a type, as D30 does; the combination must exist,
    // since the layout is dereferenced below.
    const RecordLayout* layout = findRecordLayout(TransmissionFile::Account, QString::fromLatin1(type), version);
    Q_ASSERT(layout);
    return buildFromLayout(*layout, state);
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
    const QString message = QStringLiteral("Errore lunghezza record: \"S.I. 1 A\"");
    // The version of the record follows the kind of entity: 0 municipality, 1 union of
    // municipalities, 2 mountain community. Another kind has no record to write.
    const QString kind = ctx.state.text(QStringLiteral("TIPOENTE_UNIONE_COMUNI"));
    // The stored text must match exactly, so "3", an empty text or " 1" is refused. This also
    // guarantees that toInt() below yields 0, 1 or 2.
    if (kind != u"0" && kind != u"1" && kind != u"2") {
        refuse(ctx, message, checks::Location::inForm(checks::form_items::SI1A, {}));
        return false;
    }
    return finish(ctx, settingsRecord(ctx.state, "D30", kind.toInt()), message, checks::form_items::SI1A);
}

// Keeps the answer to question 15 and the selection of the form in step. Index 0 is Yes and needs
// character 22 selected; index 1 is No and needs it unselected. Any other index passes both
// checks, so the selection alone then decides whether D40 is written.
bool WriteSI1AConvRecord(WriterContext& ctx)
{
    // Read before the selection test because both outcomes of that test depend on it.
    const int question15 = ctx.state.integer(QStringLiteral("x1ConvenzioneAltriEnti"));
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
    return finish(ctx, settingsRecord(ctx.state, "D40"), QStringLiteral("Errore lunghezza record: \"S.I. 1 A  CONV\""),
                  checks::form_items::SI1A_CONV);
}

} // namespace transmit
