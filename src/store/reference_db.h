#pragma once

#include <map>
#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "base/program_folder.h"
#include "store/reference_records.h"
#include "store/reference_row.h"
#include "store/sqlite_connection.h"
#include "store/sqlite_statement.h"

namespace store {

/// The data module of the two read-only reference tables of the program folder:
/// the institutions ("ISTITUZ.DAT": COD_CATAST, Codice, Denominazione) and the reference
/// amounts per staff category ("Iu.dat": CODICE, VOCE, IMPORTO). Both are SQLite
/// database files opened for reading only; the program never writes them (they are
/// replaced whole by the institutions import, see importInstitutions()).
///
/// Each file is taken from the program folder, or else from the installation folder, so
/// that a folder selected with --dir works before its shipped files are copied.
class ReferenceDb
{
public:
    enum class Table { Institutions, Amounts };

    /// One condition of a look-up: the field's value must equal `value`.
    struct FieldValue
    {
        QString field;
        QString value;
    };

    explicit ReferenceDb(base::ProgramFolder folder);
    ~ReferenceDb();
    ReferenceDb(const ReferenceDb&) = delete;
    ReferenceDb& operator=(const ReferenceDb&) = delete;

    /// Closes whatever is open, then opens the reference amounts and the institutions, in
    /// this order. Throws base::Error when a file is missing, unreadable or lacks its
    /// table; then both stay closed.
    void open();
    /// Closes both tables (before the archive backup or restore reads or replaces their
    /// files, and at exit). Does nothing when they are closed.
    void close();
    bool isOpen() const noexcept;

    /// The first row (in the order of the file) whose fields equal all the given values,
    /// compared exactly or without regard to letter case; nothing when no row matches.
    /// Throws base::Error when the tables are closed or a field does not exist.
    std::optional<ReferenceRow> locate(Table table, const QList<FieldValue>& keys,
                                       Qt::CaseSensitivity cs = Qt::CaseSensitive) const;

    /// The institution whose cadastral code is `code`, without regard to letter case.
    std::optional<ReferenceRow> institutionByCadastralCode(const QString& code) const;
    /// The survey code (`Codice`) of the institution with that cadastral code. An
    /// institution found with an empty `Codice` counts as not found: the user then types
    /// the code.
    std::optional<QString> igopCode(const QString& cadastralCode) const;
    /// `Denominazione` of the institution with that cadastral code (the transmission's
    /// entity check): found also when its `Codice` is empty.
    std::optional<QString> institutionName(const QString& cadastralCode) const;
    /// `IMPORTO` of the row with exactly this `CODICE` and `VOCE`; nothing without a row.
    std::optional<double> referenceAmount(const QString& categoryCode, const QString& itemCode) const;

    /// Whether the reference amounts table holds any row: while it holds none, the salary
    /// check has nothing to compare with.
    bool hasAmounts() const;
    /// Every institution, in the order of the file (the code list shown to the user).
    QList<InstitutionRecord> institutions() const;

    /// The file a table is read from: the program folder's, or else the installation
    /// folder's when only that one exists.
    static QString filePath(const base::ProgramFolder& folder, const QString& fileName);

private:
    const SqliteConnection& connection(Table table) const;

    base::ProgramFolder m_folder;
    SqliteConnection m_amounts;
    SqliteConnection m_institutions;
    /// The look-ups' statements, prepared once for each text (a check run asks for
    /// hundreds of amounts); let go before their connection closes.
    mutable std::map<QString, std::unique_ptr<SqliteStatement>> m_statements;
};

} // namespace store
