#include "history/history_store.h"

#include <map>
#include <sqlite3.h>

#include <QFile>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

#include "base/error.h"
#include "history/content_codec.h"
#include "store/sqlite_connection.h"
#include "store/sqlite_statement.h"

namespace history {

namespace {

/// Marks a SQLite file as this program's history ("CAst").
constexpr qint64 APPLICATION_ID = 0x43417374;
constexpr qint64 SCHEMA_VERSION = 1;
/// How long a write waits for another process holding the file.
constexpr int BUSY_TIMEOUT_MS = 1500;
/// zlib level: the fastest; a table compresses well at any level.
constexpr int COMPRESSION_LEVEL = 1;

/// Whether the engine's last failure means the file is not a usable history (as opposed
/// to busy, locked, full or unreadable).
bool isDamage(const store::SqliteConnection& db)
{
    const int code = sqlite3_errcode(db.handle()) & 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_FORMAT || code == SQLITE_SCHEMA;
}

class DamagedHistory : public base::Error
{
public:
    using base::Error::Error;
};

/// Rolls back an open transaction unless committed.
class Transaction
{
public:
    explicit Transaction(store::SqliteConnection& db)
        : m_db(db)
    {
        m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    ~Transaction()
    {
        if (!m_done)
            sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit()
    {
        m_db.exec(QStringLiteral("COMMIT"));
        m_done = true;
    }

private:
    store::SqliteConnection& m_db;
    bool m_done = false;
};

qint64 pragmaNumber(const store::SqliteConnection& db, const char* name)
{
    store::SqliteStatement s(db, QStringLiteral("PRAGMA ") + QLatin1String(name));
    return s.step() ? s.value(0).toLongLong() : 0;
}

/// Makes a reused statement ready for its next run when a use of it ends, whichever way:
/// a read left unfinished would hold its snapshot of the file open.
class Reused
{
public:
    explicit Reused(store::SqliteStatement& statement)
        : m_statement(statement)
    {
    }
    ~Reused() { m_statement.reset(); }
    Reused(const Reused&) = delete;
    Reused& operator=(const Reused&) = delete;

private:
    store::SqliteStatement& m_statement;
};

} // namespace

/// The statements every recorded version runs, prepared once per connection.
struct HistoryStore::Prepared
{
    explicit Prepared(const store::SqliteConnection& db)
        : newest(db, QStringLiteral("SELECT v.number, c.digest, COALESCE(c.base, c.id) FROM versions v JOIN contents c "
                                    "ON c.id = v.content WHERE v.file = ?1 ORDER BY v.number DESC LIMIT 1"))
        , known(db, QStringLiteral("SELECT id FROM contents WHERE digest = ?1"))
        , insertContent(db, QStringLiteral("INSERT INTO contents(digest, size, base, data) VALUES(?1, ?2, ?3, ?4)"))
        , addVersion(db, QStringLiteral("INSERT INTO versions(file, number, saved_at, cause, user, content) "
                                        "VALUES(?1, ?2, ?3, ?4, ?5, ?6)"))
    {
    }

