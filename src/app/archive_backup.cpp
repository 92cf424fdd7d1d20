#include "app/archive_backup.h"

#include <filesystem>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>

#include "base/error.h"
#include "base/zip_archive.h"

namespace app {

namespace {

const char* const MASKS[] = {"*.vts", "*.ini", "*.dat", "*.idx", "*.blb"};

/// Runs `action` with the database closed and opens it again whatever happens.
template <typename Action>
bool withDatabaseClosed(const ArchiveBackup::Hooks& hooks, Action action)
{
    if (hooks.closeDatabase)
        hooks.closeDatabase();
    bool ok = false;
    try {
        ok = action();
    } catch (...) {
        ok = false;
    }
    if (hooks.openDatabase)
        hooks.openDatabase();
    return ok;
}

} // namespace

ArchiveBackup::ArchiveBackup(const base::ProgramFolder& folder, base::Prompter& prompter, Hooks hooks)
    : m_folder(folder)
    , m_prompter(prompter)
    , m_hooks(std::move(hooks))
{
}

QString ArchiveBackup::backupFolder(const base::ProgramFolder& folder)
{
    return folder.path(QStringLiteral("BakupArchivi"));
}

QString ArchiveBackup::archivePath(const base::ProgramFolder& folder)
{
    return QDir(backupFolder(folder)).filePath(QStringLiteral("ruo") + QString::number(CA_SURVEY_YEAR));
}

QStringList ArchiveBackup::filesToSave(const base::ProgramFolder& folder)
{
    const QDir dir(folder.dir());
    const QStringList all = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    QStringList files;
    for (const char* mask : MASKS) {
        const QString suffix = QString::fromLatin1(mask).mid(1);
        for (const QString& name : all) {
            if (name.endsWith(suffix, Qt::CaseInsensitive))
                files << dir.filePath(name);
        }
    }
    return files;
}

bool ArchiveBackup::isRestorableName(const QString& name)
{
    static const QRegularExpression bare(QStringLiteral(R"(^[^/\\:*?"<>|\x00-\x1f]+$)"));
    if (!bare.match(name).hasMatch() || name == u"." || name == u".." || name.trimmed() != name)
        return false;
    for (const char* mask : MASKS) {
        if (name.size() > 4 && name.endsWith(QString::fromLatin1(mask).mid(1), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool ArchiveBackup::backup()
{
    const QString archive = archivePath(m_folder);
    m_prompter.message(QStringLiteral("I dati verranno salvati nel file: ") + QDir::toNativeSeparators(archive));
    base::BusyCursor busy(m_prompter);
    const QString folder = backupFolder(m_folder);
    if (!QDir().mkpath(folder)) {
        m_prompter.message(QStringLiteral("Problemi a creare la cartella:") + QDir::toNativeSeparators(folder),
                           base::Prompter::Icon::Error);
        return false;
    }
    const bool ok = withDatabaseClosed(m_hooks, [&] {
        base::ZipWriter zip(archive, 1);
        for (const QString& path : filesToSave(m_folder))
            zip.addFile(QFileInfo(path).fileName(), path);
        zip.commit();
        return true;
    });
    m_prompter.message(ok ? QStringLiteral("Salvataggio completato con successo")
                          : QStringLiteral("Errore nel Salvataggio."),
                       ok ? base::Prompter::Icon::Information : base::Prompter::Icon::Error);
    return ok;
}

void ArchiveBackup::restoreFiles()
{
    const QList<base::ZipEntryData> entries = base::readZip(archivePath(m_folder));
    QSet<QString> seen;
    for (const base::ZipEntryData& e : entries) {
        if (!isRestorableName(e.name) || seen.contains(e.name.toLower()))
            throw base::Error(QStringLiteral("Voce non ammessa nell'archivio: ") + e.name);
        seen.insert(e.name.toLower());
    }
    if (entries.isEmpty())
        throw base::Error(QStringLiteral("L'archivio è vuoto."));

    // Everything is written beside the program folder's files first (same file system),
    // then moved into place one rename at a time.
    QTemporaryDir staging(m_folder.path(QStringLiteral(".ripristino-XXXXXX")));
    if (!staging.isValid())
        throw base::Error(QStringLiteral("Impossibile preparare il ripristino."));
    for (const base::ZipEntryData& e : entries) {
        QSaveFile file(QDir(staging.path()).filePath(e.name));
        if (!file.open(QIODevice::WriteOnly) || file.write(e.data) != e.data.size() || !file.commit())
            throw base::Error(QStringLiteral("Impossibile scrivere ") + e.name);
    }
    // Each file of the program folder that an entry replaces is first moved aside, so a
    // failure half-way puts every file back as it was.
    const QString aside = QDir(staging.path()).filePath(QStringLiteral("precedenti"));
    QDir().mkpath(aside);
    auto move = [](const QString& from, const QString& to) {
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), error);
        return !error;
    };
    QStringList replaced;
    QStringList placed;
    for (const base::ZipEntryData& e : entries) {
        const QString target = m_folder.path(e.name);
        const QString old = QDir(aside).filePath(e.name);
        bool ok = !QFileInfo::exists(target) || move(target, old);
        if (ok && QFileInfo::exists(old))
            replaced << e.name;
        ok = ok && move(QDir(staging.path()).filePath(e.name), target);
        if (ok) {
            placed << e.name;
            continue;
        }
        for (const QString& name : placed)
            QFile::remove(m_folder.path(name));
        for (const QString& name : replaced)
            move(QDir(aside).filePath(name), m_folder.path(name));
        throw base::Error(QStringLiteral("Impossibile ripristinare ") + e.name);
    }
}

bool ArchiveBackup::restore()
{
    m_prompter.message(QStringLiteral("Salvare il file ruo") + QString::number(CA_SURVEY_YEAR) +
                       QStringLiteral(" nella cartella:") + QDir::toNativeSeparators(backupFolder(m_folder)));
    base::BusyCursor busy(m_prompter);
    const bool ok = withDatabaseClosed(m_hooks, [&] {
        restoreFiles();
        return true;
    });
    if (ok && m_hooks.reloadSettings)
        m_hooks.reloadSettings();
    m_prompter.message(ok ? QStringLiteral("Ripristino completato con successo")
                          : QStringLiteral("Errore nel Ripristino."),
                       ok ? base::Prompter::Icon::Information : base::Prompter::Icon::Error);
    return ok;
}

} // namespace app
