/*
 * Queues a copy of each kept file as it is saved and stores it in the history from a single
 * background thread. Saving threads enter through fileSaved, which appends to m_pending under
 * m_mutex; run takes versions out in order and hands them to store, which opens the HistoryStore
 * when needed. One condition variable serves the worker, savers facing a full queue, and
 * waitForPending. Failures from either side end in failed, which logs them all but tells the user
 * once.
 */
#include "history/history_recorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/resource.h>
#endif

#include "base/error.h"

namespace history {

namespace {

/// How many versions may wait for the recorder's thread before a save waits for it.
constexpr std::size_t MAX_PENDING = 64;
/// The recorder's thread runs at a lower priority than the rest of the program.
[[maybe_unused]] constexpr int BACKGROUND_NICENESS = 10;

QDateTime systemNow()
{
    return QDateTime::currentDateTime();
}

} // namespace

QString historyUnavailableMessage(const QString& detail)
{
    return QStringLiteral("Lo storico delle versioni (%1) non è disponibile: i file sono stati salvati, ma le loro "
                          "versioni non vengono conservate nello storico.\n%2")
        .arg(HistoryStore::fileName(), detail);
}

QString historyReplacedMessage()
{
    return QStringLiteral("Lo storico delle versioni (%1) è stato cancellato o sostituito: ne è stato avviato uno "
                          "nuovo.")
        .arg(HistoryStore::fileName());
}

HistoryRecorder::HistoryRecorder(base::ProgramFolder folder, Options options)
    : m_folder(std::move(folder))
    , m_options(std::move(options))
{
    // fileSaved calls the clock without testing it, so it must be set here; report may stay empty
    // and is tested before each call.
    if (!m_options.clock)
        m_options.clock = systemNow;
    if (m_options.user.isEmpty())
        m_options.user = systemUserName();
}

HistoryRecorder::~HistoryRecorder()
{
    // Leaving the observers comes first, so that no new save is announced while the queue drains.
    // m_ending is then set under the mutex, or the worker could test it, miss the notification and
    // sleep forever while join waits.
    base::removeSaveObserver(this);
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void HistoryRecorder::install()
{
    base::addSaveObserver(this);
}

bool HistoryRecorder::isKeptName(const QString& name)
{
    if (name.compare(QStringLiteral("Ente.ini"), Qt::CaseInsensitive) == 0 ||
        name.compare(QStringLiteral("SI2.ini"), Qt::CaseInsensitive) == 0)
        return true;
    // "a.vts" is kept, while ".vts" and hidden names such as ".a.vts" are not.
    return name.size() > 4 && name.endsWith(QStringLiteral(".vts"), Qt::CaseInsensitive) &&
           !name.startsWith(QLatin1Char('.'));
}

std::optional<QString> HistoryRecorder::keptName(const base::ProgramFolder& folder, const QString& path)
{
    const QFileInfo info(path);
    if (!isKeptName(info.fileName()))
        return std::nullopt;
    // Only files directly in the folder pass, not those in its subfolders. The cleaned absolute
    // paths are compared as text, without resolving symbolic links.
    if (QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(QFileInfo(folder.dir()).absoluteFilePath()))
        return std::nullopt;
    return info.fileName();
}

QString HistoryRecorder::systemUserName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
#ifdef Q_OS_UNIX
    if (name.isEmpty()) {
        // getpwuid returns null when the user has no entry; the name then stays empty.
        if (const passwd* entry = ::getpwuid(::getuid()))
            name = QString::fromLocal8Bit(entry->pw_name);
    }
#endif
    return name;
}

bool HistoryRecorder::follows(const QString& path) const
{
    return keptName(m_folder, path).has_value();
}

void HistoryRecorder::fileSaved(const QString& path, const QByteArray& bytes, const QString& cause) noexcept
{
    try {
        std::optional<QString> name = keptName(m_folder, path);
        if (!name)
            return;
        // The time is taken before any wait for the queue, so a full queue does not shift the
        // version's date.
        Pending version{std::move(*name), bytes, cause, m_options.clock()};
        std::unique_lock lock(m_mutex);
        // A burst of saves faster than the disk takes their versions waits here, rather
        // than holding any number of files' bytes in memory.
        m_changed.wait(lock, [this] { return m_pending.size() < MAX_PENDING; });
        m_pending.push_back(std::move(version));
        // The thread starts with the first version, under the mutex, so two savers cannot both
        // start it. It blocks on the same mutex in run until this save lets go.
        if (!m_thread.joinable()) {
            try {
                m_thread = std::thread([this] { run(); });
            } catch (...) {
                // Without a thread nobody would take the version out, and waitForPending would
                // never return. The next save tries to start the thread again.
                m_pending.pop_back();
                throw;
            }
        }
        // Waiters with different conditions share m_changed, so waking just one could wake the
        // wrong one.
        m_changed.notify_all();
    } catch (const std::exception& e) {
        // The lock was released on leaving the try block, so report runs without the mutex held.
        failed(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        failed(QString());
    }
}

void HistoryRecorder::waitForPending() noexcept
{
    std::unique_lock lock(m_mutex);
    // An empty queue is not enough: run removes a version before storing it, and m_storing covers
    // that interval. Calling this from the recorder's own thread, as within report, would wait for
    // itself.
    m_changed.wait(lock, [this] { return m_pending.empty() && !m_storing; });
}

void HistoryRecorder::run() noexcept
{
#ifdef Q_OS_LINUX
    // The versions are background work: the saves and the window come first.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), BACKGROUND_NICENESS);
#endif
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_pending.empty() || m_ending; });
        // Reached with an empty queue only when ending; while versions remain, m_ending does not
        // stop the loop, so they are stored first.
        if (m_pending.empty())
            return;
        const Pending version = std::move(m_pending.front());
        m_pending.pop_front();
        m_storing = true;
        // Saves can queue versions while the disk is busy. store is noexcept, so the lock is
        // always taken again and m_storing cleared.
        lock.unlock();
        store(version);
        lock.lock();
        m_storing = false;
        m_changed.notify_all();
    }
}

