#pragma once

#include <QProcess>
#include <QString>

namespace testsupport {

/// Another process holding the lock of a program folder (the helper program
/// hold_folder_lock): a lock held by this test's own process would not show what a second
/// program meets.
class FolderLockHolder
{
public:
    /// Starts the helper on `dir` and waits until it holds the lock; fails the test
    /// when it does not.
    explicit FolderLockHolder(const QString& dir);
    /// Lets the helper release the lock and end.
    ~FolderLockHolder();

    qint64 pid() const { return m_process.processId(); }
    /// Ends the helper without letting it release the lock, as a crash does: the lock file
    /// stays behind with the pid of a process that no longer runs.
    void kill();

private:
    QProcess m_process;
};

} // namespace testsupport
