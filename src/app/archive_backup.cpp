/*
 * Packs the program folder's data files into one ZIP archive and puts them back from it. Saving
 * and restoring both do their file work inside withDatabaseClosed(), which turns a failure into a
 * text for the prompter. A restore keeps a strict order: the entry list is judged, the files are
 * extracted into the journal's staging folder and read back, and only then do they take the place
 * of the current ones. The save observer is told of the files on disk both before and after that
 * exchange.
 */
#include "app/archive_backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <optional>

#include "app/restore_journal.h"
#include "base/error.h"
#include "base/italian.h"
#include "base/safe_file.h"
#include "base/save_observer.h"
#include "base/zip_archive.h"
#include "grid/vts_reader.h"
#include "store/data_files.h"
#include "store/entity_settings.h"
#include "store/ini_file.h"
#include "store/installation_settings.h"

namespace app {

namespace {

// The order here is the order of the files in the archive. Users of the list cut the leading star
// to get a suffix, and isRestorableName() counts on suffixes of four characters.
const char* const MASKS[] = {"*.vts", "*.ini", "*.dat", "*.idx", "*.blb"};

// Capitals are ignored, so an archive entry spelled differently is still recognised as the
// settings file.
bool isInstallationSettings(const QString& name)
{
    return name.compare(store::InstallationSettings::fileName(), Qt::CaseInsensitive) == 0;
}

// Rounds up to whole megabytes: 1 byte gives 1, exactly 64 MB gives 64, one byte more gives 65.
QString megabytes(qint64 bytes)
{
    return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024));
}

/// Runs `action` with the database closed and opens it again whatever happens. Returns
/// the reason of a failure, or nothing.
template <typename Action>
std::optional<QString> withDatabaseClosed(const ArchiveBackup::Hooks& hooks, Action action)
{
    // Hooks may be left empty, and calling an empty std::function would throw, hence the test
    // before each call.
    if (hooks.closeDatabase)
        hooks.closeDatabase();
    // The failure is kept rather than returned at once, so that control still reaches the
    // reopening below.
    std::optional<QString> failure;
    try {
        action();
    } catch (const base::Error& e) {
        failure = e.userText();
    } catch (const std::exception&) {
        // Other exceptions carry no text meant for the user, so a general one stands in for it.
        failure = QStringLiteral("Errore imprevisto.");
    }
    if (hooks.openDatabase)
        hooks.openDatabase();
    return failure;
}

/// Reads a staged file back with the reader the program uses for its kind; throws
/// base::Error naming the archive entry.
void verifyStaged(const QString& path, const QString& name)
{
    const bool workbook = name.endsWith(QStringLiteral(".vts"), Qt::CaseInsensitive);
    const bool settings = name.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive);
    // The remaining kinds (.dat, .idx, .blb) are not parsed here; for them the checks made during
    // extraction are the only ones.
    if (!workbook && !settings)
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw base::Error(QStringLiteral("Impossibile rileggere il file ") + base::quotedValue(name) +
                          QStringLiteral(" estratto dall'archivio."));
    if (workbook) {
        try {
            // The parsed table is thrown away: what counts is whether parsing throws. The error is
            // wrapped so that the message names the table as well as the reason.
            grid::parseVts(file.readAll(), name);
        } catch (const base::Error& e) {
            throw base::Error(QStringLiteral("La tabella ") + base::quotedValue(name) +
                              QStringLiteral(" dell'archivio non è leggibile: ") + e.userText());
        }
        return;
    }
    // A settings file is text: a zero byte would cut every line after it.
    if (file.readAll().contains('\0'))
        throw base::Error(QStringLiteral("Il file di impostazioni ") + base::quotedValue(name) +
                          QStringLiteral(" dell'archivio non è leggibile."));
    const store::IniFile ini(path);
}

} // namespace

// The folder is copied but the prompter is held by reference, so it must outlive this object.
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

// Lists only files directly in the folder, so the backup subfolder is not searched. Masks form the
// outer loop: b.ini, a.vts and c.vts come out as a.vts, c.vts, b.ini. No name can end with two of
// the suffixes, so none is listed twice.
QStringList ArchiveBackup::filesToSave(const base::ProgramFolder& folder)
{
    const QDir dir(folder.dir());
    const QStringList all = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    QStringList files;
    for (const char* mask : MASKS) {
        const QString suffix = QString::fromLatin1(mask).mid(1);
        for (const QString& name : all) {
            if (name.endsWith(suffix, Qt::CaseInsensitive) && !isInstallationSettings(name))
                files << dir.filePath(name);
        }
    }
    return files;
}

