/*
 * Checks that one holder at a time can lock a program folder and that the refusal names the
 * folder, process and computer. The lock is a file in the folder: it goes away with its holder,
 * but stays behind when the holding process is killed, and then a new attempt must take it over.
 * Most tests go through refusal(), which turns an attempt into its message.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

#include "base/error.h"
#include "base/folder_lock.h"
#include "support/folder_lock_holder.h"
#include "support/temp_program_folder.h"

namespace {

/// The message of a lock attempt that is refused; empty when the lock was taken.
QString refusal(const base::ProgramFolder& folder)
{
    try {
        // The lock lives only to the end of the try block, so a successful attempt leaves the
        // folder free again.
        const base::FolderLock lock(folder);
    } catch (const base::Error& e) {
        return e.userText();
    }
    return QString();
}

} // namespace

TEST(FolderLock, ASecondProgramOnTheFolderIsRefusedWithWhoHoldsIt)
{
    const testsupport::TempProgramFolder tmp;
    const testsupport::FolderLockHolder other(tmp.folder().dir());

    const QString text = refusal(tmp.folder());

    EXPECT_TRUE(text.startsWith(QStringLiteral("La cartella ") + QDir::toNativeSeparators(tmp.folder().dir()) +
                                QStringLiteral(" è già in uso da un'altra copia del programma")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("processo ") + QString::number(other.pid()))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("computer ") + QSysInfo::machineHostName())) << text.toStdString();
}

TEST(FolderLock, IsReleasedWithItsHolder)
{
    const testsupport::TempProgramFolder tmp;
    {
        const testsupport::FolderLockHolder other(tmp.folder().dir());
        EXPECT_FALSE(refusal(tmp.folder()).isEmpty());
    }
    // This successful attempt also released its own lock, or the next one would be refused.
    EXPECT_EQ(refusal(tmp.folder()), QString());
    {
        const base::FolderLock mine(tmp.folder());
        EXPECT_TRUE(QFileInfo::exists(mine.filePath()));
        EXPECT_FALSE(refusal(tmp.folder()).isEmpty()) << "one process, two attempts: the second is refused";
    }
    EXPECT_FALSE(QFileInfo::exists(tmp.path(QString::fromLatin1(base::FolderLock::FILE_NAME))));
}

TEST(FolderLock, ALockLeftByAProcessThatDiedIsTakenOver)
{
    const testsupport::TempProgramFolder tmp;
    testsupport::FolderLockHolder crashed(tmp.folder().dir());
    crashed.kill();
    // The file must have survived the kill; otherwise the attempt below would be a plain first
    // lock and prove nothing about taking over.
    ASSERT_TRUE(QFileInfo::exists(tmp.path(QString::fromLatin1(base::FolderLock::FILE_NAME))));

    EXPECT_EQ(refusal(tmp.folder()), QString());
}

TEST(FolderLock, ItsFileIsNeverPartOfTheArchiveBackup)
{
    // The masks of the archive backup.
    for (const char* mask : {"*.vts", "*.ini", "*.dat", "*.idx", "*.blb"}) {
        // The converted pattern is anchored, so a mask has to match the whole file name, as it
        // does when files are listed.
        const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(QString::fromLatin1(mask)),
                                         QRegularExpression::CaseInsensitiveOption);
        EXPECT_FALSE(pattern.match(QString::fromLatin1(base::FolderLock::FILE_NAME)).hasMatch()) << mask;
    }
}

TEST(FolderLock, CreatesAFolderThatDoesNotExistYet)
{
    const testsupport::TempProgramFolder tmp;
    // Neither "nuova" nor "ente" exists yet, so taking the lock has to create both levels.
    const base::ProgramFolder fresh(tmp.path(QStringLiteral("nuova/ente")));

    const base::FolderLock lock(fresh);

    EXPECT_TRUE(QFileInfo(fresh.dir()).isDir());
}
