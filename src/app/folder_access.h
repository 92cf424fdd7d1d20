#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDate>
#include <QString>

#include "base/program_folder.h"
#include "store/installation_settings.h"
#include "store/survey_state.h"

namespace base {
class FolderLock;
class ReadOnlyFolderGuard;
} // namespace base

namespace history {
class HistoryRecorder;
}

namespace app {

/// How a command or a window action uses a program folder. Declared once per command (the
/// command-line program's table of commands) or per program (the window program writes
/// for its whole run); the rules below follow from the declaration.
enum class FolderUse {
    /// Reads only. Nothing of the folder's data is written while the access lives (the
    /// write routine refuses it), not even to repair a damaged file. The lock is taken
    /// only for a moment, when nobody holds it, to finish an archive restore cut short and
    /// to create a missing Ente.ini as the first run does.
    Read,
    /// Holds the folder's lock for the whole access (another process holding it is an
    /// error); every table and settings file it writes gets a version in the history.
    Write,
    /// Holds the lock and lays down the shipped files the folder lacks: no file is
    /// changed, so no version is kept.
    LayOut,
};

/// The one way into a program folder, for both programs: the lock, the completion of an
/// archive restore cut short, the version history of every save, the read-only guard of a
/// reading command, and the loading of the entity's settings, which reads and never
/// writes a settings file that exists.
class FolderAccess
{
public:
    struct Options
    {
        /// The cause of the saves made with no ScopedSaveCause in force ("Salva",
        /// "Riga di comando"); empty keeps the process's own.
        QString saveCause;
        /// Shows an Italian note (a restore completed at opening, a history that could not
        /// keep a version). May be called from another thread.
        std::function<void(const QString&)> report;
        /// The login name stored with each version; the system's user name when empty.
        QString user;
    };

    /// Opens the folder for `use`. Throws base::Error when another process holds the lock
    /// of a folder to be written, or when the folder cannot be created.
    FolderAccess(base::ProgramFolder folder, FolderUse use, Options options = {});
    /// Stores the versions still pending, then lets the folder go.
    ~FolderAccess();
    FolderAccess(const FolderAccess&) = delete;
    FolderAccess& operator=(const FolderAccess&) = delete;

    const base::ProgramFolder& folder() const noexcept { return m_folder; }
    FolderUse use() const noexcept { return m_use; }
    bool writes() const noexcept { return m_use != FolderUse::Read; }

    /// The installation's settings, read once. Throws base::Error when they are missing.
    const store::InstallationSettings& installation();

    /// Ente.ini and SI2.ini into `state`, with the first run's values where Ente.ini lacks
    /// them, stored as storeFirstRun() does. Throws base::Error (the state untouched) when a
    /// settings file exists but cannot be read, and when the first run's values cannot be
    /// stored (the state is loaded all the same).
    void loadSettings(store::SurveyState& state, const QDate& today = QDate::currentDate());
    /// The reading half of loadSettings(): true when the first run's values are in the
    /// state but not yet in Ente.ini.
    bool readSettings(store::SurveyState& state, const QDate& today = QDate::currentDate());
    /// Stores the first run's values of the state into Ente.ini: a writing access always;
    /// a reading one only when the file does not exist and nobody holds the folder (then
    /// under the lock, for that moment). Throws base::Error when the write fails.
    void storeFirstRun(const store::SurveyState& state);

    /// The version history of a writing access, else nullptr.
    history::HistoryRecorder* recorder() noexcept { return m_recorder.get(); }
    /// Returns once the versions of every save so far are stored.
    void waitForVersions() noexcept;

private:
    void report(const QString& text) const;

    base::ProgramFolder m_folder;
    FolderUse m_use;
    Options m_options;
    std::unique_ptr<base::FolderLock> m_lock;
    std::unique_ptr<base::ReadOnlyFolderGuard> m_guard;
    std::optional<store::InstallationSettings> m_installation;
    std::unique_ptr<history::HistoryRecorder> m_recorder;
};

} // namespace app
