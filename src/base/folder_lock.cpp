#include "base/folder_lock.h"

#include <QDir>
#include <QLockFile>
#include <QSysInfo>

#include "base/error.h"
#include "base/program_folder.h"

namespace base {

namespace {

QString heldMessage(const QString& folder, const QLockFile& lock)
{
    QString text = QStringLiteral("La cartella %1 è già in uso da un'altra copia del programma")
                       .arg(QDir::toNativeSeparators(folder));
    qint64 pid = 0;
    QString host;
    QString application;
    const bool known = lock.getLockInfo(&pid, &host, &application);
    if (known && !host.isEmpty())
        text += QStringLiteral(" (computer %1, processo %2)").arg(host).arg(pid);
    else if (known)
        text += QStringLiteral(" (processo %1)").arg(pid);
    text += QStringLiteral(".\r\nChiudere l'altra copia e riprovare.");
    // A copy on this computer that has ended leaves no lock behind; one on another
    // computer of a shared folder may, and only the user can tell.
    if (known && !host.isEmpty() && host != QSysInfo::machineHostName())
        text += QStringLiteral("\r\nSe su quel computer il programma non è aperto, cancellare il file %1.")
                    .arg(QDir::toNativeSeparators(lock.fileName()));
    return text;
}

} // namespace

FolderLock::FolderLock(const ProgramFolder& folder)
{
    if (!QDir().mkpath(folder.dir()))
        throw Error(QStringLiteral("Impossibile creare la cartella ") + QDir::toNativeSeparators(folder.dir()));
    m_lock = std::make_unique<QLockFile>(folder.path(QString::fromLatin1(FILE_NAME)));
    // A lock whose process has ended is taken over whatever its age; a live holder keeps it
    // however long it runs, so the age alone never makes a lock stale.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return;
    switch (m_lock->error()) {
    case QLockFile::LockFailedError:
        throw Error(heldMessage(folder.dir(), *m_lock));
    case QLockFile::PermissionError:
        throw Error(QStringLiteral("Impossibile scrivere nella cartella %1: il file %2 non può essere creato.")
                        .arg(QDir::toNativeSeparators(folder.dir()), QString::fromLatin1(FILE_NAME)));
    case QLockFile::NoError:
    case QLockFile::UnknownError:
        break;
    }
    throw Error(QStringLiteral("Impossibile riservare la cartella %1 (file %2).")
                    .arg(QDir::toNativeSeparators(folder.dir()), QString::fromLatin1(FILE_NAME)));
}

FolderLock::~FolderLock() = default;

QString FolderLock::filePath() const
{
    return m_lock->fileName();
}

} // namespace base
