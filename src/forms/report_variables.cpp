/*
 * Keeps the variables in a plain list that is searched from the start by exact name. set()
 * overwrites an existing entry or appends a new one, so a name occurs once and names() follows the
 * order of first setting.
 */
#include "forms/report_variables.h"

#include <QStringList>

#include "base/italian.h"

namespace forms {

void ReportVariables::set(const QString& name, Value value)
{
    for (Entry& e : m_entries) {
        if (e.name == name) {
            e.value = std::move(value);
            return;
        }
    }
    m_entries.push_back({name, std::move(value)});
}

std::optional<ReportVariables::Value> ReportVariables::value(const QString& name) const
{
    for (const Entry& e : m_entries) {
        if (e.name == name)
            return e.value;
    }
    return std::nullopt;
}

QStringList ReportVariables::names() const
{
    QStringList all;
    for (const Entry& e : m_entries)
        all << e.name;
    return all;
}

QString ReportVariables::displayText(const Value& value)
{
    // The conversion to double is exact for whole numbers up to 2^53.
    if (const qint64* whole = std::get_if<qint64>(&value))
        return base::formatItalianNumber(double(*whole), 0, true);
    if (const double* number = std::get_if<double>(&value))
        return base::formatItalianNumber(*number, 2, true);
    // A text is the only alternative left here.
    return std::get<QString>(value);
}

} // namespace forms
