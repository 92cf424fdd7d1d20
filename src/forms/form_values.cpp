/*
 * Stores the values of the controls and tells the forms whether a set value differs from the one
 * before.
 */
#include "forms/form_values.h"

#include <cmath>
#include <limits>

namespace forms {

bool FormValues::setChoice(const QString& key, int index)
{
    // Compared through the getter, so setting -1 on a key never set counts as no change.
    const bool changed = choice(key) != index;
    m_choices.insert(key, index);
    return changed;
}

bool FormValues::setNumber(const QString& key, double value)
{
    const bool changed = number(key) != value;
    m_numbers.insert(key, value);
    return changed;
}

bool FormValues::setText(const QString& key, const QString& value)
{
    const bool changed = text(key) != value;
    m_texts.insert(key, value);
    return changed;
}

int storedInteger(double boxValue)
{
    const double whole = std::trunc(boxValue);
    // NaN would pass both range tests below, and converting it to int is undefined. Otherwise 12.9
    // gives 12, -3.7 gives -3 and 3000000000 gives 2147483647.
    if (std::isnan(whole))
        return 0;
    if (whole >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (whole <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(whole);
}

} // namespace forms
