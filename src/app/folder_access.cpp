#include "app/folder_access.h"

#include <QFileInfo>

#include "app/restore_journal.h"
#include "base/error.h"
#include "base/folder_guard.h"
#include "base/folder_lock.h"
#include "base/save_observer.h"
#include "history/history_recorder.h"
#include "store/contract_info.h"
#include "store/entity_settings.h"

namespace app {

namespace {

/// The folder's lock when nobody else holds it, else nothing.
std::unique_ptr<base::FolderLock> lockIfFree(const base::ProgramFolder& folder)
{
    if (!QFileInfo(folder.dir()).isDir())
        return nullptr;
    try {
        return std::make_unique<base::FolderLock>(folder);
    } catch (const base::Error&) {
        return nullptr;
    }
}

} // namespace

FolderAccess::FolderAccess(base::ProgramFolder folder, FolderUse use, Options options)
    : m_folder(std::move(folder))
    , m_use(use)
    , m_options(std::move(options))
{
    if (!m_options.saveCause.isEmpty())
        base::setDefaultSaveCause(m_options.saveCause);
    if (writes()) {
        m_lock = std::make_unique<base::FolderLock>(m_folder);
    } else {
        // When another process holds the lock, that process has finished any cut restore
        // at its own start.
        m_lock = lockIfFree(m_folder);
    }
    // An archive restore cut short is completed or undone before anything reads the folder.
    if (m_lock) {
        for (const QString& note : RestoreJournal::recover(m_folder))
            report(note);
    }
    if (!writes()) {
        m_lock.reset();
        m_guard = std::make_unique<base::ReadOnlyFolderGuard>(m_folder.dir());
        return;
    }
    if (m_use == FolderUse::Write) {
        history::HistoryRecorder::Options recording;
        try {
            const store::InstallationSettings& settings = installation();
            recording.retention = {settings.historyAllDays, settings.historyDailyDays};
        } catch (const base::Error&) {
            // The command itself reports missing installation settings when it needs them.
        }
        recording.user = m_options.user;
        recording.report = m_options.report;
        m_recorder = std::make_unique<history::HistoryRecorder>(m_folder, std::move(recording));
        // A save whose version was lost (the process killed between the two) is found
        // before anything is written again.
        m_recorder->recordUnsavedVersions();
        m_recorder->install();
    }
}

FolderAccess::~FolderAccess()
{
    // The versions of the saves are stored before the folder is let go.
    m_recorder.reset();
}

const store::InstallationSettings& FolderAccess::installation()
{
    if (!m_installation)
        m_installation = store::InstallationSettings::load(m_folder);
    return *m_installation;
}

void FolderAccess::loadSettings(store::SurveyState& state, const QDate& today)
{
    if (readSettings(state, today))
        storeFirstRun(state);
}

bool FolderAccess::readSettings(store::SurveyState& state, const QDate& today)
{
    const store::InstallationSettings& settings = installation();
    // Both files are read before the state changes, so that a file that cannot be read
    // leaves it as it was.
    store::SurveyState read = state;
    const bool firstRun = store::LoadEntitySettings(read, m_folder, settings, today);
    store::LoadContractInfo(read, m_folder);
    state = std::move(read);
    return firstRun;
}

void FolderAccess::storeFirstRun(const store::SurveyState& state)
{
    if (writes()) {
        store::SaveFirstRunEntitySettings(state, m_folder);
        return;
    }
    // A settings file that exists is never written by a read; a missing one is created
    // as the first run of the program creates it, by whoever can take the lock.
    const QString path = m_folder.path(store::entitySettingsFileName());
    if (QFileInfo::exists(path))
        return;
    const std::unique_ptr<base::FolderLock> lock = lockIfFree(m_folder);
    if (!lock || QFileInfo::exists(path))
        return;
    m_guard.reset();
    try {
        store::SaveFirstRunEntitySettings(state, m_folder);
    } catch (...) {
        m_guard = std::make_unique<base::ReadOnlyFolderGuard>(m_folder.dir());
        throw;
    }
    m_guard = std::make_unique<base::ReadOnlyFolderGuard>(m_folder.dir());
}

void FolderAccess::waitForVersions() noexcept
{
    if (m_recorder)
        m_recorder->waitForPending();
}

void FolderAccess::report(const QString& text) const
{
    if (m_options.report)
        m_options.report(text);
}

} // namespace app
