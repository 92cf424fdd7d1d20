/*
 * Picks the files of the transmission archive and packs them into one zip.
 * transmissionArchiveFiles() fixes the list and its order, and compressArchiveFilesAhead() starts
 * from the same list, so both select and spell paths by one rule. writeTransmissionArchive() then
 * takes the bytes of each entry from the caller, from a reduced copy of Ente.ini or from the file
 * itself, and commits at the end.
 */
#include "transmit/archive.h"

#include <algorithm>
#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/error.h"
#include "base/zip_archive.h"
#include "store/data_files.h"
#include "store/ini_file.h"
#include "store/installation_settings.h"

namespace transmit {

namespace {

// Shared by the early compression and the final zip, so that both work at one level.
constexpr int ARCHIVE_LEVEL = 9;

// Sorting by name without regard to case keeps the entry order independent of the file system.
// `accept` sees the bare name, while the result holds paths.
QStringList matching(const QDir& dir, const std::function<bool(const QString&)>& accept)
{
    QStringList names = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    QStringList paths;
    for (const QString& name : names) {
        if (accept(name))
            paths << dir.filePath(name);
    }
    return paths;
}

} // namespace

QStringList transmissionArchiveFiles(const base::ProgramFolder& folder, const QString& accountFile,
                                     const QString& reportFile)
{
    QStringList files;
    if (!accountFile.isEmpty())
        files << accountFile;
    if (!reportFile.isEmpty())
        files << reportFile;
    const QDir dir(folder.dir());
    files << matching(dir, [](const QString& name) {
        return name.startsWith(QLatin1Char('t'), Qt::CaseInsensitive) &&
               name.endsWith(QStringLiteral(".vts"), Qt::CaseInsensitive);
    });
    files << matching(dir, [](const QString& name) {
        return name.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive) &&
               name.compare(store::InstallationSettings::fileName(), Qt::CaseInsensitive) != 0;
    });
    // An absent file is left out quietly; it does not stop the archive.
    for (const char* name : {"Pi2.dat", "Pi2.idx", "Pi3.dat", "Pi3.idx"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        if (QFileInfo::exists(path))
            files << path;
    }
    return files;
}

std::unique_ptr<base::DeflateAhead> compressArchiveFilesAhead(const base::ProgramFolder& folder)
{
    QStringList files = transmissionArchiveFiles(folder, QString(), QString());
    files.removeIf([](const QString& path) {
        return QFileInfo(path).fileName().compare(QStringLiteral("Ente.ini"), Qt::CaseInsensitive) == 0;
    });
    return std::make_unique<base::DeflateAhead>(std::move(files), ARCHIVE_LEVEL);
}

int writeTransmissionArchive(const QString& archivePath, const QStringList& files, const base::DeflateAhead* ahead,
                             const QList<std::pair<QString, QByteArray>>& written)
{
    base::ZipWriter zip(archivePath, ARCHIVE_LEVEL);
    zip.setAhead(ahead);
    for (const QString& path : files) {
        const QString name = QFileInfo(path).fileName();
        // Paths are compared as exact strings, case included: an entry of `written` is used only
        // when it is spelled as in `files`.
        const auto known =
            std::find_if(written.begin(), written.end(), [&path](const auto& file) { return file.first == path; });
        if (known != written.end()) {
            zip.addData(name, known->second);
        } else if (name.compare(QStringLiteral("Ente.ini"), Qt::CaseInsensitive) == 0) {
            // Read whole, because the content is changed before it is stored; a failed open throws
            // before commit() is reached.
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw base::Error(QStringLiteral("Impossibile leggere il file ") + path);
            zip.addData(name, store::withoutPassword(file.readAll()));
        } else {
            zip.addFile(name, path);
        }
    }
    return zip.commit();
}

} // namespace transmit
