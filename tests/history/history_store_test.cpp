/*
 * Exercises the history store on a real SQLite file: recording and reading back versions, thinning
 * them, recovering from damage, sharing the file between processes, keeping passwords out and
 * restricting access. A version is recorded under a file name and gets a number, while its bytes
 * go to a contents table, whole or as a delta against another row, where equal bytes are shared.
 * Several tests open the file with SQLite alone, to see what is really stored or to plant rows of
 * an earlier form. Blocks and temporaries close a store before the raw file is changed or
 * measured.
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

#include "base/error.h"
#include "history/content_codec.h"
#include "history/history_store.h"
#include "history/password_entry.h"
#include "support/temp_program_folder.h"

namespace {

const QDateTime T0(QDate(2017, 3, 1), QTime(12, 0));

class Store : public ::testing::Test
{
protected:
    QString path() const { return tmp.path(history::HistoryStore::fileName()); }
    testsupport::TempProgramFolder tmp;
};

QList<int> numbers(const std::vector<history::Version>& versions)
{
    QList<int> out;
    for (const history::Version& v : versions)
        out << v.number;
    return out;
}

} // namespace

TEST_F(Store, EachContentReadsBackByteForByteAndIdenticalSavesAreKeptOnce)
{
    history::HistoryStore store(path());
    // An empty content, one full of zero bytes and a repeat of the first: the fourth differs from
    // the third, the newest at that moment, so it is a version of its own although its bytes are
    // already stored.
    const QByteArray contents[] = {QByteArray("prima"), QByteArray(), QByteArray(70000, '\0') + "x",
                                   QByteArray("prima")};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(store.record(QStringLiteral("Tab1.vts"), contents[i], QStringLiteral("Salva"),
                                 QStringLiteral("mario"), T0.addSecs(i)));
    // The same bytes again, and under another letter case of the name: no new version.
    EXPECT_FALSE(store.record(QStringLiteral("TAB1.VTS"), contents[3], QStringLiteral("Salva"), {}, T0.addSecs(9)));
    const auto versions = store.versions(QStringLiteral("Tab1.vts"));
    ASSERT_EQ(numbers(versions), (QList<int>{1, 2, 3, 4}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(store.content(QStringLiteral("Tab1.vts"), i + 1), contents[i]) << i;
    EXPECT_EQ(versions[2].size, contents[2].size());
    EXPECT_EQ(versions[0].user, QStringLiteral("mario"));
    EXPECT_EQ(versions[0].savedAt, T0);
    EXPECT_TRUE(store.versions(QStringLiteral("Tab2.vts")).empty());
    // Four versions exist, so asking for a fifth must throw rather than give empty bytes, which
    // version 2 truly holds.
    EXPECT_THROW(store.content(QStringLiteral("Tab1.vts"), 5), base::Error);

    // Versions 1 and 4 share one stored content.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path().toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM contents", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 3);
    sqlite3_finalize(s);
    sqlite3_close(db);
}

TEST_F(Store, ThinningKeepsAllRecentThenOnePerDayThenTheNewest)
{
    struct Case
    {
        const char* what;
        QList<int> ageHours; // one version each, oldest first
        QList<int> kept;     // version numbers left
    };
    const int day = 24;
    // Ages are counted back from T0. In the second case 40 days and 3, 2 and 1 hours give 9, 10
    // and 11 o'clock of one date, and only the last, version 3, is kept of them. In the last case
    // all are past 365 days, and version 3 stays as the newest.
    const Case cases[] = {
        {"all of the last 30 days", {29 * day, 10 * day, 10 * day + 1, 1}, {1, 2, 3, 4}},
        {"the last of a day past 30 days", {40 * day + 3, 40 * day + 2, 40 * day + 1, 1}, {3, 4}},
        {"each day past 30 days keeps one", {45 * day, 44 * day, 1}, {1, 2, 3}},
        {"nothing past a year", {400 * day, 399 * day, 200 * day, 1}, {3, 4}},
        {"the newest stays however old", {500 * day, 400 * day + 1, 400 * day}, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from no file, so versions number from 1 again; the store of the case
        // before was closed when its iteration ended.
        QFile::remove(path());
        history::HistoryStore store(path());
        // The clock is at noon, so hours under 12 stay on the same day.
        const QDateTime now = T0;
        for (int i = 0; i < c.ageHours.size(); ++i)
            store.record(QStringLiteral("Tab1.vts"), QByteArray::number(i), QStringLiteral("Salva"), {},
                         now.addSecs(-3600LL * c.ageHours[i]));
        // A file saved once, 900 days ago: its only version is also its newest, so it must outlive
        // the thinning, which goes file by file.
        store.record(QStringLiteral("SI2.ini"), "sempre", QStringLiteral("Salva"), {}, now.addDays(-900));
        store.thin(now, history::Retention{30, 365});
        EXPECT_EQ(numbers(store.versions(QStringLiteral("Tab1.vts"))), c.kept);
        // Version n holds the text n - 1, and thinning does not renumber, so each kept number
        // still leads to its own bytes.
        for (const int n : c.kept)
            EXPECT_EQ(store.content(QStringLiteral("Tab1.vts"), n), QByteArray::number(n - 1));
        EXPECT_EQ(store.versions(QStringLiteral("SI2.ini")).size(), 1u);
    }
}

TEST_F(Store, ADamagedFileIsMovedAsideAndANewHistoryStarts)
{
    struct Case
    {
        const char* what;
        std::function<void(const QString&)> make;
    };
    const Case cases[] = {
        {"not a database", [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(8192, 'z'));
         }},
        {"another program's database", [](const QString& p) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(p.toUtf8().constData(), &db), SQLITE_OK);
             // A valid SQLite file whose tables are not those of a history, so it must be set
             // aside as well and not written into.
             sqlite3_exec(db, "CREATE TABLE altro(x)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"a page overwritten", [](const QString& p) {
             {
                 // The inner block closes the store before the bytes are overwritten, so its
                 // closing cannot write over the damage.
                 history::HistoryStore store(p);
                 for (int i = 0; i < 50; ++i)
                     store.record(QStringLiteral("Tab%1.vts").arg(i), QByteArray(3000, char('a' + i % 20)),
                                  QStringLiteral("Salva"), {}, T0);
             }
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // Begins at byte 4096, so the SQLite header in the first 100 bytes stays whole and
             // the file still passes for a database at first sight.
             f.seek(4096);
             f.write(QByteArray(8192, '\xff'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : QDir(tmp.folder().dir()).entryList(QDir::Files))
            QFile::remove(tmp.path(name));
        c.make(path());
        // Read before the store opens, as opening moves the file; the copy set aside must match it
        // byte for byte.
        const QByteArray damaged = tmp.readFile(history::HistoryStore::fileName());
        history::HistoryStore store(path());
        ASSERT_FALSE(store.movedAside().isEmpty());
        QFile aside(store.movedAside());
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), damaged);
        EXPECT_TRUE(store.record(QStringLiteral("Tab1.vts"), "nuova", QStringLiteral("Salva"), {}, T0));
        EXPECT_EQ(store.content(QStringLiteral("Tab1.vts"), 1), QByteArray("nuova"));
    }
}

TEST_F(Store, TwoProcessesWritingAtOnceLoseNothing)
{
    const int perProcess = 40;
    pid_t children[2];
    for (int p = 0; p < 2; ++p) {
        // Both children are forked before this process opens a store, since a SQLite connection
        // must not be carried across a fork. They start on a missing file, so making it is part of
        // the race.
        children[p] = ::fork();
        ASSERT_GE(children[p], 0);
        if (children[p] == 0) {
            // The exit code carries the result to the parent: 0 when each save was stored, 1 when
            // some failed, 2 when the history could not be opened. A failed save does not stop the
            // loop. Leaving by _exit skips destructors and the test framework, which belong to the
            // parent.
            int failures = 0;
            try {
                history::HistoryStore store(path());
                for (int i = 0; i < perProcess; ++i) {
                    try {
                        store.record(QStringLiteral("Tab%1.vts").arg(p), QByteArray::number(i),
                                     QStringLiteral("Salva"), {}, T0.addSecs(i));
                    } catch (const base::Error&) {
                        ++failures;
                    }
                }
            } catch (const base::Error& e) {
                fprintf(stderr, "CHILD: %s\n", qUtf8Printable(e.userText()));
                ::_exit(2);
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    // Neither process took the other's half-made file for a damaged one.
    EXPECT_TRUE(QDir(tmp.folder().dir()).entryList({QStringLiteral("*danneggiato*")}).isEmpty());
    history::HistoryStore store(path());
    EXPECT_TRUE(store.movedAside().isEmpty());
    for (int p = 0; p < 2; ++p) {
        const auto versions = store.versions(QStringLiteral("Tab%1.vts").arg(p));
        ASSERT_EQ(versions.size(), static_cast<std::size_t>(perProcess));
        for (int i = 0; i < perProcess; ++i)
            EXPECT_EQ(store.content(QStringLiteral("Tab%1.vts").arg(p), i + 1), QByteArray::number(i));
    }
}

TEST_F(Store, VersionsStoredAsChangedLinesReadBackWholeAndOutliveThinning)
{
    QList<QByteArray> lines;
    for (int i = 0; i < 800; ++i)
        lines << QByteArray("    {\"ref\":\"C") + QByteArray::number(i) + "\",\"value\":" + QByteArray::number(i * 7) +
                     ",\"style\":3},";
    QList<QByteArray> saved;
    {
        history::HistoryStore store(path());
        for (int v = 0; v < 120; ++v) {
            QList<QByteArray> now = lines;
            now[(v * 37) % 800] = "    {\"ref\":\"X\",\"value\":" + QByteArray::number(v) + "},";
            if (v % 40 == 39)
                now.removeAt(5); // a line less: the rest shifts
            if (v % 50 == 49)
                now << "    {\"ref\":\"Z9\"}";
            saved << now.join('\n');
            // One save an hour from 100 days before T0: 120 hours from noon touch six dates, all
            // older than 30 days.
            store.record(QStringLiteral("Tab1.vts"), saved.last(), QStringLiteral("Salva"), {},
                         T0.addDays(-100).addSecs(3600LL * v));
        }
    }
    // Whole, the 120 contents would take some 570 KB even compressed.
    EXPECT_LT(QFileInfo(path()).size(), 160 * 1024);
    history::HistoryStore store(path());
    for (int v = 0; v < 120; ++v)
        ASSERT_EQ(store.content(QStringLiteral("Tab1.vts"), v + 1), saved[v]) << v;

    // Thinning keeps one version a day; each one left still reads back whole.
    EXPECT_GT(store.thin(T0, history::Retention{30, 365}), 0);
    for (const history::Version& v : store.versions(QStringLiteral("Tab1.vts")))
        EXPECT_EQ(store.content(QStringLiteral("Tab1.vts"), v.number), saved[v.number - 1]) << v.number;
}

namespace {

const QByteArray HASH = "$argon2id$v=19$m=65536,t=2,p=1$c2FsZQ$aGFzaA";
const QByteArray OTHER_HASH = "$argon2id$v=19$m=65536,t=2,p=1$dmVjY2hp$dmVjY2hpbw";

QByteArray entitySettings(const QByteArray& password, const QByteArray& entity)
{
    // An empty password leaves out the whole PASSWORD line, which is how the store keeps Ente.ini;
    // the tests therefore use that form as the expected content. No other line holds the word
    // PASSWORD, so searching for it finds the password line only.
    QByteArray out = "[REGISTRAZIONE]\nINTERNALVERSION=2004567\n[LOGIN]\n";
    if (!password.isEmpty())
        out += "PASSWORD=" + password + "\n";
    out += "LAST_LOGIN=01/03/2017\n[ENTEINI]\nENTE=" + entity + "\n";
    for (int i = 0; i < 40; ++i)
        out += "COGN" + QByteArray::number(i) + "=Rossi\n";
    return out;
}

/// Runs one statement on a history file with the engine alone, as another program would.
void runSql(const QString& path, const QByteArray& sql)
{
    // sqlite3_exec runs a list of statements in turn and stops at the first that fails. The error
    // text is allocated by SQLite and goes back through sqlite3_free, which also takes null.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

/// Every stored content of a history, decompressed as stored (whole or a delta).
QList<QByteArray> storedData(const QString& path)
{
    QList<QByteArray> out;
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return out;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT data FROM contents", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        out << qUncompress(QByteArray(static_cast<const char*>(sqlite3_column_blob(s, 0)), sqlite3_column_bytes(s, 0)));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

qint64 userVersion(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr);
    const qint64 version = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return version;
}

// SQLite's blob literal: the bytes 0A FF become x'0aff', so binary data can stand inside the SQL
// text.
QByteArray hex(const QByteArray& bytes)
{
    return "x'" + bytes.toHex() + "'";
}

} // namespace

TEST_F(Store, TheEntitySettingsAreKeptWithoutTheirPassword)
{
    history::HistoryStore store(path());
    const QString ente = QStringLiteral("Ente.ini");
    EXPECT_TRUE(store.record(ente, entitySettings(HASH, "A"), QStringLiteral("Salva"), {}, T0));
    // A new password alone is no new version; other changes are, under any letter case.
    EXPECT_FALSE(store.record(ente, entitySettings(OTHER_HASH, "A"), QStringLiteral("Salva"), {}, T0.addSecs(1)));
    EXPECT_TRUE(store.record(QStringLiteral("ENTE.INI"), entitySettings(OTHER_HASH, "B"), QStringLiteral("Salva"), {},
                             T0.addSecs(2)));
    EXPECT_TRUE(store.record(ente, entitySettings({}, "C"), QStringLiteral("Salva"), {}, T0.addSecs(3)));
    ASSERT_EQ(numbers(store.versions(ente)), (QList<int>{1, 2, 3}));
    EXPECT_EQ(store.content(ente, 1), entitySettings({}, "A"));
    EXPECT_EQ(store.content(ente, 2), entitySettings({}, "B"));
    EXPECT_EQ(store.content(ente, 3), entitySettings({}, "C"));
    // The size is that of the text kept, not of the file as it was saved.
    EXPECT_EQ(store.versions(ente)[0].size, entitySettings({}, "A").size());
    // Another file keeps every line it has.
    EXPECT_TRUE(store.record(QStringLiteral("SI2.ini"), entitySettings(HASH, "A"), QStringLiteral("Salva"), {}, T0));
    EXPECT_EQ(store.content(QStringLiteral("SI2.ini"), 1), entitySettings(HASH, "A"));
}

TEST_F(Store, AnEarlierHistoryHasThePasswordsOfItsSettingsVersionsRemovedOnceAndOverwritten)
{
    // A history as the program kept it before: the versions of Ente.ini with their
    // password, one of them a delta against the first.
    { history::HistoryStore(path()).record(QStringLiteral("Tab1.vts"), "tabella", QStringLiteral("Salva"), {}, T0); }
    const QByteArray first = entitySettings(HASH, "A");
    const QByteArray second = entitySettings(HASH, "B");
    const QByteArray third = entitySettings(OTHER_HASH, "B");
    const QByteArray firstData = qCompress(first, 1);
    const QByteArray thirdData = qCompress(third, 1);
    // Three contents with ids 10 to 12: the first whole, the second a delta whose base is 10, the
    // third whole with another password. Sizes and digests are those of the full texts, for the
    // delta too.
    QByteArray sql = "INSERT INTO contents(id, digest, size, base, data) VALUES(10, " +
                     hex(history::contentDigest(first)) + ", " + QByteArray::number(first.size()) + ", NULL, " +
                     hex(firstData) + "), (11, " + hex(history::contentDigest(second)) + ", " +
                     QByteArray::number(second.size()) + ", 10, " + hex(qCompress(history::lineDelta(first, second), 1)) +
                     "), (12, " + hex(history::contentDigest(third)) + ", " + QByteArray::number(third.size()) +
                     ", NULL, " + hex(thirdData) + ");";
    // Version n points to content 9 + n, so 1, 2 and 3 lead to 10, 11 and 12.
    for (int n = 1; n <= 3; ++n)
        sql += "INSERT INTO versions(file, number, saved_at, cause, user, content) VALUES('Ente.ini', " +
               QByteArray::number(n) + ", " + QByteArray::number(T0.toMSecsSinceEpoch() + n) + ", 'Salva', 'mario', " +
               QByteArray::number(9 + n) + ");";
    // Setting user_version back to 1 makes the next opening treat the file as an earlier history.
    runSql(path(), sql + "PRAGMA user_version=1;");
    // Makes sure the old bytes can be found in the raw file now; otherwise not finding them later
    // would prove nothing.
    ASSERT_TRUE(tmp.readFile(history::HistoryStore::fileName()).contains(firstData));

    {
        history::HistoryStore store(path());
        EXPECT_TRUE(store.movedAside().isEmpty());
        const QString ente = QStringLiteral("Ente.ini");
        ASSERT_EQ(numbers(store.versions(ente)), (QList<int>{1, 2, 3}));
        EXPECT_EQ(store.content(ente, 1), entitySettings({}, "A"));
        EXPECT_EQ(store.content(ente, 2), entitySettings({}, "B"));
        // Versions 2 and 3 differed only in their password and now read the same, yet both stay in
        // the list with their numbers and users.
        EXPECT_EQ(store.content(ente, 3), entitySettings({}, "B"));
        EXPECT_EQ(store.versions(ente)[2].user, QStringLiteral("mario"));
        EXPECT_EQ(store.content(QStringLiteral("Tab1.vts"), 1), QByteArray("tabella"));
    }
    EXPECT_EQ(userVersion(path()), 2);
    for (const QByteArray& data : storedData(path()))
        EXPECT_FALSE(data.contains("PASSWORD")) << data.constData();
    // The pages that held them are overwritten, not only set free.
    const QByteArray file = tmp.readFile(history::HistoryStore::fileName());
    EXPECT_FALSE(file.contains(firstData));
    EXPECT_FALSE(file.contains(thirdData));
    EXPECT_FALSE(QFileInfo::exists(path() + QStringLiteral("-wal")) &&
                 tmp.readFile(history::HistoryStore::fileName() + QStringLiteral("-wal")).contains(firstData));

    // Done once: a version put back the old way afterwards is left as it is.
    runSql(path(), "INSERT INTO contents(digest, size, base, data) VALUES(" + hex(history::contentDigest(first)) + ", " +
                       QByteArray::number(first.size()) + ", NULL, " + hex(firstData) +
                       "); INSERT INTO versions(file, number, saved_at, cause, user, content) VALUES('Ente.ini', 4, 0, "
                       "'x', 'x', last_insert_rowid());");
    // What the store shows of it is without the password all the same.
    EXPECT_EQ(history::HistoryStore(path()).content(QStringLiteral("Ente.ini"), 4),
              history::withoutPassword(QStringLiteral("Ente.ini"), first));
    // The added row may lie in the main file or still in the journal, so both are searched, one
    // after the other.
    const QByteArray after = tmp.readFile(history::HistoryStore::fileName()) +
                             (QFileInfo::exists(path() + QStringLiteral("-wal"))
                                  ? tmp.readFile(history::HistoryStore::fileName() + QStringLiteral("-wal"))
                                  : QByteArray());
    EXPECT_TRUE(after.contains(firstData)) << "the clean-up ran a second time";
}

TEST_F(Store, TheStructureOfAFileIsCheckedAtItsFirstOpeningInAProcessOnly)
{
    // The counter belongs to the process and other tests may have raised it, so only its growth
    // from here is compared.
    const int before = history::HistoryStore::structureChecks();
    { history::HistoryStore(path()).record(QStringLiteral("Tab1.vts"), "uno", QStringLiteral("Salva"), {}, T0); }
    EXPECT_EQ(history::HistoryStore::structureChecks(), before) << "a file made just now";
    for (int i = 0; i < 3; ++i)
        history::HistoryStore(path()).record(QStringLiteral("Tab1.vts"), QByteArray::number(i), QStringLiteral("Salva"),
                                             {}, T0.addSecs(i));
    EXPECT_EQ(history::HistoryStore::structureChecks(), before + 1);

    // Another file put in its place is checked again, once.
    const QString other = tmp.path(QStringLiteral("altro.db"));
    { history::HistoryStore(other).record(QStringLiteral("Tab2.vts"), "due", QStringLiteral("Salva"), {}, T0); }
    // QFile::rename does not replace an existing file, so the old history goes first. The path
    // stays the same, so the new check has to come from the file behind it.
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(QFile::rename(other, path()));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(history::HistoryStore(path()).versions(QStringLiteral("Tab2.vts")).size(), 1u);
    EXPECT_EQ(history::HistoryStore::structureChecks(), before + 2);
}

TEST_F(Store, ADamageMetWhileRecordingMovesTheFileAsideAndTheVersionIsKeptInANewOne)
{
    // A large content fills pages that the opening does not read.
    QByteArray noise(400 * 1024, Qt::Uninitialized);
    // A linear congruential generator with a fixed start, taking the top byte of each 32-bit step:
    // the bytes hardly compress, so they fill about a hundred blocks of 4096 bytes.
    quint32 seed = 7;
    for (char& c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 24);
    }
    { history::HistoryStore(path()).record(QStringLiteral("Tab1.vts"), noise, QStringLiteral("Salva"), {}, T0); }
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Rounds the middle down to a multiple of 4096: in a file of 420000 bytes, 210000 becomes
        // 51 * 4096 = 208896. Two blocks of that size are overwritten, far from the header.
        f.seek(f.size() / 2 / 4096 * 4096);
        f.write(QByteArray(8192, '\xff'));
    }
    const QByteArray damaged = tmp.readFile(history::HistoryStore::fileName());

    history::HistoryStore store(path());
    // The name of the moved file is empty after opening and set by record, so a caller has to ask
    // for it again after a save.
    EXPECT_TRUE(store.movedAside().isEmpty());
    EXPECT_TRUE(store.record(QStringLiteral("Tab1.vts"), "nuova", QStringLiteral("Salva"), {}, T0.addSecs(1)));
    ASSERT_FALSE(store.movedAside().isEmpty());
    QFile aside(store.movedAside());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), damaged);
    ASSERT_EQ(numbers(store.versions(QStringLiteral("Tab1.vts"))), (QList<int>{1}));
    EXPECT_EQ(store.content(QStringLiteral("Tab1.vts"), 1), QByteArray("nuova"));
}

TEST_F(Store, AnExistingHistoryAndTheFilesBesideItAreMadeTheOwnersAlone)
{
    { history::HistoryStore(path()).record(QStringLiteral("Tab1.vts"), "uno", QStringLiteral("Salva"), {}, T0); }
    tmp.writeFile(history::HistoryStore::fileName() + QStringLiteral(".danneggiato-20170301-120000"), "vecchio");
    const QStringList names = {history::HistoryStore::fileName(),
                               history::HistoryStore::fileName() + QStringLiteral(".danneggiato-20170301-120000")};
    for (const QString& name : names)
        ASSERT_EQ(::chmod(QFile::encodeName(tmp.path(name)).constData(), 0644), 0);

    // Opening alone must tighten both files, the live one and the one moved aside before; nothing
    // is recorded here.
    history::HistoryStore store(path());
    for (const QString& name : names) {
        struct stat status = {};
        ASSERT_EQ(::stat(QFile::encodeName(tmp.path(name)).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u) << qPrintable(name);
    }
}
