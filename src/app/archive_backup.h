#pragma once

#include <functional>

#include "base/program_folder.h"
#include "base/prompter.h"

namespace app {

/// The one backup of the program folder's data files ("Salvataggio archivio") and its
/// restore ("Ripristino archivio"). The archive is "BakupArchivi/ruo2016" (a ZIP archive
/// without extension, readable by its owner only), replaced by every backup. The
/// installation's own settings file is never stored nor restored.
class ArchiveBackup
{
public:
    struct Hooks
    {
        std::function<void()> closeDatabase; // the reference database, so its files are whole
        std::function<void()> openDatabase;
        std::function<void()> reloadSettings; // after a restore: Ente.ini and SI2.ini again
        /// Runs after the restore's journal is written and after each file moved in or
        /// aside (tests stop the process there).
        std::function<void()> afterRestoreStep;
    };

    /// At most this many files in an archive, and this many bytes once inflated. The
    /// backup of a complete return holds 27 files of about 1.8 MB in all; the limits leave
    /// room for a reference database many times larger, and stop an archive made to fill
    /// the disk before anything is inflated.
    static constexpr int MAX_ENTRIES = 500;
    static constexpr qint64 MAX_TOTAL_SIZE = 64LL * 1024 * 1024;

    ArchiveBackup(const base::ProgramFolder& folder, base::Prompter& prompter, Hooks hooks);

    static QString backupFolder(const base::ProgramFolder& folder);
    static QString archivePath(const base::ProgramFolder& folder);
    /// The data files of the program folder that a backup stores, in mask order.
    static QStringList filesToSave(const base::ProgramFolder& folder);
    /// Whether an archive entry may be restored: a bare file name matching the masks, not
    /// the installation's settings file.
    static bool isRestorableName(const QString& name);

    /// Writes the archive with the fastest compression. Returns true on success.
    bool backup();
    /// Restores every file of the archive into the program folder: every name is checked
    /// first, every entry is inflated into a staging folder with its size and CRC checked,
    /// every workbook and settings file is read back; only then the files are moved in,
    /// under a journal (see RestoreJournal). Then reloads the settings. Returns true on
    /// success; on any failure no file of the program folder has changed and the message
    /// says why.
    bool restore();

private:
    void restoreFiles();

    base::ProgramFolder m_folder;
    base::Prompter& m_prompter;
    Hooks m_hooks;
};

} // namespace app
