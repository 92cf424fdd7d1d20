#include "base/safe_file.h"
#include "base/save_observer.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "base/error.h"
#include "base/folder_guard.h"

// This file is the program's platform layer for writing files: the one place that calls
// the operating system's open, write, fsync and rename for the data it keeps.

namespace base {

namespace {

constexpr qsizetype BUFFER_SIZE = 64 * 1024;
constexpr int STEP_COUNT = 6;

struct FaultState
{
    std::mutex mutex;
    std::array<int, STEP_COUNT> counts{};
    int armedStep = -1;
    int armedNth = 0;
    int armedErrno = 0;
};

FaultState& faults()
{
    static FaultState state;
    return state;
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void fail(const QString& path, int errorNumber)
{
    throw Error(QStringLiteral("Impossibile salvare il file %1: %2").arg(shown(path), systemErrorText(errorNumber)));
}

/// Runs a system call that may be interrupted or injected to fail; returns the errno of a
/// failure, or 0.
template <typename Call>
int attempt(FileStep step, Call call)
{
    if (const int injected = FileFaults::check(step))
        return injected;
    for (;;) {
        if (call() >= 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

int writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        data += n;
        size -= n;
    }
    return 0;
}

/// The mode of a shared file: 0666 narrowed by the umask, read once (the umask can only be
/// read by setting it).
mode_t sharedMode()
{
    static const mode_t mode = [] {
        const mode_t mask = ::umask(022);
        ::umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

QString temporaryName(const QString& path)
{
    static const char ALPHABET[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString random;
    for (int i = 0; i < 6; ++i)
        random += QLatin1Char(ALPHABET[QRandomGenerator::global()->bounded(int(sizeof(ALPHABET) - 1))]);
    const QFileInfo info(path);
    return QDir(info.absolutePath()).filePath(QLatin1Char('.') + info.fileName() + QLatin1Char('.') + random +
                                              QStringLiteral(".tmp"));
}

} // namespace

QString systemErrorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return QStringLiteral("il disco è pieno");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("lo spazio concesso su disco è esaurito");
#endif
    case EACCES:
    case EPERM:
        return QStringLiteral("accesso negato");
    case EROFS:
        return QStringLiteral("il disco è protetto dalla scrittura");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("il file è in uso");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("la cartella non esiste");
    case EISDIR:
        return QStringLiteral("al suo posto c'è una cartella");
    case EEXIST:
        return QStringLiteral("esiste già");
    case ENAMETOOLONG:
        return QStringLiteral("il nome è troppo lungo");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("troppi file aperti");
    case EFBIG:
        return QStringLiteral("il file è troppo grande");
    case EIO:
        return QStringLiteral("errore del disco");
    default:
        return QStringLiteral("errore di sistema %1").arg(errorNumber);
    }
}

void FileFaults::failAt(FileStep step, int nth, int errorNumber)
{
    FaultState& state = faults();
    const std::lock_guard lock(state.mutex);
    state.counts.fill(0);
    state.armedStep = static_cast<int>(step);
    state.armedNth = nth;
    state.armedErrno = errorNumber;
}

void FileFaults::clear()
{
    FaultState& state = faults();
    const std::lock_guard lock(state.mutex);
    state.counts.fill(0);
    state.armedStep = -1;
}

int FileFaults::count(FileStep step)
{
    FaultState& state = faults();
    const std::lock_guard lock(state.mutex);
    return state.counts[static_cast<size_t>(step)];
}

int FileFaults::check(FileStep step)
{
    FaultState& state = faults();
    const std::lock_guard lock(state.mutex);
    const int n = ++state.counts[static_cast<size_t>(step)];
    if (state.armedStep == static_cast<int>(step) && n == state.armedNth)
        return state.armedErrno;
    return 0;
}

namespace {

/// Syncs a folder; returns the errno of a failure, or 0.
int syncFolderError(const QString& dir)
{
    const QByteArray name = QFile::encodeName(dir);
    int fd = -1;
    int error = attempt(FileStep::SyncFolder, [&] {
        fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return fd;
    });
    if (!error) {
        error = attempt(FileStep::SyncFolder, [&] { return ::fsync(fd); });
        // Some file systems cannot sync a folder at all; the rename is then as safe as they allow.
        if (error == EINVAL || error == ENOTSUP)
            error = 0;
        ::close(fd);
    }
    return error;
}

} // namespace

bool isSafeFileTemporaryName(const QString& fileName)
{
    // The pattern of temporaryName(), and a library's own temporary file that it makes
    // beside the one it was given (libzip adds ".<6 characters>").
    static const QRegularExpression pattern(QStringLiteral(R"(^\..+\.[A-Za-z0-9]{6}\.tmp(\.[A-Za-z0-9]{6})?$)"));
    return pattern.match(fileName).hasMatch();
}

void syncFolder(const QString& dir)
{
    if (const int error = syncFolderError(dir))
        fail(dir, error);
}

SafeFile::SafeFile(QString path, FileAccess access)
    : m_path(QFileInfo(path).absoluteFilePath())
    , m_access(access)
{
    checkWritable(m_path);
    const mode_t mode = access == FileAccess::Private ? 0600 : 0666; // 0666 is narrowed by the umask
    int error = 0;
    for (int tries = 0; tries < 100; ++tries) {
        m_temporary = temporaryName(m_path);
        const QByteArray name = QFile::encodeName(m_temporary);
        error = attempt(FileStep::Open, [&] {
            m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            return m_fd;
        });
        if (error != EEXIST)
            break;
    }
    if (error) {
        m_fd = -1;
        m_temporary.clear();
        fail(m_path, error);
    }
}

SafeFile::~SafeFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_committed && !m_temporary.isEmpty())
        ::unlink(QFile::encodeName(m_temporary).constData());
}

void SafeFile::write(const QByteArray& bytes)
{
    write(bytes.constData(), bytes.size());
}

void SafeFile::write(const char* data, qint64 size)
{
    if (m_fd < 0)
        fail(m_path, EBADF);
    if (const int injected = FileFaults::check(FileStep::Write))
        fail(m_path, injected);
    // One buffer for the whole file: freeing and growing it again at every flush would
    // cost fresh pages each time.
    if (m_buffer.capacity() < BUFFER_SIZE)
        m_buffer.reserve(BUFFER_SIZE);
    if (m_buffer.size() + size > BUFFER_SIZE)
        writeBuffer();
    if (size >= BUFFER_SIZE) {
        if (const int error = writeAll(m_fd, data, size))
            fail(m_path, error);
        return;
    }
    m_buffer.append(data, size);
}

void SafeFile::writeBuffer()
{
    if (m_buffer.isEmpty())
        return;
    const int error = writeAll(m_fd, m_buffer.constData(), m_buffer.size());
    m_buffer.resize(0); // keeps the capacity
    if (error)
        fail(m_path, error);
}

void SafeFile::commit()
{
    if (m_fd < 0)
        fail(m_path, EBADF);
    if (const int injected = FileFaults::check(FileStep::Flush))
        fail(m_path, injected);
    writeBuffer();
    finish(true);
}

void SafeFile::commitWritten()
{
    // The library wrote the file by name; this descriptor saw none of it, so the file is
    // opened again to sync what the library wrote.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    const QByteArray name = QFile::encodeName(m_temporary);
    int error = attempt(FileStep::Open, [&] {
        m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        return m_fd;
    });
    if (error) {
        m_fd = -1;
        fail(m_path, error);
    }
    // A library that writes by name replaces the file, and with it the mode chosen here.
    ::fchmod(m_fd, m_access == FileAccess::Private ? 0600 : sharedMode());
    finish(false);
}

void SafeFile::finish(bool written)
{
    int error = attempt(FileStep::Sync, [&] { return ::fsync(m_fd); });
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (!error && closed != 0 && written)
        error = errno;
    if (error)
        fail(m_path, error);
    const QByteArray from = QFile::encodeName(m_temporary);
    const QByteArray to = QFile::encodeName(m_path);
    error = attempt(FileStep::Rename, [&] { return ::rename(from.constData(), to.constData()); });
    if (error)
        fail(m_path, error);
    m_committed = true;
    // The message names the file whose rename may not survive a power cut, not its folder.
    if (const int folderError = syncFolderError(QFileInfo(m_path).absolutePath()))
        fail(m_path, folderError);
}

void writeFileAtomically(const QString& path, const QByteArray& bytes, FileAccess access)
{
    SafeFile file(path, access);
    file.write(bytes);
    file.commit();
    // Only once the file is whole on disk: whatever the observer does, the write stands.
    notifySaved(path, bytes);
}

} // namespace base