// Any failure drops the store, so the next version begins with a fresh opening instead of a
// connection in an unknown state. The failed version is not queued again.
void HistoryRecorder::store(const Pending& version) noexcept
{
    try {
        openStore(version.at);
        // A lost save is one of a file the history already follows; a file it never had gets
        // its first version when it is saved.
        if (version.cause == unsavedCause() && m_store->versions(version.name).empty())
            return;
        m_store->record(version.name, version.bytes, version.cause, m_options.user, version.at);
        // record can itself move a damaged file aside and start anew, after openStore has already
        // made its check.
        reportMovedAside();
    } catch (const base::Error& e) {
        m_store.reset();
        failed(e.userText());
    } catch (const std::exception& e) {
        m_store.reset();
        failed(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        m_store.reset();
        failed(QString());
    }
}

void HistoryRecorder::openStore(const QDateTime& at)
{
    // The versions stored in a file deleted or replaced since would never be read again.
    bool replaced = false;
    if (m_store && m_store->replaced()) {
        m_store.reset();
        replaced = true;
    }
    if (m_store)
        return;
    // If this throws, m_store stays null and the next version tries again.
    m_store = std::make_unique<HistoryStore>(m_folder.path(HistoryStore::fileName()));
    m_reportedAside.clear();
    if (replaced && m_options.report)
        m_options.report(historyReplacedMessage());
    reportMovedAside();
    // Old versions are thinned once per opening, not at each save, counting back from the time of
    // the save being stored.
    m_store->thin(at, m_options.retention);
}

void HistoryRecorder::reportMovedAside()
{
    const QString& aside = m_store->movedAside();
    // The path tells one incident from another: the same copy is announced once, a later one under
    // another name again.
    if (aside.isEmpty() || aside == m_reportedAside)
        return;
    m_reportedAside = aside;
    if (m_options.report)
        m_options.report(QStringLiteral("Il file %1 era danneggiato: è stato conservato come %2 e lo storico "
                                        "delle versioni riparte da questo salvataggio.")
                             .arg(HistoryStore::fileName(), QDir::toNativeSeparators(aside)));
}

void HistoryRecorder::recordCurrentFiles(const QString& cause) noexcept
{
    try {
        const QDir dir(m_folder.dir());
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
            if (!isKeptName(info.fileName()) || info.isSymLink())
                continue;
            QFile file(info.absoluteFilePath());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            // readAll returns whatever it got before an error, so this check keeps a truncated
            // content from being stored as a version.
            if (file.error() == QFileDevice::NoError)
                fileSaved(info.absoluteFilePath(), bytes, cause);
        }
    } catch (...) {
        failed(QString());
    }
}

// Also serves as a marker: store compares a version's cause with this text to pass over files that
// have no history yet.
QString HistoryRecorder::unsavedCause()
{
    return QStringLiteral("salvataggio non registrato");
}

void HistoryRecorder::recordUnsavedVersions() noexcept
{
    // The store compares each content with the file's newest version and keeps only those
    // that differ; files without a version are passed over when they are stored.
    recordCurrentFiles(unsavedCause());
}

void HistoryRecorder::failed(const QString& detail) noexcept
{
    try {
        qWarning("Storico delle versioni: %s", qUtf8Printable(detail));
        // exchange sets the flag and returns its old value in one step, so if a saving thread and
        // the recorder's fail together only one reports. The flag is never cleared.
        if (m_reported.exchange(true))
            return;
        if (m_options.report)
            m_options.report(historyUnavailableMessage(detail));
    } catch (...) {
    }
}

} // namespace history
