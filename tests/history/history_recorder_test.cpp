/*
 * Follows saves from the atomic file writer into the history kept beside the tables, and checks
 * what arrives there. An installed recorder is told of writes made with base::writeFileAtomically
 * and stores them from its own thread, so the tests call waitForPending, or let the recorder end,
 * before they look at the history or at the reports. Files put down with the folder's writeFile go
 * past the recorder and stand for what happened without it. Further tests bring in a lock, damage,
 * a killed process and a history replaced while in use.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <thread>

#include "base/safe_file.h"
#include "base/save_observer.h"
#include "history/history_recorder.h"
#include "history/history_store.h"
#include "support/temp_program_folder.h"

namespace {

// The recorders are locals of the tests and so end before the folder and the list of reports that
// their callback fills.
class Recorder : public ::testing::Test
{
protected:
    history::HistoryRecorder::Options options()
    {
        history::HistoryRecorder::Options o;
        o.user = QStringLiteral("tester");
        o.report = [this](const QString& text) { reports << text; };
        return o;
    }
    // Opens the history by itself, apart from the recorder's connection, so it returns what
    // another reader of the file would see.
    std::vector<history::Version> kept(const QString& file)
    {
        return history::HistoryStore(tmp.path(history::HistoryStore::fileName())).versions(file);
    }

    // The 3000-byte first line is the same in each version and the number alone differs, which
    // lets a test tell which save it reads.
    static QByteArray tableLine(int i)
    {
        return QByteArray(3000, 'r') + "\nvalore=" + QByteArray::number(i) + "\n";
    }

    testsupport::TempProgramFolder tmp;
    QStringList reports;
};

} // namespace

TEST_F(Recorder, KeepsTheTablesAndTheTwoSettingsFilesOfTheFolderOnly)
{
    QDir().mkpath(tmp.path(QStringLiteral("BackupTab")));
    struct Case
    {
        const char* relative;
        bool kept;
    };
    const Case cases[] = {
        {"Tab1.vts", true},         {"TabRiconciliazione.vts", true}, {"Ente.ini", true},
        {"si2.ini", true},          {"BackupTab/Tab1.vts", false},     {"Installazione.ini", false},
        {"ISTITUZ.DAT", false},     {"Tab1.vts.pdf", false},           {".Tab1.vts", false},
    };
    history::HistoryRecorder recorder(tmp.folder(), options());
    recorder.install();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        const QString path = tmp.path(QString::fromUtf8(c.relative));
        EXPECT_EQ(recorder.follows(path), c.kept);
        base::writeFileAtomically(path, "contenuto");
    }
    // This file has the name of a kept table but other bytes: if it were recorded, Tab1.vts would
    // count two versions below instead of one.
    base::writeFileAtomically(tmp.folder().dir() + QStringLiteral("/../Tab1.vts"), "fuori");
    recorder.waitForPending();
    for (const Case& c : cases) {
        if (c.kept) {
            EXPECT_EQ(kept(QFileInfo(QString::fromUtf8(c.relative)).fileName()).size(), 1u) << c.relative;
        }
    }
    EXPECT_EQ(kept(QStringLiteral("Installazione.ini")).size(), 0u);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Recorder, TheCauseInForceIsStoredWithTheUser)
{
    history::HistoryRecorder recorder(tmp.folder(), options());
    recorder.install();
    base::setDefaultSaveCause(QStringLiteral("Salva"));
    // The recorder may reach these saves after both scopes have ended, so the causes can only come
    // out right if each is taken at its own write. The bytes differ from save to save because a
    // repeat of the newest version adds none.
    base::writeFileAtomically(tmp.path(QStringLiteral("Tab12.vts")), "1");
    {
        const base::ScopedSaveCause outer(QStringLiteral("Ripristino archivio"));
        {
            const base::ScopedSaveCause inner(QStringLiteral("Riporto da Tab 12"));
            base::writeFileAtomically(tmp.path(QStringLiteral("Tab12.vts")), "2");
        }
        // With the inner scope gone the outer cause holds again, and after the outer one the
        // default.
        base::writeFileAtomically(tmp.path(QStringLiteral("Tab12.vts")), "3");
    }
    base::writeFileAtomically(tmp.path(QStringLiteral("Tab12.vts")), "4");
    recorder.waitForPending();
    const auto versions = kept(QStringLiteral("Tab12.vts"));
    ASSERT_EQ(versions.size(), 4u);
    const QStringList expected = {QStringLiteral("Salva"), QStringLiteral("Riporto da Tab 12"),
                                  QStringLiteral("Ripristino archivio"), QStringLiteral("Salva")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(versions[i].cause, expected[i]);
        EXPECT_EQ(versions[i].user, QStringLiteral("tester"));
    }
}

TEST_F(Recorder, ALockedHistoryNeverFailsASaveAndIsReportedOnce)
{
    history::HistoryRecorder recorder(tmp.folder(), options());
    recorder.install();
    base::writeFileAtomically(tmp.path(QStringLiteral("Tab1.vts")), "prima");
    recorder.waitForPending();

    // Another program holds the history with a write lock for the whole time: the saves
    // go on, and their versions are given up once the lock has been waited for long enough.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(tmp.path(history::HistoryStore::fileName()).toUtf8().constData(), &other), SQLITE_OK);
    // Exclusive mode shuts out other writers from here to the ROLLBACK, so both versions meet the
    // lock.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The table is read back at once, before the recorder is waited for: the save must not depend
    // on the history.
    for (const char* bytes : {"seconda", "terza"}) {
        base::writeFileAtomically(tmp.path(QStringLiteral("Tab1.vts")), bytes);
        EXPECT_EQ(tmp.readFile(QStringLiteral("Tab1.vts")), QByteArray(bytes));
    }
    recorder.waitForPending();
    // Unlocked only after the wait, or a version still pending could slip in and the report would
    // not come.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith(history::historyUnavailableMessage({}).section(QLatin1Char('\n'), 0, 0)));

    // Once free again, the history goes on.
    base::writeFileAtomically(tmp.path(QStringLiteral("Tab1.vts")), "quarta");
    recorder.waitForPending();
    const auto versions = kept(QStringLiteral("Tab1.vts"));
    ASSERT_FALSE(versions.empty());
    EXPECT_EQ(history::HistoryStore(tmp.path(history::HistoryStore::fileName()))
                  .content(QStringLiteral("Tab1.vts"), versions.back().number),
              QByteArray("quarta"));
}

TEST_F(Recorder, ADamagedHistoryIsSaidAndTheSaveIsKeptInANewOne)
{
    // Written before the recorder exists: 5000 bytes of x cannot be read as a database, so the
    // history has to start anew.
    tmp.writeFile(history::HistoryStore::fileName(), QByteArray(5000, 'x'));
    history::HistoryRecorder recorder(tmp.folder(), options());
    recorder.install();
    base::writeFileAtomically(tmp.path(QStringLiteral("SI2.ini")), "[A]\nx=1\n");
    recorder.waitForPending();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("era danneggiato")));
    EXPECT_EQ(kept(QStringLiteral("SI2.ini")).size(), 1u);
    const QStringList aside =
        QDir(tmp.folder().dir()).entryList({QStringLiteral("Storico.db.danneggiato-*")}, QDir::Files);
    EXPECT_EQ(aside.size(), 1);
}

TEST_F(Recorder, RecordsTheCurrentFilesBeforeTheyAreReplaced)
{
    tmp.writeFile(QStringLiteral("Tab3.vts"), "tre");
    tmp.writeFile(QStringLiteral("Ente.ini"), "[E]\n");
    tmp.writeFile(QStringLiteral("note.txt"), "no");
    history::HistoryRecorder recorder(tmp.folder(), options());
    // No install here: the files are read from the folder on request, not caught at a write.
    recorder.recordCurrentFiles(QStringLiteral("Prima del ripristino archivio"));
    recorder.waitForPending();
    ASSERT_EQ(kept(QStringLiteral("Tab3.vts")).size(), 1u);
    EXPECT_EQ(kept(QStringLiteral("Tab3.vts"))[0].cause, QStringLiteral("Prima del ripristino archivio"));
    EXPECT_EQ(kept(QStringLiteral("Ente.ini")).size(), 1u);
    EXPECT_EQ(kept(QStringLiteral("note.txt")).size(), 0u);
}

TEST_F(Recorder, ABurstOfSavesFromTwoThreadsIsKeptWholeAndInOrderByTheTimeTheRecorderEnds)
{
    // More saves than the recorder lets wait, so that some saves wait for its thread.
    constexpr int perThread = 150;
    {
        // No waitForPending before the closing brace: the recorder's end alone must store what is
        // still waiting, to make up all 300 versions.
        history::HistoryRecorder recorder(tmp.folder(), options());
        recorder.install();
        const auto saves = [this](const QString& name) {
            for (int i = 0; i < perThread; ++i)
                base::writeFileAtomically(tmp.path(name), tableLine(i));
        };
        // Each thread writes a file of its own, so the order within a file is that of one loop;
        // the two share the recorder.
        std::thread other(saves, QStringLiteral("Tab2.vts"));
        saves(QStringLiteral("Tab1.vts"));
        other.join();
    }
    history::HistoryStore store(tmp.path(history::HistoryStore::fileName()));
    for (const QString& name : {QStringLiteral("Tab1.vts"), QStringLiteral("Tab2.vts")}) {
        SCOPED_TRACE(name.toStdString());
        const auto versions = store.versions(name);
        ASSERT_EQ(versions.size(), std::size_t(perThread));
        // Samples the indexes 0, 37, 74, 111 and 148; the last, 149, is checked after the loop.
        for (int i = 0; i < perThread; i += 37)
            EXPECT_EQ(store.content(name, versions[std::size_t(i)].number), tableLine(i));
        EXPECT_EQ(store.content(name, versions.back().number), tableLine(perThread - 1));
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Recorder, AProcessKilledWhileSavingLeavesTheTableAndTheHistoryReadable)
{
    const QString table = tmp.path(QStringLiteral("Tab1.vts"));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The recorder is made after the fork, in the child, because a fork carries over only the
        // calling thread and would leave a recorder's thread behind.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            history::HistoryRecorder recorder(tmp.folder(), {});
            recorder.install();
            // The loop has no end, so the child goes on until it is killed. Each save is 20000
            // times one letter followed by its number: save 27 is all b, then 27. A table mixed
            // from two neighbouring saves would show two letters.
            for (int i = 0;; ++i)
                base::writeFileAtomically(table, QByteArray(20000, char('a' + i % 26)) + QByteArray::number(i));
        }
        // Killed once the history holds a few of its saves, at a moment that varies.
        const QString historyPath = tmp.path(history::HistoryStore::fileName());
        // At most 400 waits of 50 ms, 20 seconds in all. The history outlives the rounds, so the
        // count to reach grows: 3, 6, then 9 versions. The file is looked for first so that this
        // poll does not create it before the child.
        for (int wait = 0; wait < 400; ++wait) {
            QThread::msleep(50);
            if (QFileInfo::exists(historyPath) &&
                history::HistoryStore(historyPath).versions(QStringLiteral("Tab1.vts")).size() >= 3u * (round + 1))
                break;
        }
        // Adds 0, 7 or 14 ms, so the kill can fall at another point of a save in each round.
        QThread::msleep(7 * round);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Shows that the child died by a signal and did not end by itself earlier.
        ASSERT_TRUE(WIFSIGNALED(status));

        const QByteArray now = tmp.readFile(QStringLiteral("Tab1.vts"));
        // More than 20000 bytes means the letters are all there and the number has at least begun.
        ASSERT_EQ(now.size() > 20000, true);
        EXPECT_EQ(now.left(20000), QByteArray(20000, now.at(0)));
        history::HistoryStore store(tmp.path(history::HistoryStore::fileName()));
        // A journal left by the killed process must be taken up by SQLite, not mistaken for
        // damage.
        EXPECT_TRUE(store.movedAside().isEmpty());
        const auto versions = store.versions(QStringLiteral("Tab1.vts"));
        ASSERT_FALSE(versions.empty());
        for (const history::Version& v : versions)
            EXPECT_EQ(store.content(QStringLiteral("Tab1.vts"), v.number).size(), v.size);
    }
}

TEST_F(Recorder, TheHistoryAndItsJournalsAreTheOwnersAloneWhateverTheUmask)
{
    // With 022 a file made with the usual 0666 would get 0644, readable by others; the history
    // must be 0600 all the same. The old mask is kept to be put back, since a umask holds for the
    // whole process.
    const mode_t umask = ::umask(022);
    {
        history::HistoryRecorder recorder(tmp.folder(), options());
        recorder.install();
        base::writeFileAtomically(tmp.path(QStringLiteral("Ente.ini")), "[LOGIN]\nPASSWORD=$argon2id$segreto\n",
                                  base::FileAccess::Private);
        recorder.waitForPending();
        // While the recorder holds it open, its journals are there too.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            SCOPED_TRACE(suffix);
            struct stat status = {};
            ASSERT_EQ(::stat(QFile::encodeName(tmp.path(history::HistoryStore::fileName() + QLatin1String(suffix)))
                                 .constData(),
                             &status),
                      0);
            EXPECT_EQ(status.st_mode & 0777, 0600u);
        }
    }
    ::umask(umask);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Recorder, AHistoryDeletedOrReplacedWhileInUseIsSaidOnceAndTheVersionsGoOnInTheNewFile)
{
    const QString historyPath = tmp.path(history::HistoryStore::fileName());
    const QString table = tmp.path(QStringLiteral("Tab1.vts"));
    history::HistoryRecorder recorder(tmp.folder(), options());
    recorder.install();
    base::writeFileAtomically(table, "uno");
    recorder.waitForPending();

    // Deleted as a user deletes it, its journals left where they are.
    ASSERT_TRUE(QFile::remove(historyPath));
    base::writeFileAtomically(table, "due");
    base::writeFileAtomically(table, "tre");
    recorder.waitForPending();
    ASSERT_EQ(reports, QStringList{history::historyReplacedMessage()});
    {
        history::HistoryStore store(historyPath);
        EXPECT_TRUE(store.movedAside().isEmpty());
        // The new file numbers from 1, and uno went with the deleted one.
        ASSERT_EQ(store.versions(QStringLiteral("Tab1.vts")).size(), 2u);
        EXPECT_EQ(store.content(QStringLiteral("Tab1.vts"), 1), QByteArray("due"));
        EXPECT_EQ(store.content(QStringLiteral("Tab1.vts"), 2), QByteArray("tre"));
    }

    // Replaced by another history, put in its place by a rename.
    const QString other = tmp.path(QStringLiteral("altro.db"));
    { history::HistoryStore(other).record(QStringLiteral("SI2.ini"), "altro", QStringLiteral("Salva"), {}, {}); }
    // The other store was a temporary and is closed by now, so no connection is left on the file
    // that is moved. rename replaces the target in one step.
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(historyPath).constData()), 0);
    base::writeFileAtomically(table, "quattro");
    base::writeFileAtomically(table, "cinque");
    recorder.waitForPending();
    ASSERT_EQ(reports, (QStringList{history::historyReplacedMessage(), history::historyReplacedMessage()}));
    history::HistoryStore store(historyPath);
    EXPECT_TRUE(store.movedAside().isEmpty());
    ASSERT_EQ(store.versions(QStringLiteral("Tab1.vts")).size(), 2u);
    EXPECT_EQ(store.content(QStringLiteral("Tab1.vts"), 1), QByteArray("quattro"));
    EXPECT_EQ(store.content(QStringLiteral("Tab1.vts"), 2), QByteArray("cinque"));
    // The versions that came with the replacing file stay beside the new ones.
    EXPECT_EQ(store.content(QStringLiteral("SI2.ini"), 1), QByteArray("altro"));
}

TEST_F(Recorder, AFileThatDiffersFromItsNewestVersionAtOpeningIsRecordedAsAnUnrecordedSave)
{
    const QByteArray settings = "[LOGIN]\nPASSWORD=$argon2id$vecchia\n[ENTEINI]\nENTE=A\n";
    {
        history::HistoryRecorder recorder(tmp.folder(), options());
        recorder.install();
        const base::ScopedSaveCause cause(QStringLiteral("Salva"));
        base::writeFileAtomically(tmp.path(QStringLiteral("Tab1.vts")), "uno");
        base::writeFileAtomically(tmp.path(QStringLiteral("Tab2.vts")), "due");
        base::writeFileAtomically(tmp.path(QStringLiteral("Ente.ini")), settings, base::FileAccess::Private);
    }
    // Written while no recorder was told: a process killed between the write and its version.
    tmp.writeFile(QStringLiteral("Tab1.vts"), "uno, cambiata");
    tmp.writeFile(QStringLiteral("Tab3.vts"), "tre, mai registrata");
    // Only the password differs from the kept version, which never holds it.
    tmp.writeFile(QStringLiteral("Ente.ini"), QByteArray(settings).replace("vecchia", "nuova"));

    history::HistoryRecorder recorder(tmp.folder(), options());
    recorder.install();
    // Compares the files with their newest versions: Tab1.vts differs and gains a version,
    // Tab2.vts is the same, and Ente.ini is the same once its password line is taken out.
    recorder.recordUnsavedVersions();
    recorder.waitForPending();
    struct Case
    {
        const char* file;
        int versions;
        const char* newest;
        QString cause;
    };
    const Case cases[] = {
        {"Tab1.vts", 2, "uno, cambiata", history::HistoryRecorder::unsavedCause()},
        {"Tab2.vts", 1, "due", QStringLiteral("Salva")},
        {"Ente.ini", 1, "[LOGIN]\n[ENTEINI]\nENTE=A\n", QStringLiteral("Salva")},
    };
    history::HistoryStore store(tmp.path(history::HistoryStore::fileName()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = QString::fromLatin1(c.file);
        const auto versions = store.versions(file);
        ASSERT_EQ(versions.size(), std::size_t(c.versions));
        EXPECT_EQ(store.content(file, versions.back().number), QByteArray(c.newest));
        EXPECT_EQ(versions.back().cause, c.cause);
    }
    // A file the history never had is nobody's lost save: it gets its first version when
    // it is saved.
    EXPECT_TRUE(store.versions(QStringLiteral("Tab3.vts")).empty());
    EXPECT_EQ(history::HistoryRecorder::unsavedCause(), QStringLiteral("salvataggio non registrato"));
    EXPECT_TRUE(reports.isEmpty());
}
