/*
 * Keeps the current values of the settings keys in a vector parallel to keys(): m_values[i]
 * belongs to keys()[i]. Access by name finds the position through a hash, access by KeyDef works
 * it out from the address. storedText and parseStored convert between typed values and file text;
 * parseStored changes no state, so its result takes effect only through setValue.
 */
#include "store/survey_state.h"

#include "base/italian.h"

namespace store {

namespace {

const QHash<QString, std::size_t>& exactIndex()
{
    static const QHash<QString, std::size_t> index = [] {
        QHash<QString, std::size_t> h;
        const auto& all = SurveyState::keys();
        for (std::size_t i = 0; i < all.size(); ++i)
            h.insert(all[i].name, i);
        return h;
    }();
    return index;
}

// Names are folded to upper case, so two that differ only in case would share one entry, the later
// key's.
const QHash<QString, std::size_t>& foldedIndex()
{
    static const QHash<QString, std::size_t> index = [] {
        QHash<QString, std::size_t> h;
        const auto& all = SurveyState::keys();
        for (std::size_t i = 0; i < all.size(); ++i)
            h.insert(all[i].name.toUpper(), i);
        return h;
    }();
    return index;
}

std::optional<int> parseWhole(const QString& text)
{
    bool ok = false;
    // Accepts blanks around the number and a sign; empty text, "12,5" and numbers beyond the int
    // range give no value.
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace

SurveyState::SurveyState()
{
    const auto& all = keys();
    m_values.reserve(all.size());
    for (const KeyDef& k : all)
        m_values.push_back(k.defaultValue);
}

const KeyDef* SurveyState::findKey(const QString& name)
{
    // The exact spelling is tried first and wins over a match that ignores case.
    auto it = exactIndex().constFind(name);
    if (it == exactIndex().cend()) {
        it = foldedIndex().constFind(name.toUpper());
        if (it == foldedIndex().cend())
            return nullptr;
    }
    // Points into the static key list, so it stays valid and can be passed to value() and
    // setValue().
    return &keys()[*it];
}

std::size_t SurveyState::indexOf(const QString& key) const
{
    // Only the exact spelling counts here: a name in other letter case, which findKey accepts,
    // trips the assertion.
    const auto it = exactIndex().constFind(key);
    Q_ASSERT_X(it != exactIndex().cend(), "SurveyState", qPrintable(key));
    return *it;
}

QString SurveyState::text(const QString& key) const
{
    // std::get throws std::bad_variant_access when the key holds another type; the other getters
    // work the same way.
    return std::get<QString>(m_values[indexOf(key)]);
}

int SurveyState::integer(const QString& key) const
{
    return std::get<int>(m_values[indexOf(key)]);
}

double SurveyState::number(const QString& key) const
{
    return std::get<double>(m_values[indexOf(key)]);
}

bool SurveyState::flag(const QString& key) const
{
    return std::get<bool>(m_values[indexOf(key)]);
}

QDate SurveyState::date(const QString& key) const
{
    return std::get<QDate>(m_values[indexOf(key)]);
}

void SurveyState::setText(const QString& key, const QString& value)
{
    auto& slot = m_values[indexOf(key)];
    // A slot must keep the alternative its default gave it, or the matching getter would throw
    // later.
    Q_ASSERT(std::holds_alternative<QString>(slot));
    slot = value;
}

void SurveyState::setInteger(const QString& key, int value)
{
    auto& slot = m_values[indexOf(key)];
    Q_ASSERT(std::holds_alternative<int>(slot));
    slot = value;
}

void SurveyState::setNumber(const QString& key, double value)
{
    auto& slot = m_values[indexOf(key)];
    Q_ASSERT(std::holds_alternative<double>(slot));
    slot = value;
}

void SurveyState::setFlag(const QString& key, bool value)
{
    auto& slot = m_values[indexOf(key)];
    Q_ASSERT(std::holds_alternative<bool>(slot));
    slot = value;
}

void SurveyState::setDate(const QString& key, const QDate& value)
{
    auto& slot = m_values[indexOf(key)];
    Q_ASSERT(std::holds_alternative<QDate>(slot));
    slot = value;
}

const Value& SurveyState::value(const KeyDef& key) const
{
    // The index is the distance from the start of keys(), so `key` must be an element of that
    // list; a copy of a KeyDef gives a meaningless index.
    return m_values[static_cast<std::size_t>(&key - keys().data())];
}

void SurveyState::setValue(const KeyDef& key, Value value)
{
    auto& slot = m_values[static_cast<std::size_t>(&key - keys().data())];
    Q_ASSERT(slot.index() == value.index());
    slot = std::move(value);
}

void SurveyState::resetToDefaults(SettingsFile file)
{
    const auto& all = keys();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The other file's values stay as they are.
        if (all[i].file == file)
            m_values[i] = all[i].defaultValue;
    }
}

QString SurveyState::storedText(const KeyDef& key) const
{
    const Value& v = value(key);
    switch (key.type) {
    case ValueType::Text:
        return std::get<QString>(v);
    case ValueType::Integer:
        return QString::number(std::get<int>(v));
    case ValueType::WholeViaFloat:
        return base::formatGeneralNumber(std::get<int>(v));
    case ValueType::Float:
        return base::formatGeneralNumber(std::get<double>(v));
    case ValueType::Boolean:
        return std::get<bool>(v) ? QStringLiteral("1") : QStringLiteral("0");
    case ValueType::Date:
        return base::formatDate(std::get<QDate>(v));
    }
    return {};
}

Value SurveyState::parseStored(const KeyDef& key, const QString& text)
{
    // Texts are read through a 2047-character buffer, as the settings API of the
    // original platform did; longer values are cut there.
    constexpr qsizetype MAX_TEXT = 2047;
    switch (key.type) {
    case ValueType::Text:
        return text.left(MAX_TEXT);
    case ValueType::Integer:
    case ValueType::WholeViaFloat:
        // WholeViaFloat text must be whole as well: "2" is read, while "2,5" gives the default.
        if (const auto v = parseWhole(text))
            return *v;
        return key.defaultValue;
    case ValueType::Float:
        if (const auto v = base::parseDecimalNumber(text))
            return *v;
        return key.defaultValue;
    case ValueType::Boolean:
        // A number other than 0 counts as true, "-1" included; a word such as "true" is not a
        // number and gives the default.
        if (const auto v = parseWhole(text))
            return *v != 0;
        return key.defaultValue;
    case ValueType::Date:
        if (const auto d = base::parseDate(text))
            return *d;
        return QDate();
    }
    return key.defaultValue;
}

bool SurveyState::tabcompSelected(int position) const
{
    const QString tabcomp = text(QStringLiteral("TABCOMP"));
    // The range is checked before at() is reached. With "SSN", position 2 is selected, 3 is not,
    // and 0 and 4 are out of range. A lower-case "s" does not count.
    return position >= 1 && position <= tabcomp.size() && tabcomp.at(position - 1) == QLatin1Char('S');
}

} // namespace store
