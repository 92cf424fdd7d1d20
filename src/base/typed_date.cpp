/*
 * Splits the trimmed text with one pattern and leaves the check of day and month to QDate.
 */
#include "base/typed_date.h"

#include <QRegularExpression>

namespace base {

std::optional<QDate> parseTypedDate(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d{1,2})([/.-])(\d{1,2})\2(\d{2}|\d{4})$)"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.captured(4).toInt();
    // The digits typed decide, not the value: "29" gives 2029, "30" gives 1930, "0029" stays 29.
    if (m.capturedLength(4) == 2)
        year += year < 30 ? 2000 : 1900;
    const QDate date(year, m.captured(3).toInt(), m.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace base
