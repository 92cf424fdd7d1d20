#pragma once

#include <functional>

#include "base/program_folder.h"
#include "base/prompter.h"

namespace app {

/// The one backup of the program folder's data files ("Salvataggio archivio") and its
/// restore ("Ripristino archivio"). The archive is "BakupArchivi/ruo2016" (a ZIP archive
/// without extension), replaced by every backup.
class ArchiveBackup
{
public:
    struct Hooks
    {
        std::function<void()> closeDatabase;  // the reference database, so its files are whole
        std::function<void()> openDatabase;
        std::function<void()> reloadSettings; // after a restore: Ente.ini and SI2.ini again
    };

    ArchiveBackup(const base::ProgramFolder& folder, base::Prompter& prompter, Hooks hooks);

    static QString backupFolder(const base::ProgramFolder& folder);
    static QString archivePath(const base::ProgramFolder& folder);
    /// The data files of the program folder that a backup stores, in mask order.
    static QStringList filesToSave(const base::ProgramFolder& folder);
    /// Whether an archive entry may be restored: a bare file name matching the masks.
    static bool isRestorableName(const QString& name);

    /// Writes the archive with the fastest compression. Returns true on success.
    bool backup();
    /// Restores every file of the archive into the program folder, only after the whole
    /// archive has been read and checked; then reloads the settings. Returns true on
    /// success; on any failure no file of the program folder has changed.
    bool restore();

private:
    void restoreFiles();

    base::ProgramFolder m_folder;
    base::Prompter& m_prompter;
    Hooks m_hooks;
};

} // namespace app