    store::SqliteStatement newest;
    store::SqliteStatement known;
    store::SqliteStatement insertContent;
    store::SqliteStatement addVersion;
};

HistoryStore::Prepared& HistoryStore::prepared()
{
    if (!m_prepared)
        m_prepared = std::make_unique<Prepared>(*m_db);
    return *m_prepared;
}

HistoryStore::HistoryStore(const QString& path)
    : m_path(path)
    , m_deflater(std::make_unique<Deflater>(COMPRESSION_LEVEL))
{
    try {
        open();
    } catch (const DamagedHistory&) {
        m_prepared.reset();
        m_db.reset();
        moveAside();
        open();
    }
}

HistoryStore::~HistoryStore() = default;

void HistoryStore::open()
{
    m_db = std::make_unique<store::SqliteConnection>(
        store::SqliteConnection::openForWriting(m_path, QFileInfo(m_path).fileName()));
    sqlite3_busy_timeout(m_db->handle(), BUSY_TIMEOUT_MS);
    try {
        createOrCheck();
    } catch (const DamagedHistory&) {
        throw;
    } catch (const base::Error& e) {
        if (isDamage(*m_db))
            throw DamagedHistory(e.userText());
        throw;
    }
}

void HistoryStore::createOrCheck()
{
    // The look and the creation are one write transaction: a process opening the file
    // while another creates it waits, and never sees a half-made history.
    {
        Transaction t(*m_db);
        const qint64 application = pragmaNumber(*m_db, "application_id");
        const qint64 schema = pragmaNumber(*m_db, "user_version");
        qint64 objects = 0;
        {
            store::SqliteStatement count(*m_db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
            objects = count.step() ? count.value(0).toLongLong() : 0;
        }
        if (application == 0 && schema == 0 && objects == 0) {
            m_db->exec(QStringLiteral(
                "CREATE TABLE contents(id INTEGER PRIMARY KEY AUTOINCREMENT, digest BLOB NOT NULL UNIQUE, size INTEGER NOT NULL, "
                "base INTEGER REFERENCES contents(id), data BLOB NOT NULL);"
                "CREATE TABLE versions(id INTEGER PRIMARY KEY, file TEXT NOT NULL COLLATE NOCASE, "
                "number INTEGER NOT NULL, saved_at INTEGER NOT NULL, cause TEXT NOT NULL, user TEXT NOT NULL, "
                "content INTEGER NOT NULL REFERENCES contents(id), UNIQUE(file, number));"
                "PRAGMA application_id=%1; PRAGMA user_version=%2;")
                             .arg(APPLICATION_ID)
                             .arg(SCHEMA_VERSION));
        } else if (application != APPLICATION_ID || schema != SCHEMA_VERSION) {
            throw DamagedHistory(QStringLiteral("Il file %1 non è uno storico delle versioni di questo programma.")
                                     .arg(QFileInfo(m_path).fileName()));
        }
        t.commit();
    }
    {
        store::SqliteStatement check(*m_db, QStringLiteral("PRAGMA quick_check"));
        if (!check.step() || check.value(0).toString() != u"ok")
            throw DamagedHistory(QStringLiteral("Il file %1 è danneggiato.").arg(QFileInfo(m_path).fileName()));
    }
    useWriteAheadLog();
    // WAL commits need no sync of their own; a power cut may lose the last versions,
    // never the file's consistency.
    m_db->exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

void HistoryStore::useWriteAheadLog()
{
    {
        store::SqliteStatement mode(*m_db, QStringLiteral("PRAGMA journal_mode"));
        if (mode.step() && mode.value(0).toString().compare(u"wal", Qt::CaseInsensitive) == 0)
            return;
    }
    // Only the first opening of a new file gets here. The switch needs the file to itself,
    // and SQLite does not wait for it as it waits for a lock: a second process opening the
    // new file at the same moment is waited for here.
    const QDeadlineTimer deadline(BUSY_TIMEOUT_MS);
    for (;;) {
        try {
            m_db->exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            return;
        } catch (const base::Error&) {
            const int code = sqlite3_errcode(m_db->handle()) & 0xff;
            if ((code != SQLITE_BUSY && code != SQLITE_LOCKED) || deadline.hasExpired())
                throw;
        }
        QThread::msleep(5);
    }
}

void HistoryStore::moveAside()
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target;
    for (int n = 0;; ++n) {
        target = m_path + QStringLiteral(".danneggiato-") + stamp + (n ? QStringLiteral("-%1").arg(n) : QString());
        if (!QFileInfo::exists(target))
            break;
    }
    if (!QFile::rename(m_path, target))
        throw base::Error(QStringLiteral("Il file %1 è danneggiato e non si può spostare.")
                              .arg(QFileInfo(m_path).fileName()));
    // The journal files belong to the damaged file and go with it.
    for (const char* suffix : {"-wal", "-shm"}) {
        const QString side = m_path + QLatin1String(suffix);
        if (QFileInfo::exists(side))
            QFile::rename(side, target + QLatin1String(suffix));
    }
    m_movedAside = target;
}

bool HistoryStore::record(const QString& file, const QByteArray& bytes, const QString& cause, const QString& user,
                          const QDateTime& at)
{
    const QByteArray digest = contentDigest(bytes);
    Transaction t(*m_db);
    Prepared& p = prepared();
    int last = 0;
    qint64 newestBase = 0;
    {
        const Reused use(p.newest);
        p.newest.bind(1, file);
        if (p.newest.step()) {
            if (p.newest.blob(1) == digest)
                return false;
            last = static_cast<int>(p.newest.value(0).toLongLong());
            newestBase = p.newest.value(2).toLongLong();
        }
    }
    qint64 content = 0;
    {
        const Reused use(p.known);
        p.known.bindBlob(1, digest);
        if (p.known.step())
            content = p.known.value(0).toLongLong();
    }
    if (content == 0) {
        // Against the whole content the file's newest version starts from, when that is
        // much smaller: never a chain, so any version reads from two contents at most.
        QByteArray data;
        qint64 base = 0;
        if (newestBase != 0) {
            data = m_deflater->compress(lineDelta(wholeContent(newestBase), bytes));
            base = newestBase;
        }
        // A delta of a few lines is taken at once; a larger one only when it beats the whole.
        if (base == 0 || data.size() * 32 > bytes.size()) {
            QByteArray whole = m_deflater->compress(bytes);
            if (base == 0 || data.size() * 4 >= whole.size()) {
                data = std::move(whole);
                base = 0;
            }
        }
        const Reused use(p.insertContent);
        p.insertContent.bindBlob(1, digest);
        p.insertContent.bindInteger(2, bytes.size());
        if (base != 0)
            p.insertContent.bindInteger(3, base);
        p.insertContent.bindBlob(4, data);
        p.insertContent.step();
        content = sqlite3_last_insert_rowid(m_db->handle());
    }
    const Reused use(p.addVersion);
    p.addVersion.bind(1, file);
    p.addVersion.bindInteger(2, last + 1);
    p.addVersion.bindInteger(3, at.toMSecsSinceEpoch());
    p.addVersion.bind(4, cause);
    p.addVersion.bind(5, user);
    p.addVersion.bindInteger(6, content);
    p.addVersion.step();
    t.commit();
    return true;
}

std::vector<Version> HistoryStore::versions(const QString& file) const
{
    store::SqliteStatement s(*m_db, QStringLiteral("SELECT v.number, v.saved_at, v.cause, v.user, c.size "
                                                   "FROM versions v JOIN contents c ON c.id = v.content "
                                                   "WHERE v.file = ?1 ORDER BY v.number"));
    s.bind(1, file);
    std::vector<Version> out;
    while (s.step()) {
        Version v;
        v.number = static_cast<int>(s.value(0).toLongLong());
        v.savedAt = QDateTime::fromMSecsSinceEpoch(s.value(1).toLongLong());
        v.cause = s.value(2).toString();
        v.user = s.value(3).toString();
        v.size = s.value(4).toLongLong();
        out.push_back(v);
    }
    return out;
}

QByteArray HistoryStore::wholeContent(qint64 id) const
{
    if (m_cachedId == id)
        return m_cached;
    store::SqliteStatement s(*m_db, QStringLiteral("SELECT data FROM contents WHERE id = ?1 AND base IS NULL"));
    s.bindInteger(1, id);
    if (!s.step())
        throw base::Error(QStringLiteral("Lo storico delle versioni è danneggiato."));
    m_cached = qUncompress(s.blob(0));
    m_cachedId = id;
    return m_cached;
}

QByteArray HistoryStore::content(const QString& file, int number) const
{
    QByteArray digest;
    qint64 size = 0;
    qint64 base = 0;
    QByteArray data;
    {
        store::SqliteStatement s(*m_db, QStringLiteral("SELECT c.digest, c.size, c.base, c.data FROM versions v "
                                                       "JOIN contents c ON c.id = v.content "
                                                       "WHERE v.file = ?1 AND v.number = ?2"));
        s.bind(1, file);
        s.bindInteger(2, number);
        if (!s.step())
            throw base::Error(QStringLiteral("La versione %1 di %2 non è nello storico.").arg(number).arg(file));
        digest = s.blob(0);
        size = s.value(1).toLongLong();
        base = s.value(2).toLongLong();
        data = qUncompress(s.blob(3));
    }
    const QByteArray bytes = base != 0 ? applyLineDelta(wholeContent(base), data) : data;
    if (bytes.size() != size || contentDigest(bytes) != digest)
        throw base::Error(QStringLiteral("La versione %1 di %2 nello storico è danneggiata.").arg(number).arg(file));
    return bytes;
}

int HistoryStore::thin(const QDateTime& now, const Retention& retention)
{
    const qint64 dayMs = 24LL * 60 * 60 * 1000;
    const qint64 allFrom = now.toMSecsSinceEpoch() - retention.allDays * dayMs;
    const qint64 dailyFrom = now.toMSecsSinceEpoch() - retention.dailyDays * dayMs;

    Transaction t(*m_db);
    std::vector<qint64> doomed;
    {
        // Newest first within each file: the first version met on a day is the one kept.
        store::SqliteStatement s(*m_db, QStringLiteral("SELECT id, file, saved_at, number = (SELECT MAX(number) FROM "
                                                       "versions w WHERE w.file = v.file) FROM versions v "
                                                       "WHERE saved_at < ?1 ORDER BY file, saved_at DESC, number DESC"));
        s.bindInteger(1, allFrom);
        std::map<std::pair<QString, QDate>, bool> keptDay;
        while (s.step()) {
            const qint64 id = s.value(0).toLongLong();
            const QString file = s.value(1).toString().toCaseFolded();
            const qint64 at = s.value(2).toLongLong();
            const bool newest = s.value(3).toLongLong() != 0;
            const QDate day = QDateTime::fromMSecsSinceEpoch(at).date();
            bool& dayTaken = keptDay[{file, day}];
            const bool keep = newest || (at >= dailyFrom && !dayTaken);
            if (keep)
                dayTaken = true;
            else
                doomed.push_back(id);
        }
    }
    {
        store::SqliteStatement remove(*m_db, QStringLiteral("DELETE FROM versions WHERE id = ?1"));
        for (const qint64 id : doomed) {
            remove.bindInteger(1, id);
            remove.step();
            remove.reset();
        }
    }
    if (!doomed.empty()) {
        // Contents no version uses, and then whole contents no remaining one starts from.
        for (int pass = 0; pass < 2; ++pass)
            m_db->exec(QStringLiteral("DELETE FROM contents WHERE id NOT IN (SELECT content FROM versions) AND id NOT "
                                      "IN (SELECT base FROM contents WHERE base IS NOT NULL)"));
    }
    t.commit();
    return static_cast<int>(doomed.size());
}

} // namespace history
