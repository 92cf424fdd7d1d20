#include "forms/ui/number_box.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>

#include "base/italian.h"

namespace forms::ui {

NumberBox::NumberBox(QWidget* parent)
    : FormLineEdit(parent)
{
    setAlignment(Qt::AlignRight);
    setDecimals(0);
    connect(this, &QLineEdit::textEdited, this, &NumberBox::typed);
    showFormatted();
}

void NumberBox::setDecimals(int decimals)
{
    m_decimals = decimals;
    const QString pattern = decimals > 0 ? QStringLiteral(R"([0-9.]*(,[0-9]{0,%1})?)").arg(decimals)
                                         : QStringLiteral(R"([0-9.]*)");
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

void NumberBox::setMaxChars(int maxChars)
{
    m_maxChars = maxChars;
}

void NumberBox::setValue(double value)
{
    m_value = value;
    if (hasFocus()) {
        setMaxLength(32767);
        setText(plainText());
    } else {
        showFormatted();
    }
}

QString NumberBox::plainText() const
{
    if (m_value == 0.0)
        return QString();
    return base::formatItalianNumber(m_value, m_decimals, false);
}

void NumberBox::showFormatted()
{
    setMaxLength(32767);
    setText(base::formatItalianNumber(m_value, m_decimals, true));
}

void NumberBox::typed(const QString& text)
{
    // Dots are thousands separators wherever the user puts them.
    QString digits = text.trimmed();
    digits.remove(QLatin1Char('.'));
    if (digits.endsWith(QLatin1Char(',')))
        digits.chop(1);
    double value = digits.isEmpty() ? 0.0 : base::parseItalianNumber(digits).value_or(m_value);
    if (m_maximum > 0 && value > m_maximum) {
        // Brought back to the maximum at once, so that no value above it is ever held,
        // not even for a save made before the box is left.
        value = m_maximum;
        m_value = value;
        setText(plainText());
        emit valueEdited(m_value);
        return;
    }
    if (value == m_value)
        return;
    m_value = value;
    emit valueEdited(m_value);
}

void NumberBox::focusInEvent(QFocusEvent* event)
{
    const QString plain = plainText();
    // A value longer than what may be typed (from an older file) is shown whole.
    setMaxLength(m_maxChars > 0 ? std::max(m_maxChars, int(plain.size())) : 32767);
    setText(plain);
    FormLineEdit::focusInEvent(event);
}

void NumberBox::focusOutEvent(QFocusEvent* event)
{
    FormLineEdit::focusOutEvent(event);
    if (m_maximum > 0 && m_value > m_maximum) {
        m_value = m_maximum;
        emit valueEdited(m_value);
    }
    showFormatted();
}

} // namespace forms::ui
