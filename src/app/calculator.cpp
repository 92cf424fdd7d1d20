/*
 * Keeps a number being typed as text and a shown result as a double; m_entering tells which of the
 * two the next key works on. An operation key first completes the one before it, so there is no
 * precedence: 2 + 3 × 4 = gives 20, because × turns 2 + 3 into 5. While the error flag is set,
 * operation keys do nothing, and a digit or a comma starts afresh.
 */
#include "app/calculator.h"

#include <cmath>

#include "base/italian.h"

namespace app {

namespace {

// Sign and comma do not count towards the limit: "-12,5" has three digits.
int digitCount(const QString& entry)
{
    int count = 0;
    for (const QChar c : entry) {
        if (c.isDigit())
            ++count;
    }
    return count;
}

} // namespace

double Calculator::entryValue() const
{
    QString text = m_entry;
    // A number may still end in its comma, as in "12,", which is cut before parsing.
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return base::parseDecimalNumber(text).value_or(0.0);
}

void Calculator::digit(int value)
{
    if (value < 0 || value > 9)
        return;
    if (m_error)
        clear();
    if (!m_entering) {
        m_entry = QStringLiteral("0");
        m_entering = true;
    }
    if (digitCount(m_entry) >= MAX_DIGITS)
        return;
    const QChar c = QChar(u'0' + value);
    // A lone zero is replaced, not extended, so 0 then 7 gives "7"; "-0" keeps its sign and gives
    // "-7".
    if (m_entry == u"0")
        m_entry = c;
    else if (m_entry == u"-0")
        m_entry = QStringLiteral("-") + c;
    else
        m_entry += c;
}

void Calculator::decimalComma()
{
    if (m_error)
        clear();
    if (!m_entering) {
        m_entry = QStringLiteral("0");
        m_entering = true;
    }
    if (!m_entry.contains(QLatin1Char(',')))
        m_entry += QLatin1Char(',');
}

void Calculator::apply(double operand)
{
    switch (m_pending) {
    case Operation::None:
        // With nothing pending, the operand simply becomes the left side of what follows.
        m_accumulator = operand;
        break;
    case Operation::Add:
        m_accumulator += operand;
        break;
    case Operation::Subtract:
        m_accumulator -= operand;
        break;
    case Operation::Multiply:
        m_accumulator *= operand;
        break;
    case Operation::Divide:
        if (operand == 0.0) {
            m_error = true;
            return;
        }
        m_accumulator /= operand;
        break;
    }
    // A result too large for a double counts as an error too.
    if (!std::isfinite(m_accumulator))
        m_error = true;
}

void Calculator::operation(Operation op)
{
    if (m_error)
        return;
    // A second operation key in a row only replaces the first.
    if (m_entering || m_pending == Operation::None)
        apply(m_entering ? entryValue() : m_shown);
    if (m_error)
        return;
    m_pending = op;
    m_entering = false;
    m_shown = m_accumulator;
}

void Calculator::equals()
{
    if (m_error || m_pending == Operation::None) {
        if (m_entering) {
            m_shown = entryValue();
            m_entering = false;
        }
        return;
    }
    // With no second number typed, the shown one is used: 5 + = gives 10.
    apply(m_entering ? entryValue() : m_shown);
    m_pending = Operation::None;
    m_entering = false;
    m_shown = m_accumulator;
}

void Calculator::clear()
{
    *this = Calculator();
}

void Calculator::backspace()
{
    if (m_error || !m_entering)
        return;
    // Deleting the last digit of "-5" drops the sign as well and leaves "0".
    m_entry.chop(1);
    if (m_entry.isEmpty() || m_entry == u"-")
        m_entry = QStringLiteral("0");
}

void Calculator::changeSign()
{
    if (m_error)
        return;
    // A shown result becomes typed text here, so digits pressed afterwards extend it.
    if (!m_entering) {
        m_entry = base::formatGeneralNumber(m_shown);
        m_entering = true;
    }
    if (m_entry.startsWith(QLatin1Char('-')))
        m_entry.remove(0, 1);
    else
        m_entry.prepend(QLatin1Char('-'));
}

QString Calculator::display() const
{
    if (m_error)
        return QStringLiteral("Errore");
    if (m_entering)
        return m_entry;
    return base::formatGeneralNumber(m_shown);
}

std::optional<double> Calculator::result()
{
    // Clears the pending operation, so a second call returns the same value.
    equals();
    if (m_error)
        return std::nullopt;
    return m_shown;
}

} // namespace app
