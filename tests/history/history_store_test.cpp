#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/error.h"
#include "history/history_store.h"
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
    const Case cases[] = {
        {"all of the last 30 days", {29 * day, 10 * day, 10 * day + 1, 1}, {1, 2, 3, 4}},
        {"the last of a day past 30 days", {40 * day + 3, 40 * day + 2, 40 * day + 1, 1}, {3, 4}},
        {"each day past 30 days keeps one", {45 * day, 44 * day, 1}, {1, 2, 3}},
        {"nothing past a year", {400 * day, 399 * day, 200 * day, 1}, {3, 4}},
        {"the newest stays however old", {500 * day, 400 * day + 1, 400 * day}, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path());
        history::HistoryStore store(path());
        // The clock is at noon, so hours under 12 stay on the same day.
        const QDateTime now = T0;
        for (int i = 0; i < c.ageHours.size(); ++i)
            store.record(QStringLiteral("Tab1.vts"), QByteArray::number(i), QStringLiteral("Salva"), {},
                         now.addSecs(-3600LL * c.ageHours[i]));
        store.record(QStringLiteral("SI2.ini"), "sempre", QStringLiteral("Salva"), {}, now.addDays(-900));
        store.thin(now, history::Retention{30, 365});
        EXPECT_EQ(numbers(store.versions(QStringLiteral("Tab1.vts"))), c.kept);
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
             sqlite3_exec(db, "CREATE TABLE altro(x)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"a page overwritten", [](const QString& p) {
             {
                 history::HistoryStore store(p);
                 for (int i = 0; i < 50; ++i)
                     store.record(QStringLiteral("Tab%1.vts").arg(i), QByteArray(3000, char('a' + i % 20)),
                                  QStringLiteral("Salva"), {}, T0);
             }
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.seek(4096);
             f.write(QByteArray(8192, '\xff'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : QDir(tmp.folder().dir()).entryList(QDir::Files))
            QFile::remove(tmp.path(name));
        c.make(path());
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
        children[p] = ::fork();
        ASSERT_GE(children[p], 0);
        if (children[p] == 0) {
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
