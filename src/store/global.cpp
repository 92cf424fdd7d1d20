#include "store/global.h"

#include "base/italian.h"

namespace store {

QString FitText(const QString& text, int width)
{
    if (width <= 0)
        return {};
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

QString FlattenLineBreaks(const QString& text)
{
    QString flat = text;
    for (QChar& c : flat) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return flat;
}

bool IsDateMissing(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == u"/  /")
        return true;
    const auto date = base::parseDate(trimmed);
    return !date || *date <= base::dateZero();
}

QString ChoiceToSN(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("S");
    case 1:
        return QStringLiteral("N");
    default:
        return QStringLiteral(" ");
    }
}

int ChoiceIndexShown(int stored, int itemCount)
{
    if (stored < 0 || itemCount <= 0)
        return -1;
    return stored >= itemCount ? itemCount - 1 : stored;
}

} // namespace store
