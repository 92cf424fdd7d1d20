#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "base/error.h"
#include "base/zip_archive.h"

using namespace base;

TEST(ZipArchive, WritesBareNamesAndReadsThemBack)
{
    QTemporaryDir tmp;
    const QString source = tmp.filePath(QStringLiteral("Tab1.vts"));
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(5000, 'a'));
    f.close();

    ZipWriter zip(tmp.filePath(QStringLiteral("a.zip")), 9);
    zip.addFile(QStringLiteral("Tab1.vts"), source);
    zip.addData(QStringLiteral("Ente.ini"), "[ENTEINI]\nENTE=CITTÀ\n");
    EXPECT_EQ(zip.commit(), 2);

    const QList<ZipEntryData> entries = readZip(tmp.filePath(QStringLiteral("a.zip")));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].name, QStringLiteral("Tab1.vts"));
    EXPECT_EQ(entries[0].data, QByteArray(5000, 'a'));
    EXPECT_EQ(entries[1].name, QStringLiteral("Ente.ini"));
    EXPECT_EQ(entries[1].data, QByteArray("[ENTEINI]\nENTE=CITTÀ\n"));
}

TEST(ZipArchive, ASecondWriteReplacesTheArchiveAndFailuresKeepTheOldOne)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("a.zip"));
    ZipWriter first(path, 1);
    first.addData(QStringLiteral("uno.txt"), "1");
    first.commit();
    ZipWriter second(path, 1);
    second.addData(QStringLiteral("due.txt"), "2");
    second.commit();
    ASSERT_EQ(readZip(path).size(), 1);
    EXPECT_EQ(readZip(path)[0].name, QStringLiteral("due.txt"));

    ZipWriter failing(path, 1);
    EXPECT_THROW(failing.addFile(QStringLiteral("x"), tmp.filePath(QStringLiteral("manca.txt"))), Error);
    EXPECT_EQ(readZip(path)[0].name, QStringLiteral("due.txt"));
}

TEST(ZipArchive, DamagedArchiveIsRefused)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("a.zip"));
    ZipWriter zip(path, 9);
    zip.addData(QStringLiteral("dati.txt"), QByteArray(10000, 'z'));
    zip.commit();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray bytes = f.readAll();
    f.resize(bytes.size() / 2);
    f.close();
    EXPECT_THROW(readZip(path), Error);
    EXPECT_THROW(readZip(tmp.filePath(QStringLiteral("nessuno.zip"))), Error);
}
