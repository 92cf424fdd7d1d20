#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace store {

class SqliteConnection;

/// One prepared statement of a SqliteConnection, finalized when destroyed. Failures
/// throw base::Error with the connection's file name.
class SqliteStatement
{
public:
    SqliteStatement(const SqliteConnection& connection, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    /// Parameters count from 1.
    void bind(int index, const QString& text);
    void bind(int index, double value);
    void bindInteger(int index, qint64 value);
    void bindBlob(int index, const QByteArray& bytes);

    /// Runs the statement to its next row; false when there are no more rows.
    bool step();
    /// Makes the statement ready to run again with new parameters.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    /// The value of a column of the current row: QString, qint64, double, or a null
    /// QVariant for NULL.
    QVariant value(int column) const;
    /// The bytes of a BLOB column of the current row.
    QByteArray blob(int column) const;

private:
    const SqliteConnection& m_connection;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace store
