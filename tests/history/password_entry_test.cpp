/*
 * Checks how the password line of Ente.ini is cut from the bytes the history keeps and put back
 * when a version is restored. withoutPassword removes the line; settingsVersionForRestore takes a
 * version and the current file and gives the version with the current password line in place of
 * its own. Both tests compare byte for byte, then read the result through store::IniFile to see
 * what the settings reader finds.
 */
#include <gtest/gtest.h>

#include "history/password_entry.h"
#include "store/ini_file.h"

namespace {

const QString ENTE = QStringLiteral("Ente.ini");
// The two values differ so that a result shows whose password it carries: OTHER_HASH stands only
// in versions to restore, HASH in current files.
const QByteArray HASH = "$argon2id$v=19$m=65536,t=2,p=1$c2FsZQ$aGFzaA";
const QByteArray OTHER_HASH = "$argon2id$v=19$m=65536,t=2,p=1$dmVjY2hp$dmVjY2hpbw";

} // namespace

TEST(PasswordEntry, TheKeptSettingsLoseThePasswordLineAndKeepEveryOtherByte)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        QByteArray kept;
    };
    // The line goes together with its own break and no other: in the CR case the CR after
    // LAST_LOGIN=x stays although nothing follows it. Repeated keys all go, a second [LOGIN] is
    // searched too, and a PASSWORD without an equals sign is left alone.
    const Case cases[] = {
        {"as the program writes it", "[REGISTRAZIONE]\nINTERNALVERSION=2004567\n[LOGIN]\nPASSWORD=" + HASH +
                                         "\nLAST_LOGIN=01/03/2017\n[ENTEINI]\nENTE=COMUNE\n",
         "[REGISTRAZIONE]\nINTERNALVERSION=2004567\n[LOGIN]\nLAST_LOGIN=01/03/2017\n[ENTEINI]\nENTE=COMUNE\n"},
        {"other letter case and blanks", "[ login ]\r\n  Password =\t" + HASH + "\r\nCONSERVA_PASSWORD=1\r\n",
         "[ login ]\r\nCONSERVA_PASSWORD=1\r\n"},
        {"CR alone, last line without a break", "[LOGIN]\rLAST_LOGIN=x\rPASSWORD=" + HASH,
         "[LOGIN]\rLAST_LOGIN=x\r"},
        {"a byte-order mark, twice the key", "\xEF\xBB\xBF[LOGIN]\nPASSWORD=a\nPASSWORD=" + HASH + "\n",
         "\xEF\xBB\xBF[LOGIN]\n"},
        {"the section twice", "[LOGIN]\nA=1\n[ENTEINI]\nB=2\n[LOGIN]\nPASSWORD=" + HASH + "\n",
         "[LOGIN]\nA=1\n[ENTEINI]\nB=2\n[LOGIN]\n"},
        {"the key elsewhere, commented or without a value",
         "[ENTEINI]\nPASSWORD=resta\n[LOGIN]\n;PASSWORD=commento\n#PASSWORD=x\nPASSWORD\nPASSWORD_OLD=y\n",
         "[ENTEINI]\nPASSWORD=resta\n[LOGIN]\n;PASSWORD=commento\n#PASSWORD=x\nPASSWORD\nPASSWORD_OLD=y\n"},
        {"Windows-1252 bytes around it", "[ENTEINI]\nCITTA=Forl\xEC\n[LOGIN]\nPASSWORD=" + HASH + "\nX=\xE8\n",
         "[ENTEINI]\nCITTA=Forl\xEC\n[LOGIN]\nX=\xE8\n"},
        {"empty", QByteArray(), QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray kept = history::withoutPassword(ENTE, c.bytes);
        EXPECT_EQ(kept, c.kept);
        // What the settings reader finds in it: no password, every other value as before.
        const store::IniFile before(QStringLiteral("Ente.ini"), c.bytes);
        const store::IniFile after(QStringLiteral("Ente.ini"), kept);
        EXPECT_FALSE(after.value(QStringLiteral("LOGIN"), QStringLiteral("PASSWORD")).has_value());
        // A key that a case lacks is absent on both sides and so compares equal.
        for (const char* key : {"LAST_LOGIN", "CONSERVA_PASSWORD", "A", "X"})
            EXPECT_EQ(after.value(QStringLiteral("LOGIN"), QString::fromLatin1(key)),
                      before.value(QStringLiteral("LOGIN"), QString::fromLatin1(key)));
    }
    // Only the entity's settings hold the password.
    const QByteArray si2 = "[LOGIN]\nPASSWORD=" + HASH + "\n";
    EXPECT_EQ(history::withoutPassword(QStringLiteral("SI2.ini"), si2), si2);
    EXPECT_EQ(history::withoutPassword(QStringLiteral("Tab1.vts"), si2), si2);
    // The name is matched without regard to letter case, so ENTE.INI loses its line too.
    EXPECT_EQ(history::withoutPassword(QStringLiteral("ENTE.INI"), si2), QByteArray("[LOGIN]\n"));
}

