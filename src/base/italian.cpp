#include "base/italian.h"

#include <cmath>

#include <QFileDevice>
#include <QRegularExpression>

namespace base {

std::optional<double> parseItalianNumber(const QString& text)
{
    // Groups: sign, whole part, decimals. A dot must be followed by exactly three digits, so
    // "1.234,5" matches and "1.23" does not.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([+-]?)(\d{1,3}(?:\.\d{3})+|\d+)?(?:,(\d+))?$)"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch m = pattern.match(trimmed);
    // Every group is optional, so an empty text or a lone "+" matches too; at least one digit
    // group must be filled. ",5" passes and becomes "0.5" below.
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return std::nullopt;
    QString plain = m.captured(2).remove(QLatin1Char('.'));
    if (plain.isEmpty())
        plain = QStringLiteral("0");
    if (m.capturedLength(3) > 0)
        plain += QLatin1Char('.') + m.captured(3);
    bool ok = false;
    double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    if (m.captured(1) == u"-")
        value = -value;
    return value;
}

std::optional<double> parseDecimalNumber(const QString& text)
{
    QString plain = text.trimmed();
    if (plain.isEmpty())
        return std::nullopt;
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double roundHalfAwayFromZero(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // The small nudge keeps values such as 2.675, stored just below their decimal
    // writing, rounding as a person reads them.
    const double scaled = std::fabs(value) * scale;
    // 1.005 to two decimals scales to 100.49999999999999; the nudge of about 1e-13 lifts the sum
    // past 101, giving 1.01. Working on the absolute value makes -1.005 give -1.01.
    const double rounded = std::floor(scaled + 0.5 + scaled * 1e-15);
    return std::copysign(rounded / scale, value);
}

QString formatItalianNumber(double value, int decimals, bool thousands)
{
    const double rounded = roundHalfAwayFromZero(value, decimals);
    QString digits = QString::number(std::fabs(rounded), 'f', decimals);
    QString intPart = digits;
    QString decPart;
    const qsizetype dot = digits.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        intPart = digits.left(dot);
        decPart = digits.mid(dot + 1);
    }
    if (thousands) {
        // Going from the right keeps the positions still to be visited valid: "1234567" gets dots
        // at 4, then 1. Stopping at 0 keeps "123" from becoming ".123".
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, QLatin1Char('.'));
    }
    QString result;
    // The sign comes from the rounded value, so -0.004 with two decimals is written "0,00".
    if (rounded < 0 && (rounded != 0.0))
        result += QLatin1Char('-');
    result += intPart;
    if (!decPart.isEmpty())
        result += QLatin1Char(',') + decPart;
    return result;
}

QString formatGeneralNumber(double value)
{
    // Negative zero also lands here; it would otherwise be written "-0".
    if (value == 0.0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QDate dateZero()
{
    return QDate(1899, 12, 30);
}

std::optional<QDate> parseDate(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4})$)"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // The pattern limits only the digit counts; 31/02/2024 gets this far and is refused here.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString formatDate(const QDate& date)
{
    return (date.isValid() ? date : dateZero()).toString(QStringLiteral("dd/MM/yyyy"));
}

QString formatFileNameDate(const QDate& date)
{
    return date.toString(QStringLiteral("ddMMyyyy"));
}

} // namespace base

namespace base {

QString quotedValue(const QString& value)
{
    QString shown = value;
    for (QChar& ch : shown) {
        if (ch.category() == QChar::Other_Control || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator)
            ch = QLatin1Char(' ');
    }
    if (shown.size() > MAX_QUOTED_LENGTH) {
        // One place is kept for the ellipsis: 79 characters and "…" make 80, or one fewer when a
        // surrogate pair falls on the cut.
        qsizetype cut = MAX_QUOTED_LENGTH - 1;
        // A character outside the basic plane is not split in half.
        if (shown.at(cut - 1).isHighSurrogate())
            --cut;
        shown = shown.left(cut) + QChar(0x2026);
    }
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

QString fileErrorReason(int fileError)
{
    switch (static_cast<QFileDevice::FileError>(fileError)) {
    case QFileDevice::NoError:
        return QString();
    case QFileDevice::ReadError:
        return QStringLiteral("errore di lettura");
    case QFileDevice::WriteError:
        return QStringLiteral("errore di scrittura");
    case QFileDevice::OpenError:
        return QStringLiteral("il file non si può aprire");
    case QFileDevice::PermissionsError:
        return QStringLiteral("accesso negato");
    case QFileDevice::ResourceError:
        return QStringLiteral("risorse del sistema esaurite (disco pieno?)");
    case QFileDevice::TimeOutError:
        return QStringLiteral("tempo scaduto");
    default:
        return QStringLiteral("errore del sistema");
    }
}

} // namespace base
