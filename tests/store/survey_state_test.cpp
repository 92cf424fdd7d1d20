/*
 * Checks the table of keys behind SurveyState and the way its values reach the settings files and
 * come back. The first tests work in memory on the number of keys, their names, defaults and
 * types. The last one gives nearly every key a new value, saves the state through the entity and
 * contract functions, loads it into a second state and compares key by key. A new key therefore
 * changes the counts and is taken into the round trip without further code.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "store/contract_info.h"
#include "store/entity_settings.h"
#include "store/survey_state.h"
#include "support/temp_program_folder.h"

using namespace store;

namespace {

int countKeys(SettingsFile file)
{
    int n = 0;
    for (const KeyDef& k : SurveyState::keys())
        n += k.file == file ? 1 : 0;
    return n;
}

/// A value other than the default, of the key's type.
Value otherValue(const KeyDef& key, int salt)
{
    // The salt makes keys of one type differ, so a value stored under the wrong key is noticed.
    // Text carries the key's name and an accented letter, which also tests the encoding of the
    // file. A Boolean has only one other value and ignores the salt.
    switch (key.type) {
    case ValueType::Text:
        return QStringLiteral("Valore è %1 di %2").arg(salt).arg(key.name);
    case ValueType::Integer:
    case ValueType::WholeViaFloat:
        return 7 + salt;
    case ValueType::Float:
        // Steps of a quarter are exact in binary, so the value can be compared with equality after
        // the round trip: a salt of 3 gives 1235.25.
        return 1234.5 + salt / 4.0;
    case ValueType::Boolean:
        return !std::get<bool>(key.defaultValue);
    case ValueType::Date:
        return QDate(2015, 1, 1).addDays(salt);
    }
    return key.defaultValue;
}

InstallationSettings installation()
{
    InstallationSettings s;
    s.initialPassword = QStringLiteral("Iniziale2016");
    return s;
}

} // namespace

TEST(SurveyState, HoldsEveryKeyOfBothFilesOnce)
{
    // The 335 keys of SI2.ini plus the two of our own for question 62 of the union and
    // mountain-community versions of S.I. 1A (docs/settings-keys.md).
    EXPECT_EQ(countKeys(SettingsFile::Contract), 335 + 2);
    // REGISTRAZIONE, LOGIN, MOD_TABELLE_*, ENTE .. TIPOENTE, TIPOENTE_UNIONE_COMUNI, auditors,
    // contact persons, RB0, zDOMANDA*, SUGG, TABCOMP, sector flags, IMPORT SETTINGS,
    // AUTOMATIC CARRY, SPOT.
    EXPECT_EQ(countKeys(SettingsFile::Entity), 1 + 4 + 17 + 17 + 1 + 18 + 21 + 1 + 18 + 1 + 1 + 18 + 4 + 4 + 1);
    // Names are compared in upper case because findKey ignores case: two keys that differ in case
    // only could not be told apart. Such a pair would make the set smaller than the list of keys.
    QSet<QString> folded;
    for (const KeyDef& k : SurveyState::keys())
        folded.insert(k.name.toUpper());
    EXPECT_EQ(folded.size(), static_cast<qsizetype>(SurveyState::keys().size()));
}

TEST(SurveyState, DefaultsAndTypesOfSampleKeys)
{
    // Nothing is loaded, so the values read below are the built-in defaults.
    const SurveyState s;
    EXPECT_EQ(s.text(QStringLiteral("TABCOMP")), QStringLiteral("SSSSSSSSSSSSSSSSSS"));
    EXPECT_EQ(s.text(QStringLiteral("TIPOENTE")), QString());
    EXPECT_EQ(s.text(QStringLiteral("TIPOENTE_UNIONE_COMUNI")), QStringLiteral("0"));
    EXPECT_EQ(s.text(QStringLiteral("FILENAME")), QStringLiteral("A:\\t_cann01.txt"));
    EXPECT_EQ(s.integer(QStringLiteral("RB0")), -1);
    EXPECT_EQ(s.integer(QStringLiteral("COINTER")), -1);
    EXPECT_EQ(s.integer(QStringLiteral("xDomanda13")), 2);
    EXPECT_EQ(s.integer(QStringLiteral("x1AnalogaDisposizione62")), 2);
    EXPECT_EQ(s.integer(QStringLiteral("x5Opt45")), 2);
    EXPECT_EQ(s.integer(QStringLiteral("yDomanda43")), 0);
    EXPECT_EQ(s.number(QStringLiteral("yDomanda74")), 0.0);
    EXPECT_TRUE(s.flag(QStringLiteral("FILLZERO")));
    EXPECT_FALSE(s.flag(QStringLiteral("NOTZERO")));
    // A date with no value is an invalid QDate, so callers must test isValid() before using it.
    EXPECT_FALSE(s.date(QStringLiteral("DATE")).isValid());
    // The search ignores case but returns the key with its declared spelling; an unknown name
    // gives a null pointer.
    EXPECT_EQ(SurveyState::findKey(QStringLiteral("x2opt50"))->name, QStringLiteral("x2Opt50"));
    EXPECT_EQ(SurveyState::findKey(QStringLiteral("nessuna")), nullptr);
}

TEST(SurveyState, TabcompPositionsBeyondTheEndAreNotSelected)
{
    SurveyState s;
    // Positions count from 1 and the default text has 18 letters, so 18 is the last one selected.
    // Both 0 and 19 fall outside and answer false without an error.
    EXPECT_TRUE(s.tabcompSelected(18));
    EXPECT_FALSE(s.tabcompSelected(19));
    EXPECT_FALSE(s.tabcompSelected(0));
    // With "SN" the S at position 1 means selected and the N at position 2 does not.
    s.setText(QStringLiteral("TABCOMP"), QStringLiteral("SN"));
    EXPECT_TRUE(s.tabcompSelected(1));
    EXPECT_FALSE(s.tabcompSelected(2));
}

TEST(SurveyState, EveryKeyRoundTripsThroughItsFileWithItsType)
{
    testsupport::TempProgramFolder folder;
    const QDate today(2017, 3, 1);
    SurveyState written;
    // Loading comes before the new values are set, so that it cannot overwrite them.
    if (LoadEntitySettings(written, folder.folder(), installation(), today))
        SaveFirstRunEntitySettings(written, folder.folder());
    int salt = 0;
    for (const KeyDef& k : SurveyState::keys()) {
        // This key does not keep a value set here: after loading it must hold the fixed text
        // checked below.
        if (k.name == u"INTERNALVERSION")
            continue;
        written.setValue(k, otherValue(k, ++salt));
    }
    // Both contract dates set, so the reset rule leaves the yes/no answers alone.
    written.setText(QStringLiteral("SICI_DataContrIntegrDIRIGENTE"), QStringLiteral("15/03/2016"));
    written.setText(QStringLiteral("SICI_DataContrIntegrNonDIRIGENTE"), QStringLiteral("16/03/2016"));
    // Each call writes one of the two files, so both are needed before the comparison can cover
    // the full list of keys.
    SaveEntitySettings(written, folder.folder(), today);
    SaveContractInfo(written, folder.folder());

    // A second, fresh state ensures that the values compared come from the files and not from
    // memory.
    SurveyState read;
    LoadEntitySettings(read, folder.folder(), installation(), today);
    LoadContractInfo(read, folder.folder());
    for (const KeyDef& k : SurveyState::keys()) {
        SCOPED_TRACE(k.name.toStdString());
        if (k.name == u"LAST_LOGIN") {
            // The loop gave this key a date in 2015 or 2016, since the salt stays below 464 days
            // from 1 January 2015. Only the save can have turned it into 1 March 2017.
            EXPECT_EQ(read.date(k.name), today); // every write stores the day of the write
        } else if (k.name == u"INTERNALVERSION") {
            EXPECT_EQ(read.text(k.name), QStringLiteral("2004567"));
        } else {
            EXPECT_EQ(read.value(k), written.value(k));
        }
    }
}
