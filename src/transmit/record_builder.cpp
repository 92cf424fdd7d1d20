/*
 * Appends fields to one growing string, each call returning the builder so that calls can be
 * chained in record order. Text is cut to its width, but numbers are only padded, so an oversized
 * one shows up in length().
 */
#include "transmit/record_builder.h"

#include <cmath>

#include "base/italian.h"
#include "store/global.h"

namespace transmit {

RecordBuilder::RecordBuilder(const QString& start)
    : m_record(start)
{
    m_record.reserve(ACCOUNT_RECORD_LENGTH);
}

RecordBuilder& RecordBuilder::literal(const QString& text)
{
    m_record += text;
    return *this;
}

RecordBuilder& RecordBuilder::text(const QString& value, int width)
{
    m_record += store::FitText(value, width);
    return *this;
}

RecordBuilder& RecordBuilder::number(double value, int digits)
{
    // The sign is taken from the rounded value, so -0.4 is written as zeros without a minus.
    const double rounded = base::roundHalfAwayFromZero(value, 0);
    QString magnitude = QString::number(std::fabs(rounded), 'f', 0).rightJustified(digits, QLatin1Char('0'));
    // Added after the padding, so the sign takes an extra place: -5 in three digits gives "-005".
    if (rounded < 0)
        magnitude.prepend(QLatin1Char('-'));
    m_record += magnitude;
    return *this;
}

RecordBuilder& RecordBuilder::decimal(double value, int intDigits)
{
    const double rounded = base::roundHalfAwayFromZero(value, 2);
    QString text = QString::number(std::fabs(rounded), 'f', 2);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    // Only the integer part is padded, and never cut: 1234.5 with three integer digits gives
    // "1234,50", one character too many.
    QString whole = text.left(dot).rightJustified(intDigits, QLatin1Char('0'));
    if (rounded < 0)
        whole.prepend(QLatin1Char('-'));
    m_record += whole + QLatin1Char(',') + text.mid(dot + 1);
    return *this;
}

RecordBuilder& RecordBuilder::blanks(int count)
{
    m_record += QString(count, QLatin1Char(' '));
    return *this;
}

RecordBuilder& RecordBuilder::zeros(int count)
{
    m_record += QString(count, QLatin1Char('0'));
    return *this;
}

RecordBuilder& RecordBuilder::choice(int index)
{
    m_record += store::ChoiceToSN(index);
    return *this;
}

} // namespace transmit
