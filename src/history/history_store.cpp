#include "history/history_store.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sqlite3.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "base/error.h"
#include "history/content_codec.h"
#include "history/password_entry.h"
#include "store/data_files.h"
#include "store/entity_settings.h"
#include "store/sqlite_connection.h"
#include "store/sqlite_statement.h"

namespace history {

namespace {

/// Marks a SQLite file as this program's history ("CAst").
constexpr qint64 APPLICATION_ID = 0x43417374;
/// 1: the versions of Ente.ini may hold the password; 2: they never do. The tables are the
/// same in both.
constexpr qint64 FIRST_SCHEMA_VERSION = 1;
constexpr qint64 SCHEMA_VERSION = 2;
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

/// A stored content that does not read back; the file itself is readable.
class DamagedContent : public base::Error
{
public:
    using base::Error::Error;
};

/// Runs `work`; a failure that means the file is damaged comes out as DamagedHistory.
/// The engine's failure is looked at here, before anything else (a rollback) can run
/// another statement: an open transaction must outlive this call.
template <typename Work>
auto damageAware(const store::SqliteConnection& db, Work work) -> decltype(work())
{
    try {
        return work();
    } catch (const DamagedHistory&) {
        throw;
    } catch (const base::Error& e) {
        if (isDamage(db))
            throw DamagedHistory(e.userText());
        throw;
    }
}

/// The history files whose structure this process has checked, each by its path and its
/// identity: a file put in place of a checked one is checked again.
struct CheckedFiles
{
    std::mutex mutex;
    std::set<QString> files;
    int checks = 0;
};

CheckedFiles& checkedFiles()
{
    static CheckedFiles checked;
    return checked;
}

QString identityOf(const QString& path)
{
    const QFileInfo info(path);
    QString key = info.canonicalFilePath();
    if (key.isEmpty())
        key = info.absoluteFilePath();
#ifdef Q_OS_UNIX
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0)
        key += QStringLiteral("|%1:%2").arg(qulonglong(status.st_dev)).arg(qulonglong(status.st_ino));
#endif
    return key;
}

/// Takes away what others may do with `path`, when it exists.
void tighten(const QString& path)
{
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
    constexpr QFileDevice::Permissions owner =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileInfo info(path);
    if (!info.exists())
        return;
    const QFileDevice::Permissions now = info.permissions();
    if (now & others)
        QFile::setPermissions(path, now & owner);
}

/// Makes the history at `path` the owner's alone before SQLite opens it: a missing file is
/// created so (SQLite would create it as the umask allows, and gives its -wal and -shm
/// files the permissions of the database file), an existing one and the files beside it
/// (its journals, its damaged copies moved aside) are tightened. An existing file is never
/// opened here: closing a descriptor of a file drops every lock this process holds on it,
/// an open connection's included.
void keepOwnerOnly(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        QFile created(path);
        // A file another process creates meanwhile is tightened below.
        if (created.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            created.close();
    }
    const QFileInfo info(path);
    for (const char* suffix : {"", "-wal", "-shm"})
        tighten(path + QLatin1String(suffix));
    const QStringList aside = info.dir().entryList({info.fileName() + QStringLiteral(".danneggiato-*")}, QDir::Files);
    for (const QString& name : aside)
        tighten(info.dir().filePath(name));
}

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

QString HistoryStore::fileName()
{
    return store::historyFileName();
}

int HistoryStore::structureChecks()
{
    CheckedFiles& checked = checkedFiles();
    const std::lock_guard lock(checked.mutex);
    return checked.checks;
}

HistoryStore::HistoryStore(const QString& path, Use use)
    : m_path(path)
    , m_use(use)
    , m_deflater(std::make_unique<Deflater>(COMPRESSION_LEVEL))
{
    if (m_use == Use::Read) {
        openForReading();
        return;
    }
    openAnew();
    // Deleted or replaced while it was being opened: the file now at the path is the history.
    if (replaced()) {
        close();
        openAnew();
    }
}

HistoryStore::~HistoryStore()
{
    close();
}

void HistoryStore::close() noexcept
{
    m_prepared.reset();
    // The log is emptied into the old file: left at the path, SQLite would take it for the
    // log of the file that is there now.
    if (m_db && replaced())
        sqlite3_exec(m_db->handle(), "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    m_db.reset();
    m_cachedId = 0;
    m_cached.clear();
}

void HistoryStore::openAnew()
{
    try {
        open();
    } catch (const DamagedHistory&) {
        close();
        moveAside();
        open();
    }
}

void HistoryStore::restartAfterDamage()
{
    close();
    moveAside();
    open();
}

void HistoryStore::openForReading()
{
    const QString name = QFileInfo(m_path).fileName();
    if (!QFileInfo(m_path).isFile())
        throw base::Error(QStringLiteral("Lo storico delle versioni è vuoto."));
    // Opened as a writer would open it, so that SQLite removes the log files it makes for
    // the reading when it closes, and the file is left as it was; the connection itself
    // writes nothing.
    m_db = std::make_unique<store::SqliteConnection>(store::SqliteConnection::openForWriting(m_path, name));
    sqlite3_busy_timeout(m_db->handle(), BUSY_TIMEOUT_MS);
    m_db->exec(QStringLiteral("PRAGMA query_only=1"));
    try {
        const qint64 application = pragmaNumber(*m_db, "application_id");
        const qint64 schema = pragmaNumber(*m_db, "user_version");
        if (application != APPLICATION_ID || (schema != SCHEMA_VERSION && schema != FIRST_SCHEMA_VERSION))
            throw DamagedHistory(QString());
        checkStructure();
    } catch (const base::Error&) {
        throw base::Error(QStringLiteral("Il file %1 non è leggibile come storico delle versioni di questo programma: "
                                         "il programma lo mette da parte e ne avvia uno nuovo al prossimo salvataggio.")
                              .arg(name));
    }
}

void HistoryStore::open()
{
    if (store::dataFileAccess(QFileInfo(m_path).fileName()) == base::FileAccess::Private)
        keepOwnerOnly(m_path);
    m_db = std::make_unique<store::SqliteConnection>(
        store::SqliteConnection::openForWriting(m_path, QFileInfo(m_path).fileName()));
    sqlite3_busy_timeout(m_db->handle(), BUSY_TIMEOUT_MS);
    damageAware(*m_db, [this] { createOrCheck(); });
}

void HistoryStore::createOrCheck()
{
    // The look and the creation are one write transaction: a process opening the file
    // while another creates it waits, and never sees a half-made history.
    bool created = false;
    qint64 schema = 0;
    {
        std::optional<Transaction> t;
        damageAware(*m_db, [&] {
            t.emplace(*m_db);
            const qint64 application = pragmaNumber(*m_db, "application_id");
            schema = pragmaNumber(*m_db, "user_version");
            qint64 objects = 0;
            qint64 tables = 0;
            {
                store::SqliteStatement count(
                    *m_db, QStringLiteral("SELECT COUNT(*), COUNT(CASE WHEN type = 'table' AND name IN ('contents', "
                                          "'versions') THEN 1 END) FROM sqlite_master"));
                if (count.step()) {
                    objects = count.value(0).toLongLong();
                    tables = count.value(1).toLongLong();
                }
            }
            if (application == 0 && schema == 0 && objects == 0) {
                m_db->exec(QStringLiteral(
                               "CREATE TABLE contents(id INTEGER PRIMARY KEY AUTOINCREMENT, digest BLOB NOT NULL UNIQUE, "
                               "size INTEGER NOT NULL, base INTEGER REFERENCES contents(id), data BLOB NOT NULL);"
                               "CREATE TABLE versions(id INTEGER PRIMARY KEY, file TEXT NOT NULL COLLATE NOCASE, "
                               "number INTEGER NOT NULL, saved_at INTEGER NOT NULL, cause TEXT NOT NULL, user TEXT NOT "
                               "NULL, content INTEGER NOT NULL REFERENCES contents(id), UNIQUE(file, number));"
                               "PRAGMA application_id=%1; PRAGMA user_version=%2;")
                               .arg(APPLICATION_ID)
                               .arg(SCHEMA_VERSION));
                created = true;
                schema = SCHEMA_VERSION;
            } else if (application != APPLICATION_ID ||
                       (schema != SCHEMA_VERSION && schema != FIRST_SCHEMA_VERSION) || tables != 2) {
                throw DamagedHistory(QStringLiteral("Il file %1 non è uno storico delle versioni di questo programma.")
                                         .arg(QFileInfo(m_path).fileName()));
            }
            t->commit();
        });
    }
    // A file made just now needs no check.
    if (!created)
        checkStructure();
    if (schema == FIRST_SCHEMA_VERSION) {
        std::optional<Transaction> t;
        damageAware(*m_db, [&] {
            t.emplace(*m_db);
            // Another process may have done it meanwhile.
            if (pragmaNumber(*m_db, "user_version") == FIRST_SCHEMA_VERSION)
                dropStoredPasswords();
            t->commit();
        });
    }
    useWriteAheadLog();
    // WAL commits need no sync of their own; a power cut may lose the last versions,
    // never the file's consistency.
    m_db->exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    if (schema == FIRST_SCHEMA_VERSION) {
        // The pages that held a password, now zeros, go from the log into the file, and the
        // log is cut to nothing. Readers of other processes may hold it back; it then
        // happens at a later checkpoint.
        sqlite3_exec(m_db->handle(), "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    }
}

void HistoryStore::checkStructure()
{
    CheckedFiles& checked = checkedFiles();
    const QString identity = identityOf(m_path);
    {
        const std::lock_guard lock(checked.mutex);
        if (checked.files.count(identity))
            return;
        ++checked.checks;
    }
    // The versions are read by every recording and every list, and are small: checked
    // whole. Of the contents, most of the file, every recording reads the index of their
    // digests, checked whole, and the way to the newest of them; each content itself is
    // checked where it is read (its digest at every read, its pages by SQLite, a damage
    // met while recording moving the file aside then).
    const QString damaged = QStringLiteral("Il file %1 è danneggiato.").arg(QFileInfo(m_path).fileName());
    {
        store::SqliteStatement check(*m_db, QStringLiteral("PRAGMA quick_check(versions)"));
        if (!check.step() || check.value(0).toString() != u"ok")
            throw DamagedHistory(damaged);
    }
    for (const char* sql : {"SELECT COUNT(*) FROM contents", "SELECT MAX(id) FROM contents"}) {
        store::SqliteStatement read(*m_db, QLatin1String(sql));
        if (!read.step())
            throw DamagedHistory(damaged);
    }
    const std::lock_guard lock(checked.mutex);
    checked.files.insert(identity);
}

void HistoryStore::dropStoredPasswords()
{
    // Every version of Ente.ini whose content, or the whole content it is a delta against,
    // holds a password is given a whole content without it; the contents no version uses
    // any more then go, their pages overwritten with zeros.
    const QString file = store::entitySettingsFileName();
    struct Stored
    {
        qint64 version;
        qint64 content;
        qint64 base;
    };
    std::vector<Stored> stored;
    {
        store::SqliteStatement s(*m_db, QStringLiteral("SELECT v.id, v.content, COALESCE(c.base, 0) FROM versions v "
                                                       "JOIN contents c ON c.id = v.content WHERE v.file = ?1"));
        s.bind(1, file);
        while (s.step())
            stored.push_back({s.value(0).toLongLong(), s.value(1).toLongLong(), s.value(2).toLongLong()});
    }
    bool changed = false;
    for (const Stored& v : stored) {
        std::optional<QByteArray> bytes;
        bool baseHolds = false;
        try {
            bytes = storedContent(v.content);
            if (v.base != 0) {
                const QByteArray base = wholeContent(v.base);
                baseHolds = withoutPassword(file, base) != base;
            }
        } catch (const DamagedContent&) {
        }
        // A content that does not read back whole cannot be rewritten: it stays, and reads
        // as damaged as before.
        if (!bytes)
            continue;
        const QByteArray kept = withoutPassword(file, *bytes);
        if (kept == *bytes && !baseHolds)
            continue;
        const QByteArray digest = contentDigest(kept);
        qint64 content = 0;
        {
            store::SqliteStatement known(*m_db, QStringLiteral("SELECT id FROM contents WHERE digest = ?1"));
            known.bindBlob(1, digest);
            if (known.step())
                content = known.value(0).toLongLong();
        }
        if (content == 0) {
            store::SqliteStatement insert(*m_db, QStringLiteral("INSERT INTO contents(digest, size, base, data) "
                                                                "VALUES(?1, ?2, NULL, ?3)"));
            insert.bindBlob(1, digest);
            insert.bindInteger(2, kept.size());
            insert.bindBlob(3, m_deflater->compress(kept));
            insert.step();
            content = sqlite3_last_insert_rowid(m_db->handle());
        }
        store::SqliteStatement update(*m_db, QStringLiteral("UPDATE versions SET content = ?1 WHERE id = ?2"));
        update.bindInteger(1, content);
        update.bindInteger(2, v.version);
        update.step();
        changed = true;
    }
    if (changed) {
        m_db->exec(QStringLiteral("PRAGMA secure_delete=ON"));
        for (int pass = 0; pass < 2; ++pass)
            m_db->exec(QStringLiteral("DELETE FROM contents WHERE id NOT IN (SELECT content FROM versions) AND id NOT "
                                      "IN (SELECT base FROM contents WHERE base IS NOT NULL)"));
        m_db->exec(QStringLiteral("PRAGMA secure_delete=OFF"));
    }
    m_db->exec(QStringLiteral("PRAGMA user_version=%1").arg(SCHEMA_VERSION));
    m_cachedId = 0;
    m_cached.clear();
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
    {
        CheckedFiles& checked = checkedFiles();
        const QString identity = identityOf(m_path);
        const std::lock_guard lock(checked.mutex);
        checked.files.erase(identity);
    }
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

bool HistoryStore::replaced() const
{
    if (!m_db)
        return false;
    int moved = 0;
    if (sqlite3_file_control(m_db->handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0)
        return true;
    // Where the engine cannot tell, a file that is gone is noticed all the same.
    return !QFileInfo::exists(m_path);
}

bool HistoryStore::record(const QString& file, const QByteArray& bytes, const QString& cause, const QString& user,
                          const QDateTime& at)
{
    const QByteArray kept = withoutPassword(file, bytes);
    try {
        return addVersion(file, kept, cause, user, at);
    } catch (const DamagedHistory&) {
        // A damage in a part of the file that the opening does not check.
        restartAfterDamage();
    }
    return addVersion(file, kept, cause, user, at);
}

bool HistoryStore::addVersion(const QString& file, const QByteArray& bytes, const QString& cause,
                              const QString& user, const QDateTime& at)
{
    const QByteArray digest = contentDigest(bytes);
    std::optional<Transaction> t;
    return damageAware(*m_db, [&] {
        t.emplace(*m_db);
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
                try {
                    data = m_deflater->compress(lineDelta(wholeContent(newestBase), bytes));
                    base = newestBase;
                } catch (const DamagedContent&) {
                    // Stored whole instead, and readable without it.
                }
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
        t->commit();
        return true;
    });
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
    store::SqliteStatement s(*m_db, QStringLiteral("SELECT data, size FROM contents WHERE id = ?1 AND base IS NULL"));
    s.bindInteger(1, id);
    std::optional<QByteArray> bytes;
    if (s.step())
        bytes = decodeContent(s.blob(0), s.value(1).toLongLong(), nullptr);
    if (!bytes)
        throw DamagedContent(QStringLiteral("Lo storico delle versioni è danneggiato."));
    m_cached = std::move(*bytes);
    m_cachedId = id;
    return m_cached;
}

std::optional<QByteArray> HistoryStore::storedContent(qint64 id) const
{
    QByteArray digest;
    qint64 size = 0;
    qint64 base = 0;
    QByteArray data;
    {
        store::SqliteStatement s(*m_db, QStringLiteral("SELECT digest, size, base, data FROM contents WHERE id = ?1"));
        s.bindInteger(1, id);
        if (!s.step())
            return std::nullopt;
        digest = s.blob(0);
        size = s.value(1).toLongLong();
        base = s.value(2).toLongLong();
        data = s.blob(3);
    }
    QByteArray whole;
    if (base != 0)
        whole = wholeContent(base);
    std::optional<QByteArray> bytes = decodeContent(data, size, base != 0 ? &whole : nullptr);
    if (!bytes || contentDigest(*bytes) != digest)
        return std::nullopt;
    return bytes;
}

QByteArray HistoryStore::content(const QString& file, int number) const
{
    qint64 id = 0;
    {
        store::SqliteStatement s(*m_db, QStringLiteral("SELECT content FROM versions WHERE file = ?1 AND number = ?2"));
        s.bind(1, file);
        s.bindInteger(2, number);
        if (!s.step())
            throw base::Error(QStringLiteral("La versione %1 di %2 non è nello storico.").arg(number).arg(file));
        id = s.value(0).toLongLong();
    }
    const std::optional<QByteArray> bytes = storedContent(id);
    if (!bytes)
        throw base::Error(QStringLiteral("La versione %1 di %2 nello storico è danneggiata.").arg(number).arg(file));
    // A history written before passwords were left out, not yet cleaned, never shows one.
    return withoutPassword(file, *bytes);
}

int HistoryStore::thin(const QDateTime& now, const Retention& retention)
{
    try {
        return removeOldVersions(now, retention);
    } catch (const DamagedHistory&) {
        // A damage in a part of the file that the opening does not check; the new history
        // has nothing to remove.
        restartAfterDamage();
    }
    return 0;
}

int HistoryStore::removeOldVersions(const QDateTime& now, const Retention& retention)
{
    const qint64 dayMs = 24LL * 60 * 60 * 1000;
    const qint64 allFrom = now.toMSecsSinceEpoch() - retention.allDays * dayMs;
    const qint64 dailyFrom = now.toMSecsSinceEpoch() - retention.dailyDays * dayMs;

    std::optional<Transaction> t;
    return damageAware(*m_db, [&] {
        t.emplace(*m_db);
        std::vector<qint64> doomed;
        {
            // Newest first within each file: the first version met on a day is the one kept.
            store::SqliteStatement s(*m_db,
                                     QStringLiteral("SELECT id, file, saved_at, number = (SELECT MAX(number) FROM "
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
                m_db->exec(QStringLiteral("DELETE FROM contents WHERE id NOT IN (SELECT content FROM versions) AND "
                                          "id NOT IN (SELECT base FROM contents WHERE base IS NOT NULL)"));
        }
        t->commit();
        return static_cast<int>(doomed.size());
    });
}

} // namespace history
