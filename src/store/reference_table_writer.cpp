/*
 * Builds each reference file as a new database and swaps it in when finished. Both public methods
 * pass buildAndReplace a function that creates the table, inserts the rows and adds the index, all
 * inside one transaction. An exception at any of these steps skips the final commitWritten(), so
 * the target is not replaced.
 */
#include "store/reference_table_writer.h"

#include <functional>

#include <QFileInfo>

#include "base/error.h"
#include "base/safe_file.h"
#include "store/reference_schema.h"
#include "store/sqlite_connection.h"
#include "store/sqlite_statement.h"

namespace store {

namespace {

/// Version of the layout of the reference files, kept in the database header.
constexpr int LAYOUT_VERSION = 1;

/// Creates the database in a temporary file of the target's folder with `fill`, then
/// puts it in the target's place.
void buildAndReplace(const QString& target, const std::function<void(SqliteConnection&)>& fill)
{
    base::SafeFile file(target, base::FileAccess::Shared);
    {
        // The connection works on the temporary path but carries the target's file name, so error
        // messages name the file the user knows.
        SqliteConnection db =
            SqliteConnection::openForWriting(file.temporaryPath(), QFileInfo(target).fileName());
        db.exec(QStringLiteral("PRAGMA user_version = %1").arg(LAYOUT_VERSION));
        // One transaction around all rows spares a separate commit to disk for each insert.
        db.exec(QStringLiteral("BEGIN"));
        fill(db);
        db.exec(QStringLiteral("COMMIT"));
        // Closed explicitly, because the destructor could not report a failure. The database must
        // be complete and its handle released before the file is moved into place. This close
        // fails while a statement is open, so `fill` must have finalized its own by now; the local
        // `insert` of both callers ends with the lambda.
        db.close();
    }
    file.commitWritten();
}

} // namespace

void ReferenceTableWriter::writeInstitutions(const QList<InstitutionRecord>& rows, const QString& target)
{
    buildAndReplace(target, [&](SqliteConnection& db) {
        db.exec(QStringLiteral("CREATE TABLE \"%1\" (\"%2\" TEXT NOT NULL, \"%3\" TEXT NOT NULL, "
                               "\"%4\" TEXT NOT NULL)")
                    .arg(reference::institutionsTable(), reference::codCatast(), reference::codice(),
                         reference::denominazione()));
        SqliteStatement insert(db, QStringLiteral("INSERT INTO \"%1\" VALUES (?1, ?2, ?3)")
                                       .arg(reference::institutionsTable()));
        for (const InstitutionRecord& r : rows) {
            insert.bind(1, r.cadastralCode);
            insert.bind(2, r.code);
            insert.bind(3, r.name);
            insert.step();
            // A statement that has been stepped must be reset before new values can be bound for
            // the next row.
            insert.reset();
        }
        db.exec(QStringLiteral("CREATE INDEX \"%1_%2\" ON \"%1\" (\"%2\" COLLATE NOCASE)")
                    .arg(reference::institutionsTable(), reference::codCatast()));
    });
}

void ReferenceTableWriter::writeAmounts(const QList<AmountRecord>& rows, const QString& target)
{
    buildAndReplace(target, [&](SqliteConnection& db) {
        db.exec(QStringLiteral("CREATE TABLE \"%1\" (\"%2\" TEXT NOT NULL, \"%3\" TEXT NOT NULL, "
                               "\"%4\" REAL NOT NULL)")
                    .arg(reference::amountsTable(), reference::categoryCode(), reference::itemCode(),
                         reference::amount()));
        SqliteStatement insert(db, QStringLiteral("INSERT INTO \"%1\" VALUES (?1, ?2, ?3)").arg(reference::amountsTable()));
        for (const AmountRecord& r : rows) {
            insert.bind(1, r.categoryCode);
            insert.bind(2, r.itemCode);
            insert.bind(3, r.amount);
            insert.step();
            insert.reset();
        }
        // Also guards the data: two rows with the same category and item, say both with item
        // "015", make this statement fail, and the exception comes before COMMIT. Built after the
        // inserts, the index is made in one pass.
        db.exec(QStringLiteral("CREATE UNIQUE INDEX \"%1_%2_%3\" ON \"%1\" (\"%2\", \"%3\")")
                    .arg(reference::amountsTable(), reference::categoryCode(), reference::itemCode()));
    });
}

} // namespace store
