#pragma once

#include <memory>

#include <QString>

class QLockFile;

namespace base {

class ProgramFolder;

/// The advisory lock of a program folder: the lock file FILE_NAME in the folder, held by
/// one process at a time. The window program holds it for its whole run; every command of
/// the command-line program that writes holds it while it runs. A lock left behind by a
/// process that has ended (on this computer) is taken over; a lock held for a long time
/// is never taken for stale.
class FolderLock
{
public:
    /// Not one of the archive backup's masks, so the lock is never archived or restored.
    static constexpr const char* FILE_NAME = ".contoannuale.lock";

    /// Takes the lock of `folder`, creating the folder when it does not exist yet. Throws
    /// base::Error with the Italian message naming the folder (and the computer and the
    /// process holding it, when the lock file tells) when another process holds it.
    explicit FolderLock(const ProgramFolder& folder);
    ~FolderLock();

    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    QString filePath() const;

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace base
