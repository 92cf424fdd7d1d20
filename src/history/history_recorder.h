#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "base/program_folder.h"
#include "base/save_observer.h"
#include "history/history_store.h"

namespace history {

/// Keeps a version of every table (`*.vts`) and of `Ente.ini` and `SI2.ini` of the program
/// folder each time the program writes one. Installed as the process's save observer, it
/// is told of each write once the file is safely on disk.
///
/// The history never fails nor delays a save: a save hands its bytes over and returns, and
/// a thread of the recorder's own stores the versions, in the order of the saves. Its
/// failures (the file locked by another program, a full disk) are logged and reported once
/// through `report`; a damaged history file is moved aside and a new one started, which is
/// also reported. A history file deleted or replaced while the recorder uses it is noticed
/// before the next version is stored: the versions go on in the file now at the path, and
/// this is reported once. Versions handed over and not yet stored are stored before the
/// recorder ends; a process killed in between loses them, never the files themselves, and
/// recordUnsavedVersions() finds them again at the next opening of the folder.
class HistoryRecorder : public base::SaveObserver
{
public:
    struct Options
    {
        Retention retention;
        /// Tests set a clock of their own. Called from the saving threads only: the recorder's
        /// thread works with the time each save was handed over.
        std::function<QDateTime()> clock;
        /// The login name stored with each version; the system's user name when empty.
        QString user;
        /// Shows an Italian message to the user. Called from the recorder's own thread (or,
        /// when a save cannot even hand its version over, from the saving thread).
        std::function<void(const QString&)> report;
    };

    HistoryRecorder(base::ProgramFolder folder, Options options);
    /// Removes itself from the save observers, and stores the versions still pending.
    ~HistoryRecorder() override;
    HistoryRecorder(const HistoryRecorder&) = delete;
    HistoryRecorder& operator=(const HistoryRecorder&) = delete;

    /// Becomes one of the process's save observers.
    void install();

    /// The bare file name the history keeps `path` under, when it keeps it: a table or one
    /// of the two settings files, directly in the program folder.
    static std::optional<QString> keptName(const base::ProgramFolder& folder, const QString& path);
    /// Whether `name` (a bare file name) is one the history keeps.
    static bool isKeptName(const QString& name);
    /// The system's login name.
    static QString systemUserName();

    bool follows(const QString& path) const override;
    void fileSaved(const QString& path, const QByteArray& bytes, const QString& cause) noexcept override;
    /// Returns once every version handed over is stored (or its failure reported).
    void waitForPending() noexcept override;

    /// Records the files of the program folder the history keeps, as they are now, with
    /// `cause` (before an archive replaces them). A file equal to its newest version adds
    /// nothing. Never throws.
    void recordCurrentFiles(const QString& cause) noexcept;

    /// The cause of the versions recordUnsavedVersions() adds: "salvataggio non registrato".
    static QString unsavedCause();
    /// Records, with unsavedCause(), each file of the program folder the history keeps whose
    /// content differs from its newest version (a file without any version is left for its
    /// first save): the save of a process
    /// that ended between writing the file and storing its version (killed, or its power
    /// cut). A file equal to its newest version adds nothing. To be called by whatever opens
    /// a program folder for writing, before its first save there: the files are read at
    /// once, on the calling thread, so that a save coming after it is never taken for an
    /// unrecorded one; their versions are stored by the recorder's thread. Never throws.
    void recordUnsavedVersions() noexcept;

private:
    struct Pending
    {
        QString name;
        QByteArray bytes;
        QString cause;
        QDateTime at;
    };

    void run() noexcept;
    void store(const Pending& version) noexcept;
    void openStore(const QDateTime& at);
    void reportMovedAside();
    void failed(const QString& detail) noexcept;

    base::ProgramFolder m_folder;
    Options m_options;

    std::mutex m_mutex; // guards what follows, up to the thread
    std::condition_variable m_changed;
    std::deque<Pending> m_pending;
    bool m_storing = false;
    bool m_ending = false;
    std::thread m_thread;

    // The recorder's thread alone uses the store and what follows.
    std::unique_ptr<HistoryStore> m_store;
    QString m_reportedAside;
    std::atomic<bool> m_reported = false;
};

/// The one message of a history that could not keep a version.
QString historyUnavailableMessage(const QString& detail);
/// The message of a history file deleted or replaced while the recorder used it.
QString historyReplacedMessage();

} // namespace history
