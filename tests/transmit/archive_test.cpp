#include <gtest/gtest.h>

#include <zip.h>

#include <QFile>
#include <QFileInfo>

#include "base/zip_archive.h"
#include "support/temp_program_folder.h"
#include "transmit/archive.h"

using namespace transmit;

TEST(TransmissionArchive, EnteIniCopyLeavesOutOnlyTheLoginPassword)
{
    const QByteArray ini = "[REGISTRAZIONE]\r\nINTERNALVERSION=2004567\r\n[LOGIN]\r\nPASSWORD=$argon2id$abc\r\n"
                           "LAST_LOGIN=01/03/2017\r\n[ALTRO]\r\nPASSWORD=resta\r\n[ login ]\r\n password = x\r\n";
    EXPECT_EQ(entitySettingsWithoutPassword(ini),
              QByteArray("[REGISTRAZIONE]\r\nINTERNALVERSION=2004567\r\n[LOGIN]\r\nLAST_LOGIN=01/03/2017\r\n"
                         "[ALTRO]\r\nPASSWORD=resta\r\n[ login ]\r\n"));
}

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
    tmp.writeFile(QStringLiteral("Tab1.vts"), QByteArray(20000, '{'));
    const QString archive = tmp.path(QStringLiteral("invio/Export.zip"));
    QDir().mkpath(tmp.path(QStringLiteral("invio")));
    const int stored = writeTransmissionArchive(archive, transmissionArchiveFiles(tmp.folder(), {}, {}));
    EXPECT_EQ(stored, 2);
    EXPECT_EQ(tmp.readFile(QStringLiteral("Ente.ini")), ente); // the file on disk is untouched

    const QList<base::ZipEntryData> entries = base::readZip(archive);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].name, QStringLiteral("Tab1.vts"));
    EXPECT_EQ(entries[1].name, QStringLiteral("Ente.ini"));
    EXPECT_EQ(entries[1].data, QByteArray("[LOGIN]\nCONSERVA_PASSWORD=1\n[ENTEINI]\nENTE=ROMA\n"));

    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    ASSERT_NE(z, nullptr);
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(z, 0, 0, &st), 0);
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
    EXPECT_LT(st.comp_size, 1000u);
    zip_discard(z);
}
