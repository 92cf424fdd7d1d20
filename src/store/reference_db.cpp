/*
 * Answers look-ups in two SQLite files, each behind its own connection. open() runs every file
 * through openTable, which proves that the expected columns exist. The public look-ups hand a list
 * of keys to locate, which turns it into SQL, runs a prepared statement and wraps the result in a
 * ReferenceRow; that row does the conversion to text or number. Queries need a successful open()
 * first, because connection() throws otherwise. Even const look-ups share and change the
 * statements in m_statements, so one must finish before the next starts.
 */
#include "store/reference_db.h"

#include <algorithm>
#include <sqlite3.h>
#include <utility>

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include "base/error.h"
#include "store/reference_schema.h"
#include "store/sqlite_statement.h"

namespace store {

namespace {

/// "ca_fold(text)": the text with its letter case folded, for look-ups that ignore
/// letter case beyond the ASCII letters the engine folds by itself.
void foldCase(sqlite3_context* context, int /*argc*/, sqlite3_value** argv)
{
    // NULL stays NULL, and in SQL a comparison with NULL is never true, so a row without the value
    // matches no key.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The text is fetched before its length is asked for: the first call may convert the value to
    // UTF-8, and the byte count must belong to that form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray folded = QString::fromUtf8(text, sqlite3_value_bytes(argv[0])).toCaseFolded().toUtf8();
    // SQLITE_TRANSIENT makes the engine take its own copy, since `folded` is gone when this
    // function returns.
    sqlite3_result_text(context, folded.constData(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

QString tableName(ReferenceDb::Table table)
{
    return table == ReferenceDb::Table::Institutions ? reference::institutionsTable() : reference::amountsTable();
}

QStringList tableFields(ReferenceDb::Table table)
{
    return table == ReferenceDb::Table::Institutions ? reference::institutionFields() : reference::amountFields();
}

QString quoted(const QString& identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

// Opens one file and makes sure it can serve the look-ups, so that a wrong file is reported at
// opening and not at the first query. The connection is handed over by move; the function
// registered on its handle goes with it.
SqliteConnection openTable(const base::ProgramFolder& folder, const QString& fileName, const QString& table,
                           const QStringList& fields, const QString& description)
{
    SqliteConnection connection =
        SqliteConnection::openReadOnly(ReferenceDb::filePath(folder, fileName), fileName);
    // Registered on this connection alone, so both tables need their own call.
    // SQLITE_DETERMINISTIC tells the engine that equal input gives equal output, which lets it
    // fold a bound key once instead of again for each row.
    if (sqlite3_create_function_v2(connection.handle(), "ca_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   foldCase, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw base::Error(connection.failure(QStringLiteral("Impossibile aprire")));
    QStringList columns;
    for (const QString& f : fields)
        columns << quoted(f);
    // Preparing this text is the whole test, as it is never stepped: the engine has to read the
    // schema and resolve the table and each column. It is also the first real read of the file,
    // because SQLite does not look at the content when opening.
    const QString probe = QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                          quoted(table) + QStringLiteral(" LIMIT 0");
    try {
        SqliteStatement check(connection, probe);
    } catch (const base::Error&) {
        // A missing table or column gives the general SQLITE_ERROR, and only that gets the message
        // about the table's contents. Other codes, such as a damaged or locked file, keep their
        // own message. The mask strips the extended part of the code.
        if ((sqlite3_errcode(connection.handle()) & 0xff) != SQLITE_ERROR)
            throw;
        throw base::Error(QStringLiteral("Il file ") + fileName + QStringLiteral(" non contiene ") + description +
                          QStringLiteral(" (campi ") + fields.join(QStringLiteral(", ")) + QStringLiteral(")."));
    }
    return connection;
}

} // namespace

ReferenceDb::ReferenceDb(base::ProgramFolder folder)
    : m_folder(std::move(folder))
{
}

ReferenceDb::~ReferenceDb() = default;

QString ReferenceDb::filePath(const base::ProgramFolder& folder, const QString& fileName)
{
    const QString own = folder.path(fileName);
    if (QFileInfo::exists(own))
        return own;
    const QString installed = QDir(folder.installDir()).filePath(fileName);
    // When neither file exists the program folder's path is returned, so the caller still has a
    // path and the failure appears on opening it.
    return QFileInfo::exists(installed) ? installed : own;
}

void ReferenceDb::open()
{
    close();
    try {
        m_amounts = openTable(m_folder, reference::amountsFile(), reference::amountsTable(),
                              reference::amountFields(), QStringLiteral("la tabella degli importi di riferimento"));
        m_institutions =
            openTable(m_folder, reference::institutionsFile(), reference::institutionsTable(),
                      reference::institutionFields(), QStringLiteral("la tabella delle istituzioni"));
    } catch (...) {
        // The amounts may already be open when the institutions fail. Assigning empty connections
        // closes them, so isOpen() never sees a half-open pair left by a failed open().
        m_amounts = SqliteConnection();
        m_institutions = SqliteConnection();
        throw;
    }
}

void ReferenceDb::close()
{
    // The statements go first: a connection closed with sqlite3_close_v2 while statements remain
    // lives on until the last is finalized, and would keep the file in use.
    m_statements.clear();
    m_institutions = SqliteConnection();
    m_amounts = SqliteConnection();
}

bool ReferenceDb::isOpen() const noexcept
{
    return m_institutions.isOpen() && m_amounts.isOpen();
}

const SqliteConnection& ReferenceDb::connection(Table table) const
{
    const SqliteConnection& c = table == Table::Institutions ? m_institutions : m_amounts;
    if (!c.isOpen())
        throw base::Error(QStringLiteral("L'archivio di riferimento ") +
                          (table == Table::Institutions ? reference::institutionsFile() : reference::amountsFile()) +
                          QStringLiteral(" non è aperto."));
    return c;
}

// Builds one condition for each key and joins them with AND. For the keys CODICE and VOCE,
// compared exactly, the text ends in WHERE "CODICE" = ?1 AND "VOCE" = ?2 ORDER BY rowid LIMIT 1.
// Values are only ever bound, never put into the text.
std::optional<ReferenceRow> ReferenceDb::locate(Table table, const QList<FieldValue>& keys,
                                                Qt::CaseSensitivity cs) const
{
    Q_ASSERT(!keys.isEmpty());
    const SqliteConnection& db = connection(table);
    const QStringList fields = tableFields(table);
    QStringList conditions;
    for (const FieldValue& key : keys) {
        // The name found here, not the caller's spelling, goes into the SQL. Only column names
        // from the schema can get there, and "codice" and "CODICE" lead to the same prepared
        // statement.
        const auto known = std::find_if(fields.begin(), fields.end(), [&](const QString& f) {
            return f.compare(key.field, Qt::CaseInsensitive) == 0;
        });
        if (known == fields.end())
            throw base::Error(QStringLiteral("Il campo ") + key.field + QStringLiteral(" non esiste nella tabella ") +
                              tableName(table) + QStringLiteral("."));
        // The list still lacks the condition being built, so its size plus one is the number of
        // this key: 1 for the first, 2 for the second. The binding loop below relies on the same
        // order.
        const QString parameter = QStringLiteral("?%1").arg(conditions.size() + 1);
        if (cs == Qt::CaseSensitive)
            conditions << quoted(*known) + QStringLiteral(" = ") + parameter;
        else
            conditions << QStringLiteral("ca_fold(") + quoted(*known) + QStringLiteral(") = ca_fold(") + parameter +
                              QLatin1Char(')');
    }
    QStringList columns;
    for (const QString& f : fields)
        columns << quoted(f);
    const QString sql = QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                        quoted(tableName(table)) + QStringLiteral(" WHERE ") +
                        conditions.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY rowid LIMIT 1");
    // The text contains the table name, so a statement is never reused on the other connection. If
    // preparing throws, the entry stays null and the next call tries again.
    std::unique_ptr<SqliteStatement>& prepared = m_statements[sql];
    if (!prepared)
        prepared = std::make_unique<SqliteStatement>(db, sql);
    SqliteStatement& query = *prepared;
    // Reset however the look-up ends, so that no read of the file stays open between two.
    const auto done = qScopeGuard([&query] { query.reset(); });
    for (qsizetype i = 0; i < keys.size(); ++i)
        query.bind(static_cast<int>(i + 1), keys.at(i).value);
    if (!query.step())
        return std::nullopt;
    QList<QVariant> values;
    for (int c = 0; c < query.columnCount(); ++c)
        values << query.value(c);
    // The columns were selected in the order of `fields`, which ReferenceRow needs to pair names
    // with values. The row is built before the guard resets the statement.
    return ReferenceRow(tableName(table), fields, values);
}

std::optional<ReferenceRow> ReferenceDb::institutionByCadastralCode(const QString& code) const
{
    // Unions and other institutions listed without a cadastral code are never found so.
    if (code.isEmpty())
        return std::nullopt;
    return locate(Table::Institutions, {{reference::codCatast(), code}}, Qt::CaseInsensitive);
}

std::optional<QString> ReferenceDb::igopCode(const QString& cadastralCode) const
{
    const std::optional<ReferenceRow> row = institutionByCadastralCode(cadastralCode);
    if (!row)
        return std::nullopt;
    QString code = row->text(reference::codice());
    // Blank text counts as no code, but a code that is found is returned as stored, without
    // trimming.
    if (code.trimmed().isEmpty())
        return std::nullopt;
    return code;
}

std::optional<QString> ReferenceDb::institutionName(const QString& cadastralCode) const
{
    const std::optional<ReferenceRow> row = institutionByCadastralCode(cadastralCode);
    if (!row)
        return std::nullopt;
    return row->text(reference::denominazione());
}

std::optional<double> ReferenceDb::referenceAmount(const QString& categoryCode, const QString& itemCode) const
{
    // Leaves the comparison at its case-sensitive default, so the conditions use the plain columns
    // without ca_fold.
    const std::optional<ReferenceRow> row =
        locate(Table::Amounts, {{reference::categoryCode(), categoryCode}, {reference::itemCode(), itemCode}});
    if (!row)
        return std::nullopt;
    return row->number(reference::amount());
}

bool ReferenceDb::hasAmounts() const
{
    // A statement of its own rather than a kept one: it is finalized on return, so no read stays
    // open.
    SqliteStatement query(connection(Table::Amounts),
                          QStringLiteral("SELECT 1 FROM ") + quoted(reference::amountsTable()) + QStringLiteral(" LIMIT 1"));
    return query.step();
}

QList<InstitutionRecord> ReferenceDb::institutions() const
{
    SqliteStatement query(connection(Table::Institutions),
                          QStringLiteral("SELECT ") + quoted(reference::codCatast()) + QLatin1Char(',') +
                              quoted(reference::codice()) + QLatin1Char(',') + quoted(reference::denominazione()) +
                              QStringLiteral(" FROM ") + quoted(reference::institutionsTable()) +
                              QStringLiteral(" ORDER BY rowid"));
    QList<InstitutionRecord> rows;
    const QStringList fields = reference::institutionFields();
    while (query.step()) {
        // Each field read as the look-ups read it.
        const ReferenceRow row(reference::institutionsTable(), fields,
                               {query.value(0), query.value(1), query.value(2)});
        // Upper case is what InstitutionRecord promises for the cadastral code, whatever the file
        // holds.
        rows.append({row.text(reference::codCatast()).toUpper(), row.text(reference::codice()),
                     row.text(reference::denominazione())});
    }
    return rows;
}

} // namespace store
