#pragma once

#include <optional>
#include <variant>
#include <vector>

#include <QString>

namespace forms {

/// The named values a report template is filled from, in the order they were set. A
/// value is a whole number (answers as item indices, counts), a number with decimals or
/// a text.
class ReportVariables
{
public:
    using Value = std::variant<qint64, double, QString>;

    struct Entry
    {
        QString name;
        Value value;
    };

    void clear() { m_entries.clear(); }
    /// Sets a variable; a name set before keeps its place and takes the new value.
    void set(const QString& name, Value value);
    void set(const QString& name, int value) { set(name, Value(qint64(value))); }
    void set(const QString& name, double value) { set(name, Value(value)); }
    void set(const QString& name, const QString& text) { set(name, Value(text)); }
    void set(const QString& name, const char* text) = delete;

    /// The value of a variable (names compared exactly), or nothing.
    std::optional<Value> value(const QString& name) const;
    const std::vector<Entry>& entries() const { return m_entries; }
    QStringList names() const;

    /// How a value reads in a report: whole numbers with thousands dots ("1.234"), other
    /// numbers with a decimal comma and two decimals ("12,50"), texts as they are.
    static QString displayText(const Value& value);

private:
    std::vector<Entry> m_entries;
};

} // namespace forms
