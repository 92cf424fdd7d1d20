/*
 * Checks what goes into the transmission archive: which files are chosen and in what order, how
 * they are stored, and that the copy of Ente.ini lacks the login password. withoutPassword is
 * tested on raw bytes first, then through writeTransmissionArchive, which receives the list built
 * by transmissionArchiveFiles. The results are read back from the finished zip, so selection,
 * filtering and compression are seen together.
 */
#include <gtest/gtest.h>

#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "base/cp1252.h"
#include "base/zip_archive.h"
#include "store/data_files.h"
#include "store/ini_file.h"
#include "support/temp_program_folder.h"
#include "transmit/archive.h"

using namespace transmit;

namespace {

/// Every entry of a settings file's bytes, as "SECTION/KEY=value" (section and key in
/// capitals), read by the program's own reader.
QStringList entriesOf(const QByteArray& bytes)
{
    QStringList entries;
    const QString text = QString::fromUtf8(bytes);
    QString section;
    // CR LF stands first in the pattern so that the pair counts as one line end, and a lone CR
    // also ends a line.
    for (QString line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toUpper();
        } else if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq > 0) {
            // Only the first equals sign separates key and value, so a value may contain others. A
            // line that begins with one has no key and is passed over.
            entries << section + QLatin1Char('/') + line.left(eq).trimmed().toUpper() + QLatin1Char('=') +
                           line.mid(eq + 1).trimmed();
        }
    }
    // Sorting makes the comparison independent of the order of entries, while repeated entries
    // still count.
    entries.sort();
    return entries;
}

} // namespace

// Each case writes the same kind of settings in another form of line ends, encoding, spacing or
// capitals. The password must go in all of them and the remaining entries must survive.
TEST(TransmissionArchive, EnteIniCopyLeavesOutOnlyTheLoginPasswordHoweverTheFileIsWritten)
{
    const QByteArray bom = "\xEF\xBB\xBF";
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const QByteArray lf = "[REGISTRAZIONE]\nINTERNALVERSION=2004567\n[LOGIN]\nPASSWORD=$argon2id$segreto\n"
                          "LAST_LOGIN=01/03/2017\nCONSERVA_PASSWORD=1\n[ENTEINI]\nENTE=COMUNE DI PROVA\n"
                          "[ALTRO]\nPASSWORD=resta\n";
    // The login section comes first here so that a byte-order mark touches its opening bracket,
    // where it could keep the section name from being recognised.
    const QByteArray loginFirst = "[LOGIN]\nPASSWORD=$argon2id$segreto\nCONSERVA_PASSWORD=1\n[ENTEINI]\n"
                                  "ENTE=COMUNE DI PROVA\n[ALTRO]\nPASSWORD=resta\n";
    QByteArray crlf = lf;
    crlf.replace("\n", "\r\n");
    QByteArray cr = lf;
    cr.replace('\n', '\r');
    const Case cases[] = {
        {"LF", lf},
        {"CR LF", crlf},
        {"CR only", cr},
        {"byte-order mark before the login section", bom + loginFirst},
        {"byte-order mark, CR only", bom + QByteArray(loginFirst).replace('\n', '\r')},
        {"Windows-1252 accents", QByteArray(lf).replace("COMUNE DI PROVA", "COMUNIT\xC0 MONTANA DI FORL\xCC")},
        {"byte-order mark and Windows-1252", bom + QByteArray(loginFirst).replace("COMUNE DI PROVA", "UNIT\xC0")},
        {"blanks around the equals sign", QByteArray(crlf).replace("PASSWORD=$", "  password \t=  $")},
        {"lower-case section", QByteArray(lf).replace("[LOGIN]", "[login]")},
        {"blanks inside the brackets", QByteArray(crlf).replace("[LOGIN]", "[ Login ]")},
        {"login section given twice", lf + "[Login]\nPassword=$argon2id$secondo\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray copy = store::withoutPassword(c.bytes);
        EXPECT_FALSE(copy.contains("segreto"));
        EXPECT_FALSE(copy.contains("secondo"));
        QStringList expected;
        // The expected entries come from the input itself: the three bytes of a byte-order mark
        // are cut, the rest is decoded as UTF-8 or Windows-1252, and the login password is left
        // out. The copy is read as UTF-8, so accented values match only if it was written that
        // way.
        for (const QString& entry : entriesOf(base::decodeUtf8OrCp1252(QByteArrayView(c.bytes).startsWith(bom)
                                                                            ? QByteArrayView(c.bytes).sliced(3)
                                                                            : QByteArrayView(c.bytes))
                                                  .toUtf8())) {
            if (!entry.startsWith(QStringLiteral("LOGIN/PASSWORD=")))
                expected << entry;
        }
        EXPECT_EQ(entriesOf(copy), expected);
        // Section and key must both match in full: a PASSWORD in another section stays, and so
        // does CONSERVA_PASSWORD, which merely ends in the same word.
        EXPECT_TRUE(entriesOf(copy).contains(QStringLiteral("ALTRO/PASSWORD=resta")));
        EXPECT_TRUE(entriesOf(copy).contains(QStringLiteral("LOGIN/CONSERVA_PASSWORD=1")));
    }
}

// Stricter than the comparison of entries above: for a file saved by IniFile, the copy must equal
// the disk content byte for byte once the password line is removed.
TEST(TransmissionArchive, AnEnteIniTheProgramWroteIsCopiedAsOnDiskButThePassword)
{
    testsupport::TempProgramFolder tmp;
    store::IniFile ini(tmp.path(QStringLiteral("Ente.ini")));
    ini.setValue(QStringLiteral("REGISTRAZIONE"), QStringLiteral("INTERNALVERSION"), QStringLiteral("2004567"));
    ini.setValue(QStringLiteral("LOGIN"), QStringLiteral("PASSWORD"), QStringLiteral("$argon2id$segreto"));
    ini.setValue(QStringLiteral("LOGIN"), QStringLiteral("LAST_LOGIN"), QStringLiteral("01/03/2017"));
    ini.setValue(QStringLiteral("ENTEINI"), QStringLiteral("ENTE"), QStringLiteral("COMUNITÀ MONTANA"));
    ini.save(base::FileAccess::Private);
    const QByteArray onDisk = tmp.readFile(QStringLiteral("Ente.ini"));
    QByteArray expected = onDisk;
    expected.replace("PASSWORD=$argon2id$segreto\n", "");
    // Proves that the replacement found its line. Otherwise expected would equal the file, and a
    // copy that still held the password would pass.
    ASSERT_NE(expected, onDisk);
    EXPECT_EQ(store::withoutPassword(onDisk), expected);
}

// The account file leads, followed by the tables, the two settings files and the data files.
// tab2.vts shows that the mask ignores case, while Altro.vts, Installazione.ini and note.txt are
// left out. The empty last path adds no entry.
TEST(TransmissionArchive, FileListOrderAndMasks)
{
    testsupport::TempProgramFolder tmp;
    for (const char* name : {"Tab1.vts", "tab2.vts", "TabXX18.vts", "Altro.vts", "Ente.ini", "SI2.ini",
                             "Installazione.ini", "Pi2.dat", "Pi3.idx", "Export_H501_05032017.txt", "note.txt"})
        tmp.writeFile(QString::fromLatin1(name), "x");
    const QString account = tmp.path(QStringLiteral("Export_H501_05032017.txt"));
    const QStringList files = transmissionArchiveFiles(tmp.folder(), account, QString());
    QStringList names;
    for (const QString& f : files)
        names << QFileInfo(f).fileName();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Export_H501_05032017.txt"), QStringLiteral("Tab1.vts"),
                                  QStringLiteral("tab2.vts"), QStringLiteral("TabXX18.vts"), QStringLiteral("Ente.ini"),
                                  QStringLiteral("SI2.ini"), QStringLiteral("Pi2.dat"), QStringLiteral("Pi3.idx")}));
}

