#pragma once

#include <optional>
#include <variant>
#include <vector>

#include <QDate>
#include <QHash>
#include <QString>

namespace store {

/// The settings file a key belongs to: Ente.ini (the entity) or SI2.ini (the contract
/// values and the answers of the S.I. forms).
enum class SettingsFile { Entity, Contract };

/// How a value is kept and written. `WholeViaFloat` keys hold whole numbers that the
/// program writes through its decimal writer; their text is the same plain digits.
enum class ValueType { Text, Integer, Float, WholeViaFloat, Boolean, Date };

using Value = std::variant<QString, int, double, bool, QDate>;

/// One key of the two settings files: where it is written, its type and its default.
struct KeyDef
{
    SettingsFile file;
    QString section;
    QString name;
    ValueType type;
    Value defaultValue;
};

/// Every value of Ente.ini and SI2.ini, held under its key name with its type for the
/// whole run. Reading or setting an unknown key, or a key with another type, is a
/// programming error (asserted).
class SurveyState
{
public:
    /// Every key starts at its default.
    SurveyState();

    /// All keys of both files, each file's keys in their writing order (Ente.ini first).
    static const std::vector<KeyDef>& keys();
    /// The key of that name (exact, else without regard to letter case), or nullptr.
    static const KeyDef* findKey(const QString& name);

    QString text(const QString& key) const;
    int integer(const QString& key) const;     // Integer and WholeViaFloat keys
    double number(const QString& key) const;   // Float keys
    bool flag(const QString& key) const;       // Boolean keys
    QDate date(const QString& key) const;      // Date keys; an invalid date is "no date"

    void setText(const QString& key, const QString& value);
    void setInteger(const QString& key, int value);
    void setNumber(const QString& key, double value);
    void setFlag(const QString& key, bool value);
    void setDate(const QString& key, const QDate& value);

    const Value& value(const KeyDef& key) const;
    void setValue(const KeyDef& key, Value value);
    /// Puts every key of one file back to its default.
    void resetToDefaults(SettingsFile file);

    /// The value as the settings file stores it ("12,5", "1", "05/03/2016", text as is).
    QString storedText(const KeyDef& key) const;
    /// Reads a value from the text of a settings file; unreadable text gives the default.
    /// Dates keep "no date" for empty or unreadable text.
    static Value parseStored(const KeyDef& key, const QString& text);

    /// "S" or "N" flag at a 1-based position of `TABCOMP`; a position beyond its end is "N".
    bool tabcompSelected(int position) const;

private:
    std::size_t indexOf(const QString& key) const;

    std::vector<Value> m_values;
};

} // namespace store
