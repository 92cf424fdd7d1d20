/*
 * Owns a SQLite handle and turns the engine's result codes into exceptions with readable messages.
 * Both factories go through open(), which sets up the handle before anyone can prepare a statement
 * on it. Ownership moves with the object and leaves the source closed, so a handle has one owner
 * at a time.
 */
#include "store/sqlite_connection.h"

#include <sqlite3.h>
#include <utility>

#include "base/error.h"

namespace store {

namespace {

/// The engine's reasons in the user's language, for the failures a user can meet.
QString reasonText(int code)
{
    // The low byte is the primary code, the rest a detail. A failed read is 266, and 266 & 0xff is
    // 10, SQLITE_IOERR. The default branch prints the full code.
    switch (code & 0xff) {
    case SQLITE_CANTOPEN:
        return QStringLiteral("il file non esiste o non si può aprire");
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return QStringLiteral("il file è danneggiato o non è un archivio valido");
    case SQLITE_READONLY:
        return QStringLiteral("l'archivio è aperto in sola lettura");
    case SQLITE_FULL:
        return QStringLiteral("il disco è pieno");
    case SQLITE_IOERR:
        return QStringLiteral("errore di lettura o scrittura sul disco");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("il file è in uso da un altro programma");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("accesso negato");
    default:
        return QStringLiteral("errore %1 dell'archivio").arg(code);
    }
}

} // namespace

SqliteConnection::SqliteConnection(sqlite3* db, QString displayName)
    : m_db(db)
    , m_displayName(std::move(displayName))
{
}

SqliteConnection::~SqliteConnection()
{
    // The v2 form accepts statements that are still open and delays the release until they are
    // finalized, which suits a destructor that cannot report failure.
    if (m_db)
        sqlite3_close_v2(m_db);
}

SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
    , m_displayName(std::move(other.m_displayName))
{
}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept
{
    if (this != &other) {
        // The handle held so far is closed first. Assigning an empty SqliteConnection is therefore
        // a way to close without an exception.
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = std::exchange(other.m_db, nullptr);
        m_displayName = std::move(other.m_displayName);
    }
    return *this;
}

SqliteConnection SqliteConnection::openReadOnly(const QString& path, const QString& displayName)
{
    return open(path, displayName, SQLITE_OPEN_READONLY, QStringLiteral("Impossibile aprire"));
}

SqliteConnection SqliteConnection::openForWriting(const QString& path, const QString& displayName)
{
    return open(path, displayName, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                         QStringLiteral("Impossibile creare"));
}

void SqliteConnection::close()
{
    if (!m_db)
        return;
    // Unlike the v2 form, this one refuses with SQLITE_BUSY while statements are open. m_db is
    // then kept, so the message can read the error code and the destructor can still release the
    // handle.
    if (sqlite3_close(m_db) != SQLITE_OK)
        throw base::Error(failure(QStringLiteral("Impossibile chiudere")));
    m_db = nullptr;
}

void SqliteConnection::exec(const QString& sql)
{
    Q_ASSERT(m_db);
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_exec(m_db, utf8.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw base::Error(failure(QStringLiteral("Errore nell'archivio")));
}

QString SqliteConnection::failure(const QString& what) const
{
    // The code is that of the latest call on this handle, so failure() must be called before any
    // other use of the connection. Without a handle the message reports SQLITE_MISUSE.
    const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_MISUSE;
    return what + QStringLiteral(" ") + m_displayName + QStringLiteral(": ") + reasonText(code) +
           QStringLiteral(".");
}

SqliteConnection SqliteConnection::open(const QString& path, const QString& displayName, int flags,
                                        const QString& what)
{
    sqlite3* db = nullptr;
    // The engine takes UTF-8 file names on every platform.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually provides a handle even when opening fails, and it holds the more detailed
        // code. It must be closed all the same; closing a null one does nothing.
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close_v2(db);
        throw base::Error(what + QStringLiteral(" ") + displayName + QStringLiteral(": ") + reasonText(code) +
                          QStringLiteral("."));
    }
    sqlite3_extended_result_codes(db, 1);
    // A double-quoted name that is no column must be an error, never a text constant.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    // The setting for queries is what makes the column probe of ReferenceDb work: otherwise a
    // missing "Codice" would be read as the text 'Codice' and the probe would succeed.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    return SqliteConnection(db, displayName);
}

} // namespace store
