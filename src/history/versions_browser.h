#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "history/history_diff.h"
#include "history/history_store.h"

namespace history {

/// What the "Versioni precedenti" window shows of one file: its kept versions, newest
/// first, each with the number of places that differ from the file as it is now, and for a
/// chosen version those places side by side.
class VersionsBrowser
{
public:
    struct Row
    {
        Version version;
        int changed = 0; ///< -1 when the version cannot be compared
    };

    /// `current` is the file as the user has it now (the window's content, saved or not);
    /// it is compared as the history keeps it, Ente.ini without its password.
    /// Throws base::Error when the history cannot be read.
    VersionsBrowser(const QString& historyPath, QString fileName, QByteArray current);

    const QString& fileName() const { return m_fileName; }
    const std::vector<Row>& rows() const { return m_rows; }
    /// The places where version `row` differs from now (before: the version; after: now).
    std::vector<Change> changes(int row) const;
    /// The bytes of the version of `row`, to be put back through the program's own save
    /// (Ente.ini through settingsVersionForRestore(), which keeps the password in use).
    QByteArray content(int row) const;

private:
    HistoryStore m_store;
    QString m_fileName;
    QByteArray m_current;
    std::vector<Row> m_rows;
};

} // namespace history
