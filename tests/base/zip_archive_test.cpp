/*
 * Writes archives with ZipWriter, reads them back and compares them with what libzip writes on its
 * own. ZipWriter collects entries and puts the archive in place on commit, so the failure tests
 * look for the old archive afterwards. Besides direct compression, a stream can come from
 * DeflateAhead, from a DeflateStream fed while a file is written, or from the DeflatedStore shared
 * by the process. Where a stream comes from must not change the archive, and one is reused only
 * for equal bytes at the same level. Entry times are blanked before archives are compared.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <zip.h>

#include "base/deflate_ahead.h"
#include "base/deflated_store.h"
#include "base/error.h"
#include "base/safe_file.h"
#include "base/zip_archive.h"
#include "base/zip_deflate.h"

using namespace base;

TEST(ZipArchive, WritesBareNamesAndReadsThemBack)
{
    QTemporaryDir tmp;
    const QString source = tmp.filePath(QStringLiteral("Tab1.vts"));
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(5000, 'a'));
    // Closing flushes the bytes to disk, where the writer finds them through the path.
    f.close();

    ZipWriter zip(tmp.filePath(QStringLiteral("a.zip")), 9);
    zip.addFile(QStringLiteral("Tab1.vts"), source);
    zip.addData(QStringLiteral("Ente.ini"), "[ENTEINI]\nENTE=CITTÀ\n");
    // The result of commit is the number of entries written. The checks below also rely on the
    // entries keeping the order in which they were added.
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
    // A missing source is reported when it is added, before any commit, so the archive on disk has
    // not been touched.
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
    // A zip file ends with its central directory and end record. Cutting it in half removes the
    // end record, so the archive cannot even be opened.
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
        // The fault is set after the entry was added, so it is the commit that fails. It ends with
        // the round, and the next writer starts without it.
        const ScopedFileFault fault(step, 1);
        EXPECT_THROW(second.commit(), Error);
        ASSERT_EQ(readZip(path).size(), 1);
        EXPECT_EQ(readZip(path)[0].name, QStringLiteral("uno.txt"));
        // The listing includes hidden files, so a temporary file left by the failed commit would
        // show up here.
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
    // libzip by itself removes an archive that is closed without entries. Here the file must exist
    // and be readable, or readZip below would throw.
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
        // Both headers get the same value, so they agree with each other and the error has to come
        // from checking the data. Searching for the first signature is enough because the archive
        // has one entry.
        for (const auto& [signature, offset] : {std::pair{QByteArray("PK\x03\x04", 4), local},
                                                std::pair{QByteArray("PK\x01\x02", 4), central}}) {
            const qsizetype at = bytes.indexOf(signature);
            // Zip fields are little-endian: 100 is written as the bytes 64 00 00 00 in
            // hexadecimal.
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
    // The offsets are those of the CRC (14 and 16) and of the uncompressed size (22 and 24) in the
    // local and central headers. The real content is 25 bytes repeated 100 times, 2500 in all, so
    // 100 is too small and 5000 too large.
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
        // Opening succeeds because the headers are well formed; the damage appears only when the
        // entry is extracted.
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
        // Even when the data is longer than declared, the receiver must not get more than the
        // declared size: at most 100 bytes in the second case.
        EXPECT_LE(received, reader.entries()[0].size);
        EXPECT_THROW(readZip(path), Error);
    }
}

namespace {

// Reads an unsigned little-endian number of up to four bytes, starting from its highest byte. The
// bytes 50 4b 03 04 give 0x04034b50. The cast to quint8 keeps bytes above 0x7f from being
// sign-extended into the higher bits.
quint32 le(const QByteArray& b, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<quint8>(b.at(at + i));
    return v;
}

/// The bytes of an archive with the modification times of its entries blanked, walking the
/// local headers and the central directory as their lengths say.
QByteArray withoutTimes(QByteArray b)
{
    qsizetype at = 0;
    // A local header has 30 fixed bytes. The walk stops at the first signature of another kind,
    // which should be the start of the central directory.
    while (at + 30 <= b.size() && le(b, at, 4) == 0x04034b50) {
        // Two bytes of time and two of date, side by side.
        b.replace(at + 10, 4, QByteArray(4, '\0'));
        // Skips the fixed part, the name, the extra field and the compressed data. This works only
        // if the compressed size stands in the local header and no data descriptor follows the
        // data.
        at += 30 + le(b, at + 26, 2) + le(b, at + 28, 2) + le(b, at + 18, 4);
    }
    while (at + 46 <= b.size() && le(b, at, 4) == 0x02014b50) {
        b.replace(at + 12, 4, QByteArray(4, '\0'));
        // A central record has 46 fixed bytes, followed by name, extra field and comment.
        at += 46 + le(b, at + 28, 2) + le(b, at + 30, 2) + le(b, at + 32, 2);
    }
    // Arriving exactly at the end record shows that the walk kept in step and that the blanked
    // bytes really were times.
    EXPECT_EQ(le(b, at, 4), 0x06054b50u) << "the end record follows the central directory";
    return b;
}

/// The archive libzip writes of the same entries when it compresses them itself.
QByteArray libzipArchive(const QString& path, const QList<std::pair<QString, QByteArray>>& entries, int level)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    // EXPECT_NE does not end the function. The empty result then makes the caller's size
    // comparison fail.
    if (!archive)
        return {};
    for (const auto& [name, data] : entries) {
        // The final 0 tells libzip not to free the buffer. It does not copy the bytes either, so
        // the entries must stay alive until zip_close.
        zip_source_t* source = zip_source_buffer(archive, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
        const zip_int64_t index =
            zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        EXPECT_GE(index, 0);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                 static_cast<zip_uint32_t>(level));
    }
    // libzip compresses and writes the file here, so the archive can be read back only after this
    // call.
    EXPECT_EQ(zip_close(archive), 0);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

/// Sets the archive written at `ours` beside the one libzip writes itself, at `theirs`,
/// for the same entries: the same bytes but for the entries' times.
void expectTheArchiveLibzipWrites(const QString& ours, const QString& theirs,
                                  const QList<std::pair<QString, QByteArray>>& entries, int level)
{
    QFile written(ours);
    // ASSERT macros need a function that returns void, and they leave only this helper: the
    // calling test goes on after a failure.
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    const QByteArray expected = libzipArchive(theirs, entries, level);
    ASSERT_EQ(bytes.size(), expected.size());
    // Comparing inside EXPECT_TRUE keeps a failure from printing both archives in full.
    EXPECT_TRUE(withoutTimes(bytes) == withoutTimes(expected));
}

} // namespace

// The writer compresses the entries side by side on its own; the archive must stay, byte
// for byte, the one libzip writes when it compresses every entry itself (the times of
// the entries apart, which are those of the moment of writing).
TEST(ZipArchive, TheArchiveIsByteForByteTheOneLibzipWrites)
{
    // The fixed seed gives the same bytes on every run, so a difference between the archives can
    // be reproduced.
    std::mt19937 random(7);
    QByteArray noise(150000, Qt::Uninitialized);
    for (char& c : noise)
        c = static_cast<char>(random() & 0xff);
    QByteArray workbook;
    for (int r = 1; workbook.size() < 400000; ++r)
        workbook += QStringLiteral("{\"r\":%1,\"c\":%2,\"f\":\"SUM(A%1:B%1)\",\"v\":%3},\n")
                        .arg(r)
                        .arg(r % 47)
                        .arg(random() % 100000)
                        .toUtf8();
    // The entries differ in how they compress: short text, long repetitive text, nothing at all,
    // random bytes that hardly shrink, and a long run followed by text. The accented name also
    // tests how names are encoded and flagged in the headers.
    const QList<std::pair<QString, QByteArray>> entries = {
        {QStringLiteral("Export_H501_05032017.txt"), "FILE VERSION\r\nENTE\r\nBEGIN\r\n"},
        {QStringLiteral("Tab1.vts"), workbook},
        {QStringLiteral("vuoto.ini"), QByteArray()},
        {QStringLiteral("Pi2.dat"), noise},
        {QStringLiteral("Tab4.vts"), QByteArray(70000, 'a') + workbook.left(90000)},
        {QStringLiteral("Città.ini"), "[ENTEINI]\nENTE=CITTÀ\n"},
    };
    // Each level gets a new folder, so neither archive replaces one from the round before.
    for (const int level : {1, 5, 9}) {
        SCOPED_TRACE(level);
        QTemporaryDir tmp;
        ZipWriter zip(tmp.filePath(QStringLiteral("a.zip")), level);
        for (const auto& [name, data] : entries)
            zip.addData(name, data);
        ASSERT_EQ(zip.commit(), entries.size());
        expectTheArchiveLibzipWrites(tmp.filePath(QStringLiteral("a.zip")), tmp.filePath(QStringLiteral("b.zip")),
                                     entries, level);

        const QList<ZipEntryData> back = readZip(tmp.filePath(QStringLiteral("a.zip")));
        ASSERT_EQ(back.size(), entries.size());
        for (qsizetype i = 0; i < back.size(); ++i) {
            EXPECT_EQ(back[i].name, entries[i].first);
            EXPECT_TRUE(back[i].data == entries[i].second);
        }
    }
}

// The entries compressed before the archive is written (the folder's files, while a check
// run goes on) or while their file is written (the transmission files) give the archive
// libzip writes itself; a file changed after it was compressed ahead is stored as it is now.
TEST(ZipArchive, EntriesCompressedAheadOrWhileWrittenGiveTheArchiveLibzipWritesAndNeverAStaleOne)
{
    std::mt19937 random(11);
    QByteArray noise(90000, Qt::Uninitialized);
    for (char& c : noise)
        c = static_cast<char>(random() & 0xff);
    QByteArray workbook;
    for (int r = 1; workbook.size() < 300000; ++r)
        workbook += QStringLiteral("{\"r\":%1,\"v\":%2},\n").arg(r).arg(random() % 1000).toUtf8();
    QList<QByteArray> records;
    // Record 52, for example, is "000002" followed by three blanks and the line end, from 52 % 50
    // and 52 % 7.
    for (int r = 0; r < 30000; ++r)
        records << QStringLiteral("%1%2\r\n").arg(r % 50, 6, 10, QLatin1Char('0')).arg(QString(r % 7, u' ')).toUtf8();
    // One very long record among the short ones makes a single append far larger than the others.
    records << QByteArray(200000, ' ') + "\r\n" << "END\r\n";

    QTemporaryDir tmp;
    const auto path = [&tmp](const char* name) { return tmp.filePath(QString::fromUtf8(name)); };
    const auto put = [](const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    put(path("Tab1.vts"), workbook);
    put(path("Pi2.dat"), noise);
    put(path("Tab4.vts"), workbook.left(100000));
    put(path("vuoto.ini"), QByteArray());

    DeflateAhead ahead({path("Tab1.vts"), path("Pi2.dat"), path("Tab4.vts"), path("vuoto.ini")}, 9);
    // Passing this check also means that the first form of Tab4.vts is already compressed when the
    // file is rewritten below.
    ASSERT_NE(ahead.find(workbook.left(100000), 9), nullptr) << "compressed ahead as it was";
    EXPECT_EQ(ahead.find(workbook.left(100000), 5), nullptr) << "another level is compressed again";
    // The 99990 bytes kept and the ten new ones make 100000 again. The size is unchanged, so only
    // the content can show that the stream is out of date.
    const QByteArray changed = workbook.left(99990) + "CAMBIATO!!";
    put(path("Tab4.vts"), changed);

    const std::unique_ptr<DeflateStream> stream = ahead.stream();
    QByteArray exported;
    for (const QByteArray& line : std::as_const(records)) {
        stream->append(line);
        exported += line;
    }
    Deflated deflated = stream->finish();
    ASSERT_TRUE(stream->data() == exported);
    // Feeding line by line must give the same stream as compressing the whole at once, or the
    // comparison with libzip would fail later.
    EXPECT_TRUE(deflated.stream == deflateEntry(exported, 9).stream);
    // Hands over the plain bytes with their stream, so that the writer can find the stream by
    // content. The stream is moved from, which is why it is checked beforehand.
    ahead.adopt(stream->data(), std::move(deflated));

    ZipWriter zip(path("a.zip"), 9);
    // The writer is given a pointer, so ahead has to outlive it; being declared earlier, it is
    // destroyed later.
    zip.setAhead(&ahead);
    zip.addData(QStringLiteral("Export_H501_05032017.txt"), exported);
    for (const char* name : {"Tab1.vts", "Pi2.dat", "Tab4.vts", "vuoto.ini"})
        zip.addFile(QString::fromUtf8(name), path(name));
    ASSERT_EQ(zip.commit(), 5);

    // The order must be that of the calls above, since the archives are compared byte by byte.
    const QList<std::pair<QString, QByteArray>> entries = {
        {QStringLiteral("Export_H501_05032017.txt"), exported}, {QStringLiteral("Tab1.vts"), workbook},
        {QStringLiteral("Pi2.dat"), noise},                     {QStringLiteral("Tab4.vts"), changed},
        {QStringLiteral("vuoto.ini"), QByteArray()},
    };
    expectTheArchiveLibzipWrites(path("a.zip"), path("b.zip"), entries, 9);
    const QList<ZipEntryData> back = readZip(path("a.zip"));
    ASSERT_EQ(back.size(), entries.size());
    EXPECT_TRUE(back[3].data == changed);
}

// A second archive in the same process takes the streams of the bytes it compressed
// before; a file changed in between, even to the same size, and another level are
// compressed afresh, and the archive stays the one libzip writes.
TEST(ZipArchive, StreamsKeptFromAnEarlierArchiveServeOnlyTheSameBytesAtTheSameLevel)
{
    QByteArray workbook;
    for (int r = 1; workbook.size() < 200000; ++r)
        workbook += QStringLiteral("{\"r\":%1,\"v\":%2},\n").arg(r).arg(r * 7919 % 1000).toUtf8();
    QByteArray other = workbook;
    // Writing through the index detaches the copy, so workbook keeps its bytes. The two then have
    // the same size and differ in one byte.
    other[100000] = 'X';
    // The store is shared by the whole process and may hold streams from earlier tests, which
    // would upset the exact count below.
    DeflatedStore::shared().clear();
    QTemporaryDir tmp;
    {
        ZipWriter first(tmp.filePath(QStringLiteral("1.zip")), 9);
        first.addData(QStringLiteral("Tab1.vts"), workbook);
        first.addData(QStringLiteral("Tab4.vts"), workbook);
        ASSERT_EQ(first.commit(), 2);
    }
    // Two entries with the same bytes count once, and the count is of plain bytes, not compressed
    // ones.
    EXPECT_EQ(DeflatedStore::shared().keptBytes(), workbook.size());
    // The copy has another address, so it can be found only by its content.
    ASSERT_TRUE(DeflatedStore::shared().find(QByteArray(workbook.constData(), workbook.size()), 9));
    EXPECT_FALSE(DeflatedStore::shared().find(other, 9));
    EXPECT_FALSE(DeflatedStore::shared().find(workbook, 5));

    // At level 9 the store has a stream for the first entry but not for the changed second one. At
    // level 5 it has neither. The archive must match libzip's in both rounds.
    for (const int level : {9, 5}) {
        SCOPED_TRACE(level);
        const QList<std::pair<QString, QByteArray>> entries = {{QStringLiteral("Tab1.vts"), workbook},
                                                               {QStringLiteral("Tab4.vts"), other}};
        ZipWriter second(tmp.filePath(QStringLiteral("2.zip")), level);
        for (const auto& [name, data] : entries)
            second.addData(name, data);
        ASSERT_EQ(second.commit(), 2);
        expectTheArchiveLibzipWrites(tmp.filePath(QStringLiteral("2.zip")), tmp.filePath(QStringLiteral("b.zip")),
                                     entries, level);
        const QList<ZipEntryData> back = readZip(tmp.filePath(QStringLiteral("2.zip")));
        ASSERT_EQ(back.size(), 2);
        EXPECT_TRUE(back[1].data == other);
    }
}

// The store keeps at most its limit of plain bytes, dropping the least lately used.
TEST(DeflatedStore, KeepsTheMostLatelyUsedWithinItsLimit)
{
    DeflatedStore store(1000);
    const QByteArray a(400, 'a'), b(400, 'b'), c(400, 'c');
    for (const QByteArray* data : {&a, &b})
        store.deflate(*data, 9);
    EXPECT_EQ(store.keptBytes(), 800);
    ASSERT_TRUE(store.find(a, 9)); // a is now the most lately used
    // Adding c would bring the store to 1200 bytes, over its limit of 1000. The lookup above made
    // b the least lately used, so b goes, and a and c remain with 800.
    const Deflated fresh = store.deflate(c, 9);
    EXPECT_TRUE(fresh.ok);
    EXPECT_TRUE(fresh.stream == deflateEntry(c, 9).stream);
    EXPECT_EQ(store.keptBytes(), 800);
    EXPECT_TRUE(store.find(a, 9));
    EXPECT_FALSE(store.find(b, 9));
    EXPECT_TRUE(store.find(c, 9));
    store.deflate(QByteArray(1001, 'x'), 9); // larger than the whole store: not kept
    EXPECT_EQ(store.keptBytes(), 800);
    store.clear();
    EXPECT_EQ(store.keptBytes(), 0);
    EXPECT_FALSE(store.find(a, 9));
}

TEST(ZipArchive, AStreamFedInAnyPiecesGivesTheStreamOfTheWhole)
{
    QByteArray whole;
    for (int i = 0; whole.size() < 500000; ++i)
        whole += QByteArray::number(i * 7919 % 10007) + (i % 3 ? " " : "\r\n");
    // The pieces range from single bytes, through 7 that fit no block size, to the whole text in
    // one call.
    for (const qsizetype piece : {qsizetype(1), qsizetype(7), qsizetype(65536), qsizetype(200000), whole.size()}) {
        SCOPED_TRACE(piece);
        DeflateStream stream(9);
        // mid() stops at the end of the text, so the last piece may be shorter. With pieces of
        // 200000, two full ones are followed by a remainder.
        for (qsizetype at = 0; at < whole.size(); at += piece)
            stream.append(whole.mid(at, piece));
        const Deflated deflated = stream.finish();
        const Deflated expected = deflateEntry(whole, 9);
        ASSERT_TRUE(deflated.ok);
        EXPECT_TRUE(deflated.stream == expected.stream);
        EXPECT_EQ(deflated.crc, expected.crc);
        EXPECT_EQ(deflated.size, whole.size());
    }
    DeflateStream empty(9);
    // Finishing without an append must still give the valid stream of an empty entry, not a
    // failure.
    const Deflated none = empty.finish();
    EXPECT_TRUE(none.ok);
    EXPECT_TRUE(none.stream == deflateEntry(QByteArray(), 9).stream);
}