bool ArchiveBackup::isRestorableName(const QString& name)
{
    // Without separators or colons a name cannot lead out of the folder it is joined to:
    // "../a.ini" fails on the slash, "C:a.ini" on the colon.
    static const QRegularExpression bare(QStringLiteral(R"(^[^/\\:*?"<>|\x00-\x1f]+$)"));
    if (!bare.match(name).hasMatch() || name == u"." || name == u".." || name.trimmed() != name ||
        isInstallationSettings(name))
        return false;
    for (const char* mask : MASKS) {
        // The length test asks for something before the suffix: ".ini" alone is refused, "a.ini"
        // with its five characters passes.
        if (name.size() > 4 && name.endsWith(QString::fromLatin1(mask).mid(1), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool ArchiveBackup::backup()
{
    const QString archive = archivePath(m_folder);
    m_prompter.message(QStringLiteral("I dati verranno salvati nel file: ") +
                       QDir::toNativeSeparators(archive));
    base::BusyCursor busy(m_prompter);
    const QString folder = backupFolder(m_folder);
    // mkpath() also succeeds when the folder already exists. It comes before the database is
    // closed, so a failure here needs no reopening.
    if (!QDir().mkpath(folder)) {
        m_prompter.message(QStringLiteral("Problemi a creare la cartella:") +
                               QDir::toNativeSeparators(folder),
                           base::Prompter::Icon::Error);
        return false;
    }
    const std::optional<QString> failure = withDatabaseClosed(m_hooks, [&] {
        // The archive holds Ente.ini with the password hash: for its owner's eyes only.
        base::ZipWriter zip(archive, 1, base::FileAccess::Private);
        // The list is taken while the database is closed. Entries are stored under the bare file
        // name, the form isRestorableName() asks for on the way back.
        for (const QString& path : filesToSave(m_folder))
            zip.addFile(QFileInfo(path).fileName(), path);
        zip.commit();
    });
    if (failure)
        m_prompter.message(QStringLiteral("Errore nel Salvataggio.\r\n") + *failure, base::Prompter::Icon::Error);
    else
        m_prompter.message(QStringLiteral("Salvataggio completato con successo"), base::Prompter::Icon::Information);
    return !failure;
}

// Reports each refusal by throwing base::Error, which restore() receives as a text through
// withDatabaseClosed().
void ArchiveBackup::restoreFiles()
{
    const base::ZipReader reader(archivePath(m_folder));
    const QList<base::ZipEntryInfo>& entries = reader.entries();

    // Every name and size is judged before a single byte is inflated.
    if (entries.isEmpty())
        throw base::Error(QStringLiteral("L'archivio è vuoto."));
    if (entries.size() > MAX_ENTRIES)
        throw base::Error(QStringLiteral("L'archivio contiene troppi file (%1; al massimo %2).")
                              .arg(entries.size())
                              .arg(MAX_ENTRIES));
    // Names are compared in lower case because, where the file system ignores case, "A.ini" and
    // "a.ini" would land on the same file.
    QSet<QString> seen;
    qint64 total = 0;
    // Holds positions in the full entry list, since extract() is given that position: with the
    // second of three entries passed over, it holds 0 and 2.
    QList<int> restored;
    for (int i = 0; i < entries.size(); ++i) {
        const base::ZipEntryInfo& e = entries[i];
        // Archives made where the data folder was the installation folder hold the
        // installation's settings: that entry is passed over, never restored, so an archive
        // can never change the installation's password, servers or update key.
        if (isInstallationSettings(e.name))
            continue;
        restored << i;
        if (!isRestorableName(e.name))
            throw base::Error(QStringLiteral("Voce non ammessa nell'archivio: ") + base::quotedValue(e.name));
        if (seen.contains(e.name.toLower()))
            throw base::Error(QStringLiteral("L'archivio contiene due volte il file ") + base::quotedValue(e.name) +
                              QLatin1Char('.'));
        seen.insert(e.name.toLower());
        // Compares with the room left instead of adding first, so a huge declared size cannot
        // overflow the sum. With 60 MB counted, an entry of 4 MB still fits and one of 5 MB is
        // refused.
        if (e.size > MAX_TOTAL_SIZE - total)
            throw base::Error(
                QStringLiteral("L'archivio è troppo grande: i file estratti supererebbero %1 MB.")
                    .arg(megabytes(MAX_TOTAL_SIZE)));
        total += e.size;
    }

    // Each entry is streamed into the staging folder, its size and CRC checked on the way,
    // and read back with the program's own reader.
    if (restored.isEmpty())
        throw base::Error(QStringLiteral("L'archivio è vuoto."));
    // Created only once the whole list has been accepted, so a refused archive stages nothing.
    RestoreJournal staging(m_folder);
    QStringList names;
    for (const int i : restored) {
        const QString& name = entries[i].name;
        base::SafeFile file(staging.stagedPath(name), store::dataFileAccess(name));
        reader.extract(i, [&file](const char* data, qint64 size) { file.write(data, size); });
        // Reached only when extract() has not thrown, so an entry that fails its checks is never
        // committed.
        file.commit();
        names << name;
    }
    // Runs over all staged files before the first replacement: one unreadable table stops the
    // whole restore, not just its own file.
    for (const QString& name : names)
        verifyStaged(staging.stagedPath(name), name);

    // The files about to be replaced are kept in the version history first, so that a
    // mistaken restore can be undone from there.
    {
        // The inner block ends this cause before the exchange, so that the later notifications go
        // under their own cause.
        const base::ScopedSaveCause cause(QStringLiteral("Prima del ripristino archivio"));
        for (const QString& name : names)
            base::notifyFileOnDisk(m_folder.path(name));
    }
    // The first step that changes the data files themselves; whatever throws above leaves them as
    // they were.
    staging.replace(names, m_hooks.afterRestoreStep);
    const base::ScopedSaveCause cause(QStringLiteral("Ripristino archivio"));
    for (const QString& name : names)
        base::notifyFileOnDisk(m_folder.path(name));
}

bool ArchiveBackup::restore()
{
    m_prompter.message(QStringLiteral("Salvare il file ruo") + QString::number(CA_SURVEY_YEAR) +
                       QStringLiteral(" nella cartella:") + QDir::toNativeSeparators(backupFolder(m_folder)));
    base::BusyCursor busy(m_prompter);
    const std::optional<QString> failure = withDatabaseClosed(m_hooks, [&] { restoreFiles(); });
    // Runs after the database is open again, and only on success, when the settings files on disk
    // may have changed.
    if (!failure && m_hooks.reloadSettings)
        m_hooks.reloadSettings();
    if (failure)
        m_prompter.message(QStringLiteral("Errore nel Ripristino.\r\n") + *failure,
                           base::Prompter::Icon::Error);
    else
        m_prompter.message(QStringLiteral("Ripristino completato con successo"),
                           base::Prompter::Icon::Information);
    return !failure;
}

} // namespace app