TEST(TransmissionArchive, StoresBareNamesCompressedAndTheFilteredEnteIni)
{
    testsupport::TempProgramFolder tmp;
    const QByteArray ente = "[LOGIN]\nPASSWORD=$argon2id$segreto\nCONSERVA_PASSWORD=1\n[ENTEINI]\nENTE=ROMA\n";
    tmp.writeFile(QStringLiteral("Ente.ini"), ente);
    // Twenty thousand equal bytes shrink to far less than the 1000 tested below, whereas plain
    // storage would keep all 20000.
    tmp.writeFile(QStringLiteral("Tab1.vts"), QByteArray(20000, '{'));
    const QString archive = tmp.path(QStringLiteral("invio/Export.zip"));
    QDir().mkpath(tmp.path(QStringLiteral("invio")));
    const int stored = writeTransmissionArchive(archive, transmissionArchiveFiles(tmp.folder(), {}, {}));
    EXPECT_EQ(stored, 2);
    // The password is filtered on the way into the archive, so the user's own settings must still
    // hold it afterwards.
    EXPECT_EQ(tmp.readFile(QStringLiteral("Ente.ini")), ente); // the file on disk is untouched

    const QList<base::ZipEntryData> entries = base::readZip(archive);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].name, QStringLiteral("Tab1.vts"));
    EXPECT_EQ(entries[1].name, QStringLiteral("Ente.ini"));
    EXPECT_EQ(entries[1].data, store::withoutPassword(ente));
    EXPECT_FALSE(entries[1].data.contains("segreto"));
    EXPECT_TRUE(entries[1].data.contains("CONSERVA_PASSWORD=1"));
    EXPECT_TRUE(entries[1].data.contains("ENTE=ROMA"));

    // The zip library is used directly here to learn the compression method and size. Index 0 is
    // Tab1.vts, as the check of the names above has shown.
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    ASSERT_NE(z, nullptr);
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(z, 0, 0, &st), 0);
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
    EXPECT_LT(st.comp_size, 1000u);
    // Closes the archive without writing anything back, which suits a handle opened for reading.
    zip_discard(z);
}
