#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace history {

/// One difference between two versions of a file: a table's cell ("B7") or a settings
/// file's key ("[Ente] CODICE"), with the text it had in each. An empty text is an empty
/// cell or a missing key.
struct Change
{
    QString place;
    QString before;
    QString after;
    int row = 0; ///< for a cell; 0 for a key
    int col = 0;
};

/// The cells whose value or formula differ between two versions of a table, in row and
/// column order. Throws base::Error when either is not a readable table.
std::vector<Change> diffTables(const QByteArray& before, const QByteArray& after, const QString& fileName);

/// The keys whose values differ between two versions of a settings file, in file order.
/// Password values are never shown, only that they changed.
std::vector<Change> diffSettings(const QByteArray& before, const QByteArray& after);

/// The differences between two versions of the kept file `fileName` (a table or a
/// settings file).
std::vector<Change> diffVersions(const QByteArray& before, const QByteArray& after, const QString& fileName);

} // namespace history
