#pragma once

#include <QByteArray>
#include <QString>

namespace base {

/// Who may read a file the program writes. `Private` files (the entity's settings with its
/// password hash, the backup archive) are the owner's alone (0600 on Linux); `Shared` files
/// (tables, exported workbooks, transmission files) follow the user's umask.
enum class FileAccess { Shared, Private };

/// Writes a whole file so that, whatever fails (a full disk, a cut power supply, a killed
/// process), `path` holds either its old content or the new one, never a part: the bytes
/// go to a temporary file in the same folder, are flushed and checked, synced to the disk,
/// renamed over `path`, and the folder itself is synced. A leftover temporary file is
/// named `.<name>.<random>.tmp` and is removed on failure.
///
/// Throws base::Error with an Italian text that names the file and the cause ("il disco è
/// pieno", "accesso negato", ...); the old file is then untouched.
void writeFileAtomically(const QString& path, const QByteArray& bytes, FileAccess access = FileAccess::Shared);

/// A file written in pieces and put in place as writeFileAtomically() does: write() may be
/// called many times, commit() flushes, syncs and renames. A SafeFile destroyed without a
/// successful commit() removes its temporary file and leaves `path` untouched.
class SafeFile
{
public:
    /// Creates the temporary file at once; throws base::Error when it cannot.
    explicit SafeFile(QString path, FileAccess access = FileAccess::Shared);
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    /// Throws base::Error on a failed or short write.
    void write(const QByteArray& bytes);
    void write(const char* data, qint64 size);
    /// Throws base::Error; after a failure the target is untouched.
    void commit();

    /// The temporary file, for a library that writes a file by name (libzip,
    /// libxlsxwriter): let it write there, then call commitWritten() instead of commit().
    const QString& temporaryPath() const noexcept { return m_temporary; }
    /// Syncs the file the library wrote at temporaryPath() and renames it into place.
    void commitWritten();

    const QString& path() const noexcept { return m_path; }

private:
    void writeBuffer();
    void finish(bool written);

    QString m_path;
    QString m_temporary;
    FileAccess m_access;
    int m_fd = -1;
    QByteArray m_buffer;
    bool m_committed = false;
};

/// Whether a file name is that of a SafeFile's temporary file (".<name>.<6 characters>.tmp",
/// or a library's own temporary file beside one), which a write cut short leaves behind.
bool isSafeFileTemporaryName(const QString& fileName);

/// Syncs a folder, so that a rename or a removal inside it survives a power cut. Throws
/// base::Error.
void syncFolder(const QString& dir);

/// The Italian words for an operating-system error number, for messages such as
/// "Impossibile salvare il file X: il disco è pieno".
QString systemErrorText(int errorNumber);

/// The places where a write can fail. Tests make the n-th occurrence of one of them fail
/// (FileFaults), so that every writer is tried against every failure without a real full
/// disk.
enum class FileStep { Open, Write, Flush, Sync, Rename, SyncFolder };

/// The fault-injection seam of every write of the program. Process-wide and thread-safe;
/// inactive unless a test arms it.
class FileFaults
{
public:
    /// Makes the `nth` (1-based) occurrence of `step` from now on fail with `errorNumber`
    /// (ENOSPC unless told otherwise); clear() disarms it.
    static void failAt(FileStep step, int nth, int errorNumber = 28 /* ENOSPC */);
    static void clear();
    /// How often each step ran since the last failAt() or clear(): lets a test enumerate
    /// every failure point of a writer by first running it without a fault.
    static int count(FileStep step);

    /// Called by the write routines before each step; returns the errno to fail with, or 0.
    static int check(FileStep step);
};

/// Arms FileFaults for the life of the object (tests).
class ScopedFileFault
{
public:
    ScopedFileFault(FileStep step, int nth, int errorNumber = 28) { FileFaults::failAt(step, nth, errorNumber); }
    ~ScopedFileFault() { FileFaults::clear(); }
    ScopedFileFault(const ScopedFileFault&) = delete;
    ScopedFileFault& operator=(const ScopedFileFault&) = delete;
};

} // namespace base
