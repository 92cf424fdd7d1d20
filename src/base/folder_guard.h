#pragma once

#include <QString>
#include <QStringList>

namespace base {

/// A program folder opened for reading only. While one lives, the program's write routine
/// (SafeFile, and so writeFileAtomically) refuses every file of the folder's own data: its
/// tables, settings, reference tables and history, and the files of its data sub-folders. A command that only reads can
/// therefore never change the folder, whatever a reader deeper down would like to repair.
/// Process-wide and thread-safe; several may guard the same folder.
class ReadOnlyFolderGuard
{
public:
    explicit ReadOnlyFolderGuard(const QString& dir);
    ~ReadOnlyFolderGuard();
    ReadOnlyFolderGuard(const ReadOnlyFolderGuard&) = delete;
    ReadOnlyFolderGuard& operator=(const ReadOnlyFolderGuard&) = delete;

    /// The sub-folders that hold the folder's data: copies of the tables, transmission
    /// files, the archive backup.
    static const QStringList& dataSubfolders();

private:
    QString m_dir;
};

/// Throws base::Error when `path` is a data file of a folder opened for reading only.
/// Called by the write routine before it creates anything.
void checkWritable(const QString& path);

} // namespace base
