/*
 * Checks how the contract answers travel between SurveyState and SI2.ini. The tests put a file in
 * a temporary folder or save one there, load it into a new state, and compare values or the raw
 * text. Loading must cope with missing, malformed and overlong values, while saving must keep what
 * it does not own and must leave the old file whole when it fails.
 */
#include <gtest/gtest.h>

#include "base/error.h"
#include "store/contract_info.h"
#include "support/temp_program_folder.h"
#include "support/unwritable_folder.h"

using namespace store;

namespace {

class ContractInfo : public ::testing::Test
{
protected:
    // Each call fills a new state from the file as it is now, so no value can survive from an
    // earlier load.
    SurveyState load()
    {
        SurveyState s;
        LoadContractInfo(s, folder.folder());
        return s;
    }
    QString file() const { return QString::fromUtf8(folder.readFile(QStringLiteral("SI2.ini"))); }

    testsupport::TempProgramFolder folder;
};

} // namespace

TEST_F(ContractInfo, MissingFileGivesEveryDefault)
{
    const SurveyState s = load();
    const SurveyState defaults;
    // Only the keys kept in this file are compared, against a state that was never loaded.
    for (const KeyDef& k : SurveyState::keys()) {
        if (k.file == SettingsFile::Contract) {
            EXPECT_EQ(s.value(k), defaults.value(k)) << k.name.toStdString();
        }
    }
    EXPECT_TRUE(folder.readFile(QStringLiteral("SI2.ini")).isEmpty()); // loading writes nothing
}

TEST_F(ContractInfo, MissingContractDateResetsThatGroupsAnswers)
{
    struct Case
    {
        const char* name;
        const char* managersDate;
        int expectedManagers;
        int expectedNonManagers;
    };
    // The managers' date decides whether their answers count. With 15/03/2016 they are kept; a
    // blank, a wrong separator or 30/12/1899, though written as a date, resets them to 2. The
    // other group never has a date in this file, so its answers are 2 in every case.
    const Case cases[] = {
        {"blank date", "/  /", 2, 2},
        {"valid date", "15/03/2016", 0, 2},
        {"not a date", "15-03-2016", 2, 2},
        {"day zero", "30/12/1899", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.writeFile(QStringLiteral("SI2.ini"),
                         QByteArray("[INFO]\nSICI_DataContrIntegrDIRIGENTE=") + c.managersDate +
                             "\nxDomanda13=0\nxDomanda39_40=1\nyDomanda13=0\nyDomanda52=0\nxDomanda3=5\n");
        const SurveyState s = load();
        EXPECT_EQ(s.integer(QStringLiteral("xDomanda13")), c.expectedManagers);
        // Stored as 1 where xDomanda13 is stored as 0, which shows that a valid date keeps each
        // answer's own value.
        EXPECT_EQ(s.integer(QStringLiteral("xDomanda39_40")), c.expectedManagers == 2 ? 2 : 1);
        EXPECT_EQ(s.integer(QStringLiteral("yDomanda13")), c.expectedNonManagers);
        EXPECT_EQ(s.integer(QStringLiteral("yDomanda52")), c.expectedNonManagers);
        EXPECT_EQ(s.integer(QStringLiteral("xDomanda3")), 5); // not a yes/no answer
    }
}

TEST_F(ContractInfo, FloatsAreWrittenWithACommaAndReadWithEither)
{
    SurveyState s = load();
    s.setNumber(QStringLiteral("xDomanda4"), 12.5);
    s.setNumber(QStringLiteral("yDomanda65"), -0.25);
    s.setInteger(QStringLiteral("x2Opt50"), 1);
    SaveContractInfo(s, folder.folder());
    EXPECT_TRUE(file().contains(QStringLiteral("\nxDomanda4=12,5\n")));
    EXPECT_TRUE(file().contains(QStringLiteral("\nyDomanda65=-0,25\n")));
    EXPECT_TRUE(file().contains(QStringLiteral("\nx2Opt50=1\n")));
    // Never set in this test: saving writes untouched keys too, with their default.
    EXPECT_TRUE(file().contains(QStringLiteral("\nx5Opt45=2\n")));
    EXPECT_EQ(load().number(QStringLiteral("xDomanda4")), 12.5);
    EXPECT_EQ(load().integer(QStringLiteral("x2Opt50")), 1);

    // A dot is read as well as a comma. Text that is no number gives 0 for a float, and 3,5 in an
    // integer key gives 2; it is not cut to 3.
    folder.writeFile(QStringLiteral("SI2.ini"), "[INFO]\nxDomanda4=7.75\nxDomanda9=tanti\nx1Opt35=3,5\n");
    EXPECT_EQ(load().number(QStringLiteral("xDomanda4")), 7.75);
    EXPECT_EQ(load().number(QStringLiteral("xDomanda9")), 0.0);
    EXPECT_EQ(load().integer(QStringLiteral("x1Opt35")), 2);
}

TEST_F(ContractInfo, LongTextsAreCutAtTheReadBuffer)
{
    folder.writeFile(QStringLiteral("SI2.ini"),
                     "[INFO]\nSICI_NoteDIRIGENTE=" + QByteArray(3000, 'a') + "\n");
    // Of 3000 characters 2047 remain; the rest is dropped without an error.
    EXPECT_EQ(load().text(QStringLiteral("SICI_NoteDIRIGENTE")).size(), 2047);
}

TEST_F(ContractInfo, SaveKeepsForeignKeysAndWritesAllKeysInOrder)
{
    // Holds a key the program does not write, inside its own section, and a whole section of
    // another owner; both must outlive the save.
    folder.writeFile(QStringLiteral("SI2.ini"), "[INFO]\nq62Comuni=1\n[ALTRO]\nA=b\n");
    SaveContractInfo(load(), folder.folder());
    const QString text = file();
    EXPECT_TRUE(text.contains(QStringLiteral("q62Comuni=1")));
    EXPECT_TRUE(text.contains(QStringLiteral("[ALTRO]\nA=b")));
    EXPECT_LT(text.indexOf(QStringLiteral("SICI_NoteDIRIGENTE=")), text.indexOf(QStringLiteral("xNumPosEc1=")));
    EXPECT_LT(text.indexOf(QStringLiteral("zCoCoCo12=")), text.indexOf(QStringLiteral("x1PercSpesaPersonale=")));
    EXPECT_LT(text.indexOf(QStringLiteral("x3CodEnte50=")), text.indexOf(QStringLiteral("x1ConvenzioneStipulata=")));
    // Each key is written once, even where related names are listed in several groups.
    EXPECT_EQ(text.count(QStringLiteral("x1AnalogaDisposizione62=")), 1);
}

TEST_F(ContractInfo, FailedSaveReportsThePathAndLeavesTheOldFileWhole)
{
    SurveyState s = load();
    // Puts a good file in place first; the value changed afterwards would show up in the text if
    // the failing save wrote anything.
    SaveContractInfo(s, folder.folder());
    const QString before = file();
    s.setInteger(QStringLiteral("zCoCoCo1"), 9);

    const QString expected = QStringLiteral("Impossibile salvare il file ") +
                             folder.path(QStringLiteral("SI2.ini")) + QStringLiteral(": accesso negato");
    // The save runs while the folder cannot be written. The result is true only if it throws an
    // error whose text names the full path; a save that goes through gives false.
    const bool refused = testsupport::runWithUnwritableFolder(folder.folder().dir(), [&] {
        try {
            SaveContractInfo(s, folder.folder());
        } catch (const base::Error& e) {
            return e.userText() == expected;
        }
        return false;
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(file(), before);
}
