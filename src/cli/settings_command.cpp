/*
 * Reads or writes one settings key from the command line. The key's definition drives the whole
 * path: it gives the type by which the typed text is read and the file to which the state is
 * saved. The state is loaded in full before one value is changed, because the save functions
 * receive the whole state.
 */
#include "base/error.h"
#include "base/italian.h"
#include "cli/cli_app.h"
#include "store/contract_info.h"
#include "store/entity_settings.h"
#include "store/installation_settings.h"
#include "store/password.h"
#include "store/survey_state.h"

namespace cli {

namespace {

const store::KeyDef& requireKey(const QString& name)
{
    const store::KeyDef* key = store::SurveyState::findKey(name);
    if (!key)
        throw base::Error(QStringLiteral("Chiave sconosciuta: ") + name);
    return *key;
}

/// What the user typed, read as the key's type; refuses what does not read.
store::Value parseTyped(const store::KeyDef& key, const QString& text)
{
    auto refuse = [&](const QString& what) {
        return base::Error(QStringLiteral("Valore non valido per ") + key.name + QStringLiteral(": ") + what);
    };
    switch (key.type) {
    case store::ValueType::Text:
        // The typed password is hashed here, so the state receives the hash and not the text.
        if (key.name == u"PASSWORD")
            return store::password::hash(text);
        return text;
    case store::ValueType::Integer:
    case store::ValueType::WholeViaFloat:
    case store::ValueType::Boolean: {
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        if (!ok)
            throw refuse(QStringLiteral("serve un numero intero."));
        // Any whole number is accepted for a Boolean: 0 is false, and 1, 2 or -1 are true.
        if (key.type == store::ValueType::Boolean)
            return v != 0;
        return v;
    }
    case store::ValueType::Float: {
        // The Italian reading goes first, so a text that both parsers accept takes its Italian
        // meaning; the decimal parser sees just what the first refused.
        std::optional<double> v = base::parseItalianNumber(text);
        if (!v)
            v = base::parseDecimalNumber(text);
        if (!v)
            throw refuse(QStringLiteral("serve un numero (per esempio 12,5)."));
        return *v;
    }
    case store::ValueType::Date:
        // A blank text is a valid entry for a date and gives the null date, while a blank number
        // is refused.
        if (text.trimmed().isEmpty())
            return QDate();
        if (const auto d = base::parseDate(text))
            return *d;
        throw refuse(QStringLiteral("serve una data gg/mm/aaaa."));
    }
    throw refuse(QString());
}

} // namespace

int runSettings(CommandContext& ctx)
{
    const QStringList& a = ctx.args;
    const bool isGet = a.size() == 2 && a[0] == u"get";
    const bool isSet = a.size() == 3 && a[0] == u"set";
    if (!isGet && !isSet)
        throw base::Error(QStringLiteral("Uso: settings get CHIAVE | settings set CHIAVE VALORE"));

    const store::KeyDef& key = requireKey(a[1]);
    store::SurveyState state;
    ctx.access->loadSettings(state);

    if (isGet) {
        // A date that is not valid prints as an empty line instead of its stored text.
        const bool noDate = key.type == store::ValueType::Date && !state.date(key.name).isValid();
        ctx.out << (noDate ? QString() : state.storedText(key)) << '\n';
        return EXIT_DONE;
    }

    if (key.name == u"INTERNALVERSION")
        throw base::Error(QStringLiteral("La chiave INTERNALVERSION è scritta solo al primo avvio."));
    // The text is parsed before anything is stored, so a refused value leaves state and file as
    // they were.
    state.setValue(key, parseTyped(key, a[2]));
    if (key.file == store::SettingsFile::Entity)
        store::SaveEntitySettings(state, ctx.folder);
    else
        store::SaveContractInfo(state, ctx.folder);
    return EXIT_DONE;
}

} // namespace cli
