/*
 * Runs one SQL statement through the SQLite C API: the constructor compiles it, the bind calls
 * fill its parameters, step moves from row to row and the column readers work on the row reached.
 * A new round of binding needs reset first. The connection is held by reference for the error
 * texts, so it must outlive the statement.
 */
#include "store/sqlite_statement.h"

#include <sqlite3.h>

#include "base/error.h"
#include "store/sqlite_connection.h"

namespace store {

SqliteStatement::SqliteStatement(const SqliteConnection& connection, const QString& sql)
    : m_connection(connection)
{
    Q_ASSERT(connection.isOpen());
    const QByteArray utf8 = sql.toUtf8();
    // The length counts UTF-8 bytes, not characters: "è" is one character but two bytes. With no
    // tail pointer, only the first statement in the text is compiled.
    if (sqlite3_prepare_v2(connection.handle(), utf8.constData(), static_cast<int>(utf8.size()), &m_stmt,
                           nullptr) != SQLITE_OK) {
        // A constructor that throws gets no destructor call, so the handle is released here.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw base::Error(connection.failure(QStringLiteral("Errore nella lettura di")));
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::bind(int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since `utf8` is gone when this method returns.
    if (sqlite3_bind_text(m_stmt, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        throw base::Error(m_connection.failure(QStringLiteral("Errore nell'archivio")));
}

void SqliteStatement::bind(int index, double value)
{
    if (sqlite3_bind_double(m_stmt, index, value) != SQLITE_OK)
        throw base::Error(m_connection.failure(QStringLiteral("Errore nell'archivio")));
}

void SqliteStatement::bindInteger(int index, qint64 value)
{
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        throw base::Error(m_connection.failure(QStringLiteral("Errore nell'archivio")));
}

void SqliteStatement::bindBlob(int index, const QByteArray& bytes)
{
    // An empty QByteArray may have no data pointer, which SQLite would store as NULL.
    static const char none = 0;
    const char* data = bytes.isEmpty() ? &none : bytes.constData();
    if (sqlite3_bind_blob64(m_stmt, index, data, static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        throw base::Error(m_connection.failure(QStringLiteral("Errore nell'archivio")));
}

bool SqliteStatement::step()
{
    switch (sqlite3_step(m_stmt)) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        return false;
    default:
        throw base::Error(m_connection.failure(QStringLiteral("Errore nell'archivio")));
    }
}

void SqliteStatement::reset()
{
    // The result is ignored because it repeats the error of the last run, which step has already
    // thrown.
    sqlite3_reset(m_stmt);
    // sqlite3_reset keeps the old parameters; without this, one left unbound would reuse the
    // previous round's value instead of NULL.
    sqlite3_clear_bindings(m_stmt);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QVariant SqliteStatement::value(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_column_int64(m_stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, column);
    case SQLITE_NULL:
        return {};
    default: {
        // The text is fetched before its byte count, so that the count belongs to the UTF-8 form.
        // BLOB columns come through here too.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column));
    }
    }
}

QByteArray SqliteStatement::blob(int column) const
{
    // SQLite gives a null pointer for NULL and for a zero-length BLOB, so both become an empty
    // array. The bytes are copied because the next step invalidates the pointer.
    const void* data = sqlite3_column_blob(m_stmt, column);
    const int size = sqlite3_column_bytes(m_stmt, column);
    return data ? QByteArray(static_cast<const char*>(data), size) : QByteArray();
}

} // namespace store
