/*
 * Counts the live read-only guards of each folder in a process-wide map under one mutex, and lets
 * checkWritable() refuse writes to a guarded folder's data. Guards and checks reduce paths to the
 * same absolute, cleaned form, because the map compares them as text.
 */
#include "base/folder_guard.h"

#include <map>
#include <mutex>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "base/error.h"

namespace base {

namespace {

std::mutex g_mutex;
std::map<QString, int> g_readOnly; // absolute folder path, how many guards hold it

QString absoluteDir(const QString& dir)
{
    // Makes "/data/x/../y/" and "/data/y" the same key. A relative path is resolved against the
    // current directory at this moment, which is why the guard stores the result.
    return QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
}

} // namespace

ReadOnlyFolderGuard::ReadOnlyFolderGuard(const QString& dir)
    : m_dir(absoluteDir(dir))
{
    const std::lock_guard lock(g_mutex);
    ++g_readOnly[m_dir];
}

ReadOnlyFolderGuard::~ReadOnlyFolderGuard()
{
    const std::lock_guard lock(g_mutex);
    const auto it = g_readOnly.find(m_dir);
    // With two guards on a folder the first to go leaves a count of 1 and the folder stays
    // guarded. Erasing at 0 matters, as checkWritable() tests for presence, not for the count.
    if (it != g_readOnly.end() && --it->second == 0)
        g_readOnly.erase(it);
}

const QStringList& ReadOnlyFolderGuard::dataSubfolders()
{
    static const QStringList names = {QStringLiteral("BackupTab"), QStringLiteral("BackupTabCurr"),
                                      QStringLiteral("invio"), QStringLiteral("BakupArchivi")};
    return names;
}

void checkWritable(const QString& path)
{
    const std::lock_guard lock(g_mutex);
    if (g_readOnly.empty())
        return;
    const QFileInfo file(path);
    const QString parent = QDir::cleanPath(file.absolutePath());
    QString folder = parent;
    if (g_readOnly.count(folder)) {
        // Directly in the folder, its data: tables, settings, reference tables, history.
        // Other files (a spreadsheet saved there by "xlsx") are no part of the return.
        static const QStringList dataSuffixes = {QStringLiteral("vts"), QStringLiteral("ini"),
                                                 QStringLiteral("dat"), QStringLiteral("db")};
        // The letter case is ignored: "Tab1.VTS" goes on to the error, "list.xlsx" may be written.
        if (!dataSuffixes.contains(file.suffix(), Qt::CaseInsensitive))
            return;
    } else {
        const QFileInfo parentInfo(parent);
        // For "/r/BackupTab/Tab1.vts" the parent's name matches, so "/r" is looked up as the
        // guarded folder. The suffix plays no part in this branch.
        if (!ReadOnlyFolderGuard::dataSubfolders().contains(parentInfo.fileName(), Qt::CaseInsensitive))
            return;
        folder = QDir::cleanPath(parentInfo.absolutePath());
        if (!g_readOnly.count(folder))
            return;
    }
    throw Error(QStringLiteral("Impossibile scrivere il file %1: la cartella %2 è aperta in sola lettura da "
                               "questo comando.")
                    .arg(QDir::toNativeSeparators(file.absoluteFilePath()), QDir::toNativeSeparators(folder)));
}

} // namespace base
