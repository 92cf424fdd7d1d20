#include "store/file_replace.h"

#include <filesystem>
#include <system_error>

#include <QFile>
#include <QFileInfo>

#include "base/error.h"

namespace store {

void replaceFile(const QString& source, const QString& target)
{
    // A temporary file is private to its owner; the new file gets the permissions of
    // the one it replaces, or those of an ordinary file.
    const QFile::Permissions permissions =
        QFileInfo::exists(target) ? QFile::permissions(target)
                                  : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(source, permissions);
    std::error_code error;
    // Unlike QFile::rename, this replaces an existing target without first removing it.
    std::filesystem::rename(std::filesystem::path(source.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), error);
    if (error) {
        const QFileInfo info(target);
        throw base::Error(QStringLiteral("Impossibile sostituire il file ") + info.fileName() +
                          QStringLiteral(" nella cartella ") + info.absolutePath() +
                          QStringLiteral(": il file è in uso o la cartella non è scrivibile."));
    }
}

} // namespace store
