#pragma once

#include <QByteArray>
#include <QString>

namespace base {

/// Told of every file the program has written safely (writeFileAtomically) or put in
/// place by a rename, with the bytes now on disk and what caused the write. The version
/// history is one; tests install others.
class SaveObserver
{
public:
    virtual ~SaveObserver() = default;
    /// Whether the observer keeps the file at `path`: a file it does not follow is never
    /// read for it.
    virtual bool follows(const QString& path) const = 0;
    /// Runs after `path` holds `bytes` safely on disk. Must not throw: the write itself
    /// has succeeded whatever the observer does.
    virtual void fileSaved(const QString& path, const QByteArray& bytes, const QString& cause) noexcept = 0;
    /// Returns once every file it was told of is dealt with. An observer that does its
    /// work apart from the saves waits for it here.
    virtual void waitForPending() noexcept {}
};

/// Adds an observer to the process's observers (each program folder opened for writing
/// has its own history, and a batch opens several at once). The caller keeps it alive
/// until it is removed; removing one that is not there does nothing.
void addSaveObserver(SaveObserver* observer);
void removeSaveObserver(SaveObserver* observer);
/// Whether `observer` is one of the process's observers.
bool isSaveObserver(const SaveObserver* observer);

/// Tells every observer that follows `path` that it now holds `bytes`.
void notifySaved(const QString& path, const QByteArray& bytes);
/// Waits until every observer has dealt with every save it was told of: for whoever reads
/// what the observers keep.
void waitForObservedSaves();
/// Reads the file at `path` and tells the observers that follow it; a file that is missing
/// or cannot be read is passed over. For files put in place by a rename.
void notifyFileOnDisk(const QString& path);

/// What causes the writes of this thread while the object lives ("Riporto da Tab 12",
/// "Ripristino archivio", ...). The innermost one counts.
class ScopedSaveCause
{
public:
    explicit ScopedSaveCause(const QString& cause);
    ~ScopedSaveCause();
    ScopedSaveCause(const ScopedSaveCause&) = delete;
    ScopedSaveCause& operator=(const ScopedSaveCause&) = delete;

private:
    QString m_previous;
    bool m_hadPrevious;
};

/// The cause of a write made with no ScopedSaveCause in force: "Salva" in the window
/// program, "Riga di comando" in the command-line one.
void setDefaultSaveCause(const QString& cause);
/// The cause in force on this thread.
QString currentSaveCause();

} // namespace base
