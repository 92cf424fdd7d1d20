/*
 * Flattens a note to one line and holds it to a length fixed when the box is built.
 */
#include "tables/text_box.h"

#include <algorithm>

namespace tables {

// The limit is compared after flattening: limit 250 with a 300-character note gives a maximum of
// 300.
TextBox::TextBox(const TextBoxContent &content)
    : m_initial(withoutLineBreaks(content.text))
    , m_maxLength(std::max<int>(content.limit, static_cast<int>(m_initial.size())))
{
}

QString TextBox::withoutLineBreaks(const QString &text)
{
    QString flat = text;
    // The pair goes first, or it would leave two blanks.
    flat.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    flat.replace(QChar(0x2029), QLatin1Char(' ')); // paragraph separator of rich-text editors
    flat.replace(QChar(0x2028), QLatin1Char(' '));
    return flat;
}

QString TextBox::accept(const QString &edited) const
{
    return withoutLineBreaks(edited).left(m_maxLength);
}

} // namespace tables
