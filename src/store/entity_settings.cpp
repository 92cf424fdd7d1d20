/*
 * Moves the entity's keys between Ente.ini and the survey state, and sets up a file that has not
 * been through its first run. Loading puts the first-run values into the INI object before the
 * state is filled from it, so both cases share one reading loop. Saving starts from the file's
 * present content and replaces the known keys.
 */
#include "store/entity_settings.h"

#include <optional>

#include "base/error.h"
#include "base/italian.h"
#include "store/data_files.h"
#include "store/ini_file.h"
#include "store/password.h"
#include "store/tabcomp.h"

namespace store {

namespace {

const QString REGISTRAZIONE = QStringLiteral("REGISTRAZIONE");
const QString LOGIN = QStringLiteral("LOGIN");
const QString FIRST_RUN_MARKER = QStringLiteral("KO");
const QString INSTALLED_VERSION = QStringLiteral("2004567");

bool isDateOrTodayKey(const KeyDef& key)
{
    return key.name == u"LAST_PASSWORD_CHANGE" || key.name == u"LAST_LOGIN";
}

} // namespace

void LoadEntitySettings(SurveyState& state, const base::ProgramFolder& folder,
                        const InstallationSettings& installation, const QDate& today)
{
    IniFile ini(folder.path(entitySettingsFileName()));

    // A failed save is kept until the state is filled, so the caller gets the error but also a
    // complete state with the first-run values.
    std::optional<base::Error> firstRunFailure;
    // A missing file or entry counts as the marker itself, so it takes the same first-run path.
    const QString version =
        ini.value(REGISTRAZIONE, QStringLiteral("INTERNALVERSION")).value_or(FIRST_RUN_MARKER);
    if (version == FIRST_RUN_MARKER) {
        ini.setValue(REGISTRAZIONE, QStringLiteral("INTERNALVERSION"), INSTALLED_VERSION);
        ini.setValue(LOGIN, QStringLiteral("PASSWORD"), password::hash(installation.initialPassword));
        ini.setValue(LOGIN, QStringLiteral("LAST_PASSWORD_CHANGE"), base::formatDate(today));
        ini.setValue(LOGIN, QStringLiteral("LAST_LOGIN"), base::formatDate(today));
        ini.setValue(LOGIN, QStringLiteral("CONSERVA_PASSWORD"), QStringLiteral("1"));
        try {
            ini.save(dataFileAccess(entitySettingsFileName()));
        } catch (const base::Error& e) {
            firstRunFailure = e;
        }
    }

    for (const KeyDef& key : SurveyState::keys()) {
        if (key.file != SettingsFile::Entity)
            continue;
        const std::optional<QString> stored = ini.value(key.section, key.name);
        Value value = stored ? SurveyState::parseStored(key, *stored) : key.defaultValue;
        // Only the two login dates fall back to today; other dates may stay empty. Both keys must
        // hold a QDate, or std::get throws.
        if (isDateOrTodayKey(key) && !std::get<QDate>(value).isValid())
            value = today;
        state.setValue(key, std::move(value));
    }

    if (firstRunFailure)
        throw *firstRunFailure;
}

void SaveEntitySettings(const SurveyState& state, const base::ProgramFolder& folder, const QDate& today)
{
    IniFile ini(folder.path(entitySettingsFileName()));
    for (const KeyDef& key : SurveyState::keys()) {
        // The version marker is left as the file has it; only the first-run branch above sets it.
        if (key.file != SettingsFile::Entity || key.section == REGISTRAZIONE)
            continue;
        // Today goes to the file alone; the state is const and keeps the earlier login date.
        if (key.name == u"LAST_LOGIN")
            ini.setValue(key.section, key.name, base::formatDate(today));
        else if (key.name == u"TABCOMP")
            ini.setValue(key.section, key.name, fullTabcomp(state));
        else
            ini.setValue(key.section, key.name, state.storedText(key));
    }
    ini.save(dataFileAccess(entitySettingsFileName()));
}

} // namespace store
