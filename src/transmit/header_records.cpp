/*
 * Writes the record that opens a section in either transmission file. WriteSectionHeader() first
 * asks sectionTabcompPosition() whether the section is governed by a TABCOMP character and stops
 * there if it is not selected. Otherwise it gathers the given values, among them the pair from
 * sectionCodes(), lets the layout build the record, and writes it once its length is right.
 */
#include "transmit/header_records.h"

#include "transmit/layout_writer.h"

namespace transmit {

namespace {

/// The entity code as the whole number of the header.
double entityNumber(WriterContext& ctx)
{
    const QString code = ctx.entityCode();
    bool ok = false;
    const qlonglong value = code.trimmed().toLongLong(&ok);
    if (!ok)
        throw WriteError("entity code is not a whole number");
    // Every whole number of up to 15 digits is exact as a double, so a code that fits the header
    // loses nothing here.
    return static_cast<double>(value);
}

} // namespace

int sectionTabcompPosition(int section)
{
    switch (section) {
    case 31:
        return 20;
    case 43:
        return 16;
    case 29:
        return 18;
    case 30:
        return 19;
    case 39:
        return 21;
    case 40:
        return 22;
    // These sections have no TABCOMP character: 0 makes WriteSectionHeader() skip the selection
    // test.
    case 26:
    case 18:
    case 19:
    case 20:
        return 0;
    default:
        return section; // tables 1 to 15 carry their own number
    }
}

std::pair<QString, QString> sectionCodes(int section)
{
    // Both codes start as "01" and a case changes only what differs: section 2 gives "01", "02",
    // section 12 gives "02", "01", and section 39 reaches the default and keeps "01", "01".
    const char* first = "01";
    const char* second = "01";
    switch (section) {
    case 2:
        second = "02";
        break;
    case 11:
        first = "05";
        break;
    case 12:
    case 13:
        first = "02";
        break;
    case 14:
        first = "02";
        second = "04";
        break;
    case 15:
        first = "02";
        second = "03";
        break;
    case 18:
        first = "03";
        second = "06";
        break;
    case 19:
        first = "07";
        second = "05";
        break;
    case 20:
        first = "04";
        second = "07";
        break;
    case 26:
        first = "06";
        second = "04";
        break;
    case 29:
    case 30:
        second = "03";
        break;
    case 31:
        second = "02";
        break;
    case 43:
        first = "06";
        second = "03";
        break;
    default:
        break;
    }
    return {QString::fromLatin1(first), QString::fromLatin1(second)};
}

bool WriteSectionHeader(WriterContext& ctx, FileKind kind, int section)
{
    // This test comes before the entity code is read, so a section that is not selected succeeds
    // even when the code is not a number.
    const int position = sectionTabcompPosition(section);
    if (position > 0 && !ctx.state.tabcompSelected(position))
        return true;

    const bool account = kind == FileKind::Account;
    const auto [firstCode, secondCode] = sectionCodes(section);
    const RecordLayout* layout =
        findRecordLayout(account ? TransmissionFile::Account : TransmissionFile::Report, QStringLiteral("T"));
    Q_ASSERT(layout);
    // Values are matched to fields by name, so each key must be spelled as in the "T" layout; a
    // field left without any value makes buildFromLayout() throw.
    const RecordBuilder r = buildFromLayout(*layout, ctx.state,
                                            {{QStringLiteral("Sezione"), static_cast<double>(section)},
                                             {QStringLiteral("Data"), ctx.today.toString(QStringLiteral("dd/MM/yyyy"))},
                                             {QStringLiteral("Indirizzo del servizio di trasmissione"),
                                              ctx.transmissionServiceAddress},
                                             {QStringLiteral("Codice IGOP"), entityNumber(ctx)},
                                             {QStringLiteral("Primo codice sezione"), firstCode},
                                             {QStringLiteral("Secondo codice sezione"), secondCode}});
    // The expected length comes from the layout because the two files have different widths. An
    // entity code of 100000 needs six digits in a field of five and makes the record one character
    // too long.
    if (r.length() != layout->length) {
        refuse(ctx, QStringLiteral("errore header"), checks::Location::inForm(checks::form_items::GENERAL, {}));
        return false;
    }
    ctx.out.writeLine(r.record());
    // Progress is reported only for a header that was written, not for a skipped or refused one.
    if (ctx.progress)
        ctx.progress(section);
    return true;
}

} // namespace transmit
