/*
 * Reads the kept versions of one file from the history and counts how many places of each differ
 * from the current bytes. The list and the counts are fixed in the constructor, while changes()
 * and content() fetch a version's bytes from the store at each call. Both take an index into
 * rows(), where 0 is the newest.
 */
#include "history/versions_browser.h"

#include <algorithm>

#include "base/error.h"
#include "base/save_observer.h"
#include "history/password_entry.h"

namespace history {

namespace {

/// The history at `path`, once the versions of this process's last saves are in it.
const QString& withPendingSavesStored(const QString& path)
{
    // Runs while m_store is being initialised, so the wait ends before the store is opened.
    base::waitForObservedSaves();
    return path;
}

} // namespace

// The password is removed using m_fileName, as the parameter has been moved from; m_fileName must
// therefore stay declared before m_current.
VersionsBrowser::VersionsBrowser(const QString& historyPath, QString fileName, QByteArray current)
    : m_store(withPendingSavesStored(historyPath))
    , m_fileName(std::move(fileName))
    , m_current(withoutPassword(m_fileName, current))
{
    std::vector<Version> versions = m_store.versions(m_fileName);
    std::reverse(versions.begin(), versions.end());
    for (const Version& v : versions) {
        // The -1 survives when reading or comparing throws, so one unreadable version does not
        // hide the others.
        Row row{v, -1};
        try {
            row.changed = static_cast<int>(diffVersions(m_store.content(m_fileName, v.number), m_current, m_fileName).size());
        } catch (const base::Error&) {
        }
        m_rows.push_back(row);
    }
}

std::vector<Change> VersionsBrowser::changes(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return {};
    return diffVersions(content(row), m_current, m_fileName);
}

QByteArray VersionsBrowser::content(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        throw base::Error(QStringLiteral("Nessuna versione scelta."));
    return m_store.content(m_fileName, m_rows[static_cast<std::size_t>(row)].version.number);
}

} // namespace history
