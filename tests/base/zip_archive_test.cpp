#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/error.h"
#include "base/safe_file.h"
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

TEST(ZipArchive, APrivateArchiveIsTheOwnersAloneAndAFailedCommitKeepsTheOldOne)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("a.zip"));
    ZipWriter first(path, 1, FileAccess::Private);
    first.addData(QStringLiteral("uno.txt"), "1");
    first.commit();
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    for (const FileStep step : {FileStep::Open, FileStep::Sync, FileStep::Rename}) {
        ZipWriter second(path, 1, FileAccess::Private);
        second.addData(QStringLiteral("due.txt"), QByteArray(100000, 'd'));
        const ScopedFileFault fault(step, 1);
        EXPECT_THROW(second.commit(), Error);
        ASSERT_EQ(readZip(path).size(), 1);
        EXPECT_EQ(readZip(path)[0].name, QStringLiteral("uno.txt"));
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("a.zip")});
    }
}

TEST(ZipArchive, AnEmptyArchiveReplacesTheOldOne)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("a.zip"));
    ZipWriter first(path, 1);
    first.addData(QStringLiteral("uno.txt"), "1");
    first.commit();
    EXPECT_EQ(ZipWriter(path, 1).commit(), 0);
    EXPECT_TRUE(readZip(path).isEmpty());
}

TEST(ZipArchive, EveryEntryIsCheckedAgainstItsSizeAndCrc)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("a.zip"));
    ZipWriter zip(path, 1);
    zip.addData(QStringLiteral("dati.txt"), QByteArray("contenuto da controllare ").repeated(100));
    zip.commit();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();

    // Patches the 32-bit field at `offset` of the local header and at `central` of the
    // central directory record.
    auto patched = [&](int local, int central, quint32 value) {
        QByteArray bytes = good;
        for (const auto& [signature, offset] : {std::pair{QByteArray("PK\x03\x04", 4), local},
                                                std::pair{QByteArray("PK\x01\x02", 4), central}}) {
            const qsizetype at = bytes.indexOf(signature);
            for (int i = 0; i < 4; ++i)
                bytes[at + offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
        }
        return bytes;
    };
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"CRC", patched(14, 16, 0xdeadbeef), "CRC"},
        {"declared smaller", patched(22, 24, 100), "danneggiato"},
        {"declared larger", patched(22, 24, 5000), "danneggiato"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        const ZipReader reader(path);
        ASSERT_EQ(reader.entries().size(), 1);
        qint64 received = 0;
        try {
            reader.extract(0, [&](const char*, qint64 size) { received += size; });
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_TRUE(e.userText().contains(QString::fromUtf8(c.reason))) << e.userText().toStdString();
            EXPECT_TRUE(e.userText().contains(QStringLiteral("\"dati.txt\"")));
        }
        EXPECT_LE(received, reader.entries()[0].size);
        EXPECT_THROW(readZip(path), Error);
    }
}