TEST(PasswordEntry, ARestoredVersionOfTheSettingsKeepsThePasswordInUse)
{
    struct Case
    {
        const char* what;
        QByteArray version;
        QByteArray current;
        QByteArray restored;
    };
    // The rest of an older version. In the first case its LAST_LOGIN of 02/01/2017 must survive
    // against the current 05/03/2017, as only the password line comes from there.
    const QByteArray tail = "LAST_PASSWORD_CHANGE=01/01/2017\nLAST_LOGIN=02/01/2017\n[ENTEINI]\nENTE=VECCHIO\n";
    // The line keeps its spelling, as in "password = ", and goes after the key that precedes it in
    // the current file, or right under the section header if the version lacks that key. A missing
    // section is appended with the header as the current file spells it. Added breaks follow the
    // version's own, so ENTE=X gets LF although the current file has CR LF; a version without any
    // takes the current file's.
    const Case cases[] = {
        {"first in its section", "[LOGIN]\n" + tail, "[LOGIN]\nPASSWORD=" + HASH + "\nLAST_LOGIN=05/03/2017\n",
         "[LOGIN]\nPASSWORD=" + HASH + "\n" + tail},
        {"after the same key as now", "[LOGIN]\r\nLAST_PASSWORD_CHANGE=01/01/2017\r\nLAST_LOGIN=x\r\n",
         "[LOGIN]\r\nLAST_PASSWORD_CHANGE=09/09/2017\r\npassword = " + HASH + "\r\n",
         "[LOGIN]\r\nLAST_PASSWORD_CHANGE=01/01/2017\r\npassword = " + HASH + "\r\nLAST_LOGIN=x\r\n"},
        {"the key before it missing in the version", "[LOGIN]\nLAST_LOGIN=x\n",
         "[LOGIN]\nCONSERVA_PASSWORD=1\nPASSWORD=" + HASH + "\n", "[LOGIN]\nPASSWORD=" + HASH + "\nLAST_LOGIN=x\n"},
        {"an older password in the version", "[LOGIN]\nPASSWORD=" + OTHER_HASH + "\n" + tail,
         "[LOGIN]\nPASSWORD=" + HASH + "\n", "[LOGIN]\nPASSWORD=" + HASH + "\n" + tail},
        {"no section in the version", "[ENTEINI]\nENTE=X", "[LOGIN]\r\nPASSWORD=" + HASH + "\r\n",
         "[ENTEINI]\nENTE=X\n[LOGIN]\nPASSWORD=" + HASH + "\n"},
        {"no section nor line break in the version", "[ENTEINI]",
         "\xEF\xBB\xBF[Login]\r\nPASSWORD=" + HASH + "\r\n", "[ENTEINI]\r\n[Login]\r\nPASSWORD=" + HASH + "\r\n"},
        {"the section on the version's last line", "[ENTEINI]\nENTE=X\n[LOGIN]", "[LOGIN]\nPASSWORD=" + HASH,
         "[ENTEINI]\nENTE=X\n[LOGIN]\nPASSWORD=" + HASH},
        {"no password now", "[LOGIN]\nPASSWORD=" + OTHER_HASH + "\n" + tail, "[LOGIN]\n" + tail, "[LOGIN]\n" + tail},
        {"no current file", "[LOGIN]\n" + tail, QByteArray(), "[LOGIN]\n" + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray restored = history::settingsVersionForRestore(ENTE, c.version, c.current);
        EXPECT_EQ(restored, c.restored);
        const store::IniFile now(QStringLiteral("Ente.ini"), c.current);
        const store::IniFile back(QStringLiteral("Ente.ini"), restored);
        // Two absent values also compare equal: with no password now, the version's older one must
        // not return.
        EXPECT_EQ(back.value(QStringLiteral("LOGIN"), QStringLiteral("PASSWORD")),
                  now.value(QStringLiteral("LOGIN"), QStringLiteral("PASSWORD")));
    }

    // A version the history keeps of the file as it is comes back byte for byte.
    for (const QByteArray& current :
         {QByteArray("[REGISTRAZIONE]\nINTERNALVERSION=2004567\n[LOGIN]\nPASSWORD=" + HASH +
                     "\nLAST_LOGIN=x\n[ENTEINI]\nA=1\n"),
          QByteArray("[ENTEINI]\r\nA=1\r\n[LOGIN]\r\nCONSERVA_PASSWORD=0\r\nPASSWORD=" + HASH +
                     "\r\nLAST_LOGIN=x\r\n")}) {
        // The place of the line must survive too: it is first in [LOGIN] in one file and after
        // CONSERVA_PASSWORD=0 in the other, and the current file tells which.
        const QByteArray kept = history::withoutPassword(ENTE, current);
        EXPECT_EQ(history::settingsVersionForRestore(ENTE, kept, current), current);
    }

    // Any other file's version is written back as it was kept.
    const QByteArray si2 = "[LOGIN]\nPASSWORD=vecchia\n";
    EXPECT_EQ(history::settingsVersionForRestore(QStringLiteral("SI2.ini"), si2, "[LOGIN]\nPASSWORD=" + HASH), si2);
}
