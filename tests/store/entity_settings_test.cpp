/*
 * Exercises the life of Ente.ini in a temporary program folder: loading it into a SurveyState,
 * storing the first run's values and saving the full set of sections. Loading reports whether the
 * INTERNALVERSION marker was missing and leaves writing to the two save calls, so the fixture's
 * load() joins both steps as a first run needs. The tests compare the bytes on disk with the state
 * in memory. A refused save must leave the old file untouched, and a refused read the old state as
 * well.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "base/error.h"
#include "store/entity_settings.h"
#include "store/ini_file.h"
#include "store/password.h"
#include "support/temp_program_folder.h"
#include "support/unwritable_folder.h"

using namespace store;

namespace {

const QDate TODAY(2017, 3, 1);

InstallationSettings installation()
{
    InstallationSettings s;
    s.initialPassword = QStringLiteral("Iniziale2016");
    return s;
}

// Trimming also drops the carriage return left by splitting at the newline, so the comparisons
// hold for CRLF and LF files alike.
QStringList nonEmptyLines(const QByteArray& bytes)
{
    QStringList lines;
    for (const QString& l : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        if (!l.trimmed().isEmpty())
            lines << l.trimmed();
    }
    return lines;
}

class EntitySettings : public ::testing::Test
{
protected:
    /// Loads as the program does when it holds the folder for writing: the first run's
    /// values are stored.
    SurveyState load()
    {
        SurveyState s;
        // A true result means that the first-run values exist only in the state; without the save,
        // the next load would count as a first run again and make a new password hash.
        if (LoadEntitySettings(s, folder.folder(), installation(), TODAY))
            SaveFirstRunEntitySettings(s, folder.folder());
        return s;
    }
    QByteArray file() const { return folder.readFile(QStringLiteral("Ente.ini")); }

    testsupport::TempProgramFolder folder;
};

} // namespace

TEST_F(EntitySettings, FirstRunWritesTheMarkerAndTheFourLoginKeysOnly)
{
    const SurveyState s = load();

    const QStringList lines = nonEmptyLines(file());
    // Fatal, because the checks below index up to lines[6]. The seven lines are two section
    // headers and five keys.
    ASSERT_EQ(lines.size(), 7) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("[REGISTRAZIONE]"));
    EXPECT_EQ(lines[1], QStringLiteral("INTERNALVERSION=2004567"));
    EXPECT_EQ(lines[2], QStringLiteral("[LOGIN]"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("PASSWORD=$argon2id$")));
    EXPECT_EQ(lines[4], QStringLiteral("LAST_PASSWORD_CHANGE=01/03/2017"));
    EXPECT_EQ(lines[5], QStringLiteral("LAST_LOGIN=01/03/2017"));
    EXPECT_EQ(lines[6], QStringLiteral("CONSERVA_PASSWORD=1"));

    // The hash carries a fresh salt, so it can't be compared with a fixed string and is checked
    // through verify.
    EXPECT_TRUE(password::verify(QStringLiteral("Iniziale2016"), s.text(QStringLiteral("PASSWORD"))));
    EXPECT_FALSE(file().contains("Iniziale2016"));
    EXPECT_EQ(s.text(QStringLiteral("CONSERVA_PASSWORD")), QStringLiteral("1"));
    EXPECT_EQ(s.date(QStringLiteral("LAST_PASSWORD_CHANGE")), TODAY);
}

TEST_F(EntitySettings, SecondLoadKeepsTheStoredPassword)
{
    const QString first = load().text(QStringLiteral("PASSWORD"));
    // Hashing the same password again would give another salt and so another text; equal texts
    // show that the second load took the stored hash.
    EXPECT_EQ(load().text(QStringLiteral("PASSWORD")), first);
}

TEST_F(EntitySettings, SaveWritesEverySectionInOrderAndKeepsForeignEntries)
{
    // The marker is present, so load() saves nothing, and the comment, the foreign section and the
    // foreign key first meet a write in SaveEntitySettings.
    folder.writeFile(QStringLiteral("Ente.ini"), "; note dell'ufficio\n"
                                                 "[REGISTRAZIONE]\nINTERNALVERSION=2004567\n"
                                                 "[ALTRO]\nCHIAVE=valore estraneo\n"
                                                 "[ENTEINI]\nENTE=COMUNE DI PROVA\nMIA_CHIAVE=resta\n");
    SurveyState s = load();
    EXPECT_EQ(s.text(QStringLiteral("ENTE")), QStringLiteral("COMUNE DI PROVA"));
    s.setText(QStringLiteral("ENTE"), QStringLiteral("COMUNE DI CITTÀ"));
    SaveEntitySettings(s, folder.folder(), TODAY);

    const QString text = QString::fromUtf8(file());
    EXPECT_TRUE(text.contains(QStringLiteral("; note dell'ufficio")));
    EXPECT_TRUE(text.contains(QStringLiteral("[ALTRO]\nCHIAVE=valore estraneo")));
    EXPECT_TRUE(text.contains(QStringLiteral("MIA_CHIAVE=resta")));
    EXPECT_TRUE(text.contains(QStringLiteral("ENTE=COMUNE DI CITTÀ")));
    const qsizetype login = text.indexOf(QStringLiteral("[LOGIN]"));
    const qsizetype importSettings = text.indexOf(QStringLiteral("[IMPORT SETTINGS]"));
    const qsizetype carry = text.indexOf(QStringLiteral("[AUTOMATIC CARRY]"));
    const qsizetype spot = text.indexOf(QStringLiteral("[SPOT]"));
    // indexOf gives -1 for a missing header. With login above 0 and each later position greater
    // than the one before, the chain also proves that all four were found.
    EXPECT_TRUE(login > 0 && login < importSettings && importSettings < carry && carry < spot);
    // An unset date is written as 30/12/1899, the day that IsDateMissing counts as no date.
    EXPECT_TRUE(text.contains(QStringLiteral("DATE=30/12/1899")));
    EXPECT_TRUE(text.contains(QStringLiteral("FILENAME=A:\\t_cann01.txt")));
    // Within ENTEINI the program's keys follow in their order.
    EXPECT_LT(text.indexOf(QStringLiteral("MOD_TABELLE_1102=N")), text.indexOf(QStringLiteral("PIVA=")));
    EXPECT_LT(text.indexOf(QStringLiteral("COGN1=")), text.indexOf(QStringLiteral("NOME1=")));
    EXPECT_LT(text.indexOf(QStringLiteral("E_MAIL1=")), text.indexOf(QStringLiteral("COGN2=")));
    EXPECT_LT(text.indexOf(QStringLiteral("RESPEMAIL=")), text.indexOf(QStringLiteral("RESPNOME2=")));
    EXPECT_LT(text.indexOf(QStringLiteral("SUGG=")), text.indexOf(QStringLiteral("TABCOMP=")));
    // A new return's TABCOMP is written at its full length, the positions it lacks as "N".
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("TABCOMP=S{18}N{4}\r?\n")))) << text.toStdString();
}

TEST_F(EntitySettings, DefaultsOfAbsentAndUnreadableValues)
{
    folder.writeFile(QStringLiteral("Ente.ini"), "[REGISTRAZIONE]\nINTERNALVERSION=2004567\n"
                                                 "[LOGIN]\nLAST_PASSWORD_CHANGE=ieri\n"
                                                 "[ENTEINI]\nRB0=sì\nzDOMANDA6=12\nzDOMANDA7= 3 \n"
                                                 "[IMPORT SETTINGS]\nFILLZERO=0\nNOTZERO=5\nOVERWRITE=x\n"
                                                 "[SPOT]\nDATE=31/02/2017\n");
    const SurveyState s = load();
    // Eighteen characters are the default in memory; the save test above expects the same value
    // filled up to 22 in the file.
    EXPECT_EQ(s.text(QStringLiteral("TABCOMP")), QStringLiteral("SSSSSSSSSSSSSSSSSS"));
    EXPECT_EQ(s.text(QStringLiteral("TIPOENTE")), QString());
    EXPECT_EQ(s.text(QStringLiteral("TIPOENTE_UNIONE_COMUNI")), QStringLiteral("0"));
    // Text that is no number gives -1, while blanks around a number are ignored, so " 3 " reads as
    // 3.
    EXPECT_EQ(s.integer(QStringLiteral("RB0")), -1);
    EXPECT_EQ(s.integer(QStringLiteral("zDOMANDA6")), 12);
    EXPECT_EQ(s.integer(QStringLiteral("zDOMANDA7")), 3);
    // A flag is set by a nonzero number: 0 is false, 5 is true, and x, being no number, is false.
    EXPECT_FALSE(s.flag(QStringLiteral("FILLZERO")));
    EXPECT_TRUE(s.flag(QStringLiteral("NOTZERO")));
    EXPECT_FALSE(s.flag(QStringLiteral("OVERWRITE")));
    // 31 February doesn't exist, so this date stays invalid. The two login dates instead fall back
    // to today, one being unreadable (ieri) and the other absent.
    EXPECT_FALSE(s.date(QStringLiteral("DATE")).isValid());
    EXPECT_EQ(s.date(QStringLiteral("LAST_PASSWORD_CHANGE")), TODAY);
    EXPECT_EQ(s.date(QStringLiteral("LAST_LOGIN")), TODAY);
    EXPECT_EQ(s.text(QStringLiteral("PASSWORD")), QString()); // no first run: nothing set
}

TEST_F(EntitySettings, FileFromAnOlderInstallationKeepsItsAccents)
{
    // Byte C0 is À in Windows-1252 but can't occur in valid UTF-8, so the right name shows that
    // the loader tells the two encodings apart.
    folder.writeFile(QStringLiteral("Ente.ini"),
                     "[REGISTRAZIONE]\r\nINTERNALVERSION=2004567\r\n[ENTEINI]\r\nENTE=COMUNIT\xc0 MONTANA\r\n");
    EXPECT_EQ(load().text(QStringLiteral("ENTE")), QStringLiteral("COMUNITÀ MONTANA"));
}

TEST_F(EntitySettings, SavingTwiceOnTheSameDayChangesNothing)
{
    SurveyState s = load();
    s.setDate(QStringLiteral("DATE"), TODAY);
    SaveEntitySettings(s, folder.folder(), TODAY);
    const QByteArray first = file();
    // Saving a freshly loaded state, not s, makes the equality cover reading as well as writing:
    // TABCOMP, for one, now comes in at its full 22 characters.
    SaveEntitySettings(load(), folder.folder(), TODAY);
    EXPECT_EQ(file(), first);
    EXPECT_TRUE(first.contains("LAST_LOGIN=01/03/2017"));
    EXPECT_TRUE(first.contains("DATE=01/03/2017"));
}

TEST_F(EntitySettings, FailedSaveLeavesTheOldFileWhole)
{
    SurveyState s = load();
    SaveEntitySettings(s, folder.folder(), TODAY);
    const QByteArray before = file();
    s.setText(QStringLiteral("ENTE"), QStringLiteral("NUOVO NOME"));

    // Readable by the user the attempt runs as, so that only the write can fail.
    QFile::setPermissions(folder.path(QStringLiteral("Ente.ini")), QFile::ReadOwner | QFile::WriteOwner |
                                                                        QFile::ReadGroup | QFile::ReadOther);
    const QString expected = QStringLiteral("Impossibile salvare il file ") +
                             folder.path(QStringLiteral("Ente.ini")) + QStringLiteral(": accesso negato");
    // True comes back only if the save threw with exactly the expected text; a save that succeeds,
    // or fails with another message, gives false.
    const bool refused = testsupport::runWithUnwritableFolder(folder.folder().dir(), [&] {
        try {
            SaveEntitySettings(s, folder.folder(), TODAY);
        } catch (const base::Error& e) {
            return e.userText() == expected;
        }
        return false;
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(file(), before);
}

TEST_F(EntitySettings, ReadingNeverWritesAndLeavesTheFirstRunToWhoeverWrites)
{
    SurveyState s;
    // A missing file counts as a first run. The hash is ready in the state, yet nothing is on disk
    // until SaveFirstRunEntitySettings is called.
    EXPECT_TRUE(LoadEntitySettings(s, folder.folder(), installation(), TODAY));
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("Ente.ini"))));
    EXPECT_TRUE(password::verify(QStringLiteral("Iniziale2016"), s.text(QStringLiteral("PASSWORD"))));

    // A file without the marker is not rewritten by a read either.
    folder.writeFile(QStringLiteral("Ente.ini"), "[ENTEINI]\nENTE=COMUNE DI PROVA\n");
    SurveyState again;
    EXPECT_TRUE(LoadEntitySettings(again, folder.folder(), installation(), TODAY));
    EXPECT_EQ(file(), QByteArray("[ENTEINI]\nENTE=COMUNE DI PROVA\n"));
    EXPECT_EQ(again.text(QStringLiteral("ENTE")), QStringLiteral("COMUNE DI PROVA"));

    SaveFirstRunEntitySettings(again, folder.folder());
    const QString text = QString::fromUtf8(file());
    EXPECT_TRUE(text.contains(QStringLiteral("ENTE=COMUNE DI PROVA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("INTERNALVERSION=2004567")));
    EXPECT_TRUE(text.contains(QStringLiteral("PASSWORD=") + again.text(QStringLiteral("PASSWORD"))));
    SurveyState third;
    // Now the marker is in the file, so this load is no first run and the password is the stored
    // hash, not a new one.
    EXPECT_FALSE(LoadEntitySettings(third, folder.folder(), installation(), TODAY));
    EXPECT_EQ(third.text(QStringLiteral("PASSWORD")), again.text(QStringLiteral("PASSWORD")));
}

TEST_F(EntitySettings, AFileThatCannotBeReadWholeIsNeverTakenForAnEmptyOne)
{
    const QByteArray good = "[REGISTRAZIONE]\r\nINTERNALVERSION=2004567\r\n[ENTEINI]\r\nENTE=COMUNITÀ MONTANA\r\n";
    // Encodes the sample by hand with its byte order mark: À, U+00C0, becomes C0 00 in
    // little-endian order and 00 C0 in big-endian.
    const auto utf16 = [&good](bool littleEndian) {
        const QString text = QString::fromUtf8(good);
        QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (const QChar c : text) {
            const char low = char(c.unicode() & 0xFF);
            const char high = char(c.unicode() >> 8);
            bytes.append(littleEndian ? low : high).append(littleEndian ? high : low);
        }
        return bytes;
    };
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* failure; // what the message says; nullptr: the file reads
    };
    const Case cases[] = {
        {"UTF-16 as Notepad saves it", utf16(true), nullptr},
        {"UTF-16 big-endian", utf16(false), nullptr},
        {"a zero byte on line 3", QByteArray("[REGISTRAZIONE]\nINTERNALVERSION=2004567\n[ENT\0EINI]\nENTE=X\n", 58),
         "la riga 3 contiene un carattere nullo"},
        {"a zero byte after CR line ends", QByteArray("[LOGIN]\rPASSWORD=x\r\0", 20),
         "la riga 3 contiene un carattere nullo"},
        {"UTF-16 without its mark", utf16(true).mid(2), "la riga 1 contiene un carattere nullo"},
        {"UTF-16 cut in the middle of a character", utf16(true).left(7), "il testo UTF-16 non è valido"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.writeFile(QStringLiteral("Ente.ini"), c.bytes);
        SurveyState s;
        // A known earlier value tells a load that left the state alone from one that cleared it.
        s.setText(QStringLiteral("ENTE"), QStringLiteral("prima"));
        QString message;
        try {
            LoadEntitySettings(s, folder.folder(), installation(), TODAY);
        } catch (const base::Error& e) {
            message = e.userText();
        }
        EXPECT_EQ(file(), c.bytes);
        if (!c.failure) {
            EXPECT_EQ(message, QString());
            EXPECT_EQ(s.text(QStringLiteral("ENTE")), QStringLiteral("COMUNITÀ MONTANA"));
            continue;
        }
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.failure))) << message.toStdString();
        EXPECT_TRUE(message.contains(folder.path(QStringLiteral("Ente.ini")))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("history Ente.ini restore"))) << message.toStdString();
        EXPECT_EQ(s.text(QStringLiteral("ENTE")), QStringLiteral("prima")) << "the state stays as it was";
    }
}
