#include "transmit/header_records.h"

#include "transmit/record_builder.h"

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
    const int position = sectionTabcompPosition(section);
    if (position > 0 && !ctx.state.tabcompSelected(position))
        return true;

    const bool account = kind == FileKind::Account;
    const auto [firstCode, secondCode] = sectionCodes(section);
    RecordBuilder r(QStringLiteral("T"));
    r.number(section, 2)
        .text(QStringLiteral("U_SICO_VM"), account ? 30 : 20)
        .literal(ctx.today.toString(QStringLiteral("dd/MM/yyyy")))
        .text(ctx.transmissionServiceAddress, account ? 80 : 50)
        .literal("E")
        .number(entityNumber(ctx), 5)
        .literal("00001")
        .literal("1")
        .literal(account ? "01" : "02")
        .literal("RALN")
        .literal(firstCode)
        .literal(secondCode)
        .literal(QString::number(CA_SURVEY_YEAR))
        .blanks(account ? 30 : 20)
        .text(ctx.state.text(QStringLiteral("EMAIL")), account ? 80 : 50);
    if (account)
        r.blanks(3990).literal("X");

    const int expected = account ? ACCOUNT_RECORD_LENGTH : 179;
    if (r.length() != expected) {
        refuse(ctx, QStringLiteral("errore header"), checks::Location::inForm(checks::form_items::GENERAL, {}));
        return false;
    }
    QString line = r.record();
    if (!account)
        line = line.leftJustified(REPORT_RECORD_LENGTH, QLatin1Char(' '));
    ctx.out.writeLine(line);
    if (ctx.progress)
        ctx.progress(section);
    return true;
}

} // namespace transmit
