/*
 * Moves the contract keys between SI2.ini and the survey state. Both directions walk
 * SurveyState::keys() and pick the keys marked SettingsFile::Contract, so a key added there is
 * loaded and saved without a change here.
 */
#include "store/contract_info.h"

#include "store/global.h"
#include "store/ini_file.h"

namespace store {

namespace {

// 2 stands for no answer. Only the state changes; the file follows at the next SaveContractInfo().
void resetAnswers(SurveyState& state, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        state.setInteger(QString::fromLatin1(key), 2);
}

} // namespace

void LoadContractInfo(SurveyState& state, const base::ProgramFolder& folder)
{
    const IniFile ini(folder.path(contractInfoFileName()));
    for (const KeyDef& key : SurveyState::keys()) {
        if (key.file != SettingsFile::Contract)
            continue;
        const std::optional<QString> stored = ini.value(key.section, key.name);
        // Absent keys are set too, so nothing from an earlier load remains.
        state.setValue(key, stored ? SurveyState::parseStored(key, *stored) : key.defaultValue);
    }

    // Has to follow the loop, which loads the date tested here and would otherwise overwrite the
    // reset answers.
    if (IsDateMissing(state.text(QStringLiteral("SICI_DataContrIntegrDIRIGENTE")))) {
        resetAnswers(state, {"xDomanda13", "xDomanda14", "xDomanda15", "xDomanda18", "xDomanda19", "xDomanda20",
                             "xDomanda21", "xDomanda29", "xDomanda30_31", "xDomanda38", "xDomanda39_40"});
    }
    if (IsDateMissing(state.text(QStringLiteral("SICI_DataContrIntegrNonDIRIGENTE")))) {
        resetAnswers(state, {"yDomanda13", "yDomanda14", "yDomanda15", "yDomanda16", "yDomanda51", "yDomanda52",
                             "yDomanda29", "yDomanda30_31"});
    }
}

void SaveContractInfo(const SurveyState& state, const base::ProgramFolder& folder)
{
    // Starts from the file's present content, so that entries outside the key list survive the
    // save.
    IniFile ini(folder.path(contractInfoFileName()));
    for (const KeyDef& key : SurveyState::keys()) {
        if (key.file == SettingsFile::Contract)
            ini.setValue(key.section, key.name, state.storedText(key));
    }
    ini.save(base::FileAccess::Shared);
}

} // namespace store
