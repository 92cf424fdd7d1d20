/*
 * Checks that a file is replaced as a whole or not at all. SafeFile gathers bytes in a temporary
 * file and puts it in place of the target on commit; writeFileAtomically does the same in one
 * call. Faults injected at numbered steps force failures, after which the tests look at the
 * target's content and at leftover temporary files. The exception is a failure to sync the folder,
 * which comes when the new file is already in place.
 */
#include "base/safe_file.h"

#include <cerrno>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/error.h"

namespace {

using base::FileStep;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // The marker tells a file that cannot be opened from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList leftovers(const QString& dir)
{
    // QDir leaves out names that begin with a dot unless hidden files are asked for, and a
    // temporary file could have such a name.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp"));
}

TEST(SafeFileTest, WritesTheWholeFileAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Ente.ini"));
    base::writeFileAtomically(path, "old");
    base::writeFileAtomically(path, "new content");
    EXPECT_EQ(readAll(path), "new content");
    EXPECT_TRUE(leftovers(dir.path()).isEmpty());
}

TEST(SafeFileTest, LargeFilesWrittenInPiecesArriveWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    QByteArray expected;
    base::SafeFile file(path);
    for (int i = 0; i < 5000; ++i) {
        // Each line is 102 bytes long, so line ends do not fall together with the 64 KiB
        // boundaries.
        const QByteArray line = QByteArray::number(i).leftJustified(100, ' ') + "\r\n";
        file.write(line);
        expected += line;
        // Now and then a piece as large as the buffer or larger, in between the lines
        // gathered: the order of the bytes must hold across the flushes.
        if (i % 1000 == 999) {
            // At i = 999 this is 66535 times 'a', at i = 4999 it is 70535 times 'e'. A block in
            // the wrong place would show in the comparison.
            const QByteArray block(64 * 1024 + i, static_cast<char>('a' + i / 1000));
            file.write(block);
            expected += block;
        }
    }
    file.commit();
    EXPECT_EQ(readAll(path), expected);
}

// Every failure point of a small and of a large write leaves the old file whole, removes
// the temporary file and says why in Italian.
TEST(SafeFileTest, EveryFailurePointKeepsTheOldFile)
{
    for (const qsizetype size : {qsizetype(10), qsizetype(300 * 1024)}) {
        const QByteArray next(size, 'n');
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tab1.vts"));
        base::writeFileAtomically(path, "old table");

        // A faultless run counts how often each step happens for this size. Those counts, and not
        // a fixed list, give the points to fail at.
        base::FileFaults::clear();
        base::writeFileAtomically(path, next);
        std::vector<std::pair<FileStep, int>> points;
        for (FileStep step : {FileStep::Open, FileStep::Write, FileStep::Flush, FileStep::Sync, FileStep::Rename})
            for (int n = 1; n <= base::FileFaults::count(step); ++n)
                points.emplace_back(step, n);
        // With fewer than five points some step was not counted at all, and the loop below would
        // pass without trying it.
        ASSERT_GE(points.size(), 5U);
        // The counting run left the new content in the file, so the old one is put back.
        base::writeFileAtomically(path, "old table");

        for (const auto& [step, nth] : points) {
            SCOPED_TRACE(testing::Message() << "size " << size << " step " << int(step) << " #" << nth);
            // The fault lasts for one round. As no error number is given, it reads as a full disk,
            // which the expected message relies on.
            const base::ScopedFileFault fault(step, nth);
            try {
                base::writeFileAtomically(path, next);
                ADD_FAILURE() << "the write did not fail";
            } catch (const base::Error& e) {
                EXPECT_EQ(e.userText(), QStringLiteral("Impossibile salvare il file ") +
                                            QDir::toNativeSeparators(path) + QStringLiteral(": il disco è pieno"));
            }
            // This also sets up the next round, which starts from the old table without writing it
            // again.
            EXPECT_EQ(readAll(path), "old table");
            EXPECT_TRUE(leftovers(dir.path()).isEmpty()) << leftovers(dir.path()).join(u' ').toStdString();
        }
    }
}

TEST(SafeFileTest, AFailedFolderSyncIsReportedAfterTheNewFileIsWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SI2.ini"));
    base::writeFileAtomically(path, "old");
    const base::ScopedFileFault fault(FileStep::SyncFolder, 1, EIO);
    // The error comes after the rename. A caller that catches it must not conclude that the old
    // content is still there.
    EXPECT_THROW(base::writeFileAtomically(path, "new"), base::Error);
    EXPECT_EQ(readAll(path), "new");
}

TEST(SafeFileTest, AnUncommittedFileLeavesTheTargetAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    base::writeFileAtomically(path, "old");
    {
        // The block ends without a commit, so destroying the object has to discard the
        // half-written file.
        base::SafeFile file(path);
        file.write("half");
    }
    EXPECT_EQ(readAll(path), "old");
    EXPECT_TRUE(leftovers(dir.path()).isEmpty());
}

TEST(SafeFileTest, PrivateFilesAreTheOwnersAloneAndSharedOnesFollowTheUmask)
{
    QTemporaryDir dir;
    // The umask belongs to the whole process. Fixing it makes the shared mode predictable, 0666
    // without 022 being 0644, and the old mask is restored before the checks can end the test.
    const mode_t old = ::umask(022);
    const QString secret = dir.filePath(QStringLiteral("Ente.ini"));
    const QString shared = dir.filePath(QStringLiteral("Tab1.vts"));
    base::writeFileAtomically(secret, "x", base::FileAccess::Private);
    base::writeFileAtomically(shared, "x");
    ::umask(old);
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(secret).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600U);
    ASSERT_EQ(::stat(QFile::encodeName(shared).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644U);
}

TEST(SafeFileTest, SystemErrorsReadInItalian)
{
    EXPECT_EQ(base::systemErrorText(ENOSPC), QStringLiteral("il disco è pieno"));
    EXPECT_EQ(base::systemErrorText(EACCES), QStringLiteral("accesso negato"));
    EXPECT_EQ(base::systemErrorText(EBUSY), QStringLiteral("il file è in uso"));
    // A number without a text of its own is shown as it is, so the message still says something.
    EXPECT_EQ(base::systemErrorText(12345), QStringLiteral("errore di sistema 12345"));
}

TEST(SafeFileTest, AMissingFolderFailsCleanly)
{
    QTemporaryDir dir;
    // Missing parent folders are not created by the write; a caller has to make them first.
    EXPECT_THROW(base::writeFileAtomically(dir.filePath(QStringLiteral("no/such/file")), "x"), base::Error);
}

} // namespace
