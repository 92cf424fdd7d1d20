#pragma once

#include <QString>

struct sqlite3;

namespace store {

/// Owns one SQLite database connection; closes it when destroyed. Every failure throws
/// base::Error with an Italian text that names the file by `displayName`.
class SqliteConnection
{
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(SqliteConnection&& other) noexcept;
    SqliteConnection& operator=(SqliteConnection&& other) noexcept;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    /// Opens an existing database file for reading only: any statement that would
    /// change it fails. The file is not created when missing.
    static SqliteConnection openReadOnly(const QString& path, const QString& displayName);
    /// Opens a database file for writing, creating it when missing.
    static SqliteConnection openForWriting(const QString& path, const QString& displayName);

    bool isOpen() const noexcept { return m_db != nullptr; }
    /// Closes the connection; throws when a statement is still unfinished.
    void close();

    /// Runs statements that return no rows.
    void exec(const QString& sql);

    sqlite3* handle() const noexcept { return m_db; }
    const QString& displayName() const noexcept { return m_displayName; }

    /// The text of a failure of this connection: what was being done, the file's name
    /// and the engine's reason.
    QString failure(const QString& what) const;

private:
    SqliteConnection(sqlite3* db, QString displayName);
    static SqliteConnection open(const QString& path, const QString& displayName, int flags, const QString& what);

    sqlite3* m_db = nullptr;
    QString m_displayName;
};

} // namespace store
