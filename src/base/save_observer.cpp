#include "base/save_observer.h"

#include <atomic>
#include <mutex>

#include <QFile>

namespace base {

namespace {

std::atomic<SaveObserver*> g_observer{nullptr};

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

thread_local QString t_cause;
thread_local bool t_hasCause = false;

} // namespace

void setSaveObserver(SaveObserver* observer)
{
    g_observer.store(observer);
}

SaveObserver* saveObserver()
{
    return g_observer.load();
}

void notifySaved(const QString& path, const QByteArray& bytes)
{
    SaveObserver* observer = g_observer.load();
    if (observer && observer->follows(path))
        observer->fileSaved(path, bytes, currentSaveCause());
}

void waitForObservedSaves()
{
    if (SaveObserver* observer = g_observer.load())
        observer->waitForPending();
}

void notifyFileOnDisk(const QString& path)
{
    SaveObserver* observer = g_observer.load();
    if (!observer || !observer->follows(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return;
    observer->fileSaved(path, bytes, currentSaveCause());
}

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
