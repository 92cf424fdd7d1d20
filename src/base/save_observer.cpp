/*
 * Keeps the process-wide list of observers and the cause of a write, and carries the news of a
 * save to the observers. One mutex guards the list and another the default cause; the scoped cause
 * is thread-local and needs no lock. A notification copies the matching pointers under the lock
 * and calls them after releasing it, so removing an observer does not stop a notification that has
 * already made its copy.
 */
#include "base/save_observer.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <QFile>

namespace base {

namespace {

std::mutex& observersMutex()
{
    static std::mutex m;
    return m;
}

std::vector<SaveObserver*>& observers()
{
    static std::vector<SaveObserver*> all;
    return all;
}

/// The observers that follow `path`, or all of them for an empty path. Called without the
/// lock held, so that an observer may itself add or remove observers.
std::vector<SaveObserver*> observersOf(const QString& path)
{
    const std::lock_guard lock(observersMutex());
    std::vector<SaveObserver*> found;
    for (SaveObserver* observer : observers()) {
        // An empty path selects everyone without asking follows(). Otherwise follows() runs with
        // the lock held, and since the mutex is not recursive it must not add, remove or look up
        // observers.
        if (path.isEmpty() || observer->follows(path))
            found.push_back(observer);
    }
    return found;
}

std::mutex& defaultCauseMutex()
{
    static std::mutex m;
    return m;
}

QString& defaultCause()
{
    static QString cause = QStringLiteral("Salva");
    return cause;
}

// The flag beside the text tells a cause deliberately set to an empty string from no cause at all.
thread_local QString t_cause;
thread_local bool t_hasCause = false;

} // namespace

void addSaveObserver(SaveObserver* observer)
{
    const std::lock_guard lock(observersMutex());
    // A null or an observer already listed is ignored, so registering twice still gives one call a
    // save.
    if (observer && std::find(observers().begin(), observers().end(), observer) == observers().end())
        observers().push_back(observer);
}

void removeSaveObserver(SaveObserver* observer)
{
    const std::lock_guard lock(observersMutex());
    std::erase(observers(), observer);
}

bool isSaveObserver(const SaveObserver* observer)
{
    const std::lock_guard lock(observersMutex());
    return std::find(observers().begin(), observers().end(), observer) != observers().end();
}

void notifySaved(const QString& path, const QByteArray& bytes)
{
    for (SaveObserver* observer : observersOf(path))
        observer->fileSaved(path, bytes, currentSaveCause());
}

void waitForObservedSaves()
{
    for (SaveObserver* observer : observersOf(QString()))
        observer->waitForPending();
}

void notifyFileOnDisk(const QString& path)
{
    // Asked before the file is opened, so that a file nobody follows costs no read.
    const std::vector<SaveObserver*> following = observersOf(path);
    if (following.empty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return;
    for (SaveObserver* observer : following)
        observer->fileSaved(path, bytes, currentSaveCause());
}

// Keeps the outer cause for the destructor to put back: with "A" outside and "B" inside, the
// thread returns to "A" when "B" ends. The objects must therefore end in reverse order, on the
// thread that made them.
ScopedSaveCause::ScopedSaveCause(const QString& cause)
    : m_previous(t_cause)
    , m_hadPrevious(t_hasCause)
{
    t_cause = cause;
    t_hasCause = true;
}

ScopedSaveCause::~ScopedSaveCause()
{
    t_cause = m_previous;
    t_hasCause = m_hadPrevious;
}

void setDefaultSaveCause(const QString& cause)
{
    const std::lock_guard<std::mutex> lock(defaultCauseMutex());
    defaultCause() = cause;
}

QString currentSaveCause()
{
    if (t_hasCause)
        return t_cause;
    const std::lock_guard<std::mutex> lock(defaultCauseMutex());
    return defaultCause();
}

} // namespace base
