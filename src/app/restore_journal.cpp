#include "app/restore_journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/error.h"
#include "base/safe_file.h"

namespace app {

namespace {

const QString STAGING_PREFIX = QStringLiteral(".ripristino-");
const QByteArray JOURNAL_HEADER = "CONTOANNUALE RIPRISTINO 1";

/// What the restore was doing when the journal was last written.
enum class Phase { Replacing, Undoing };

struct JournalEntry
{
    QString name;
    bool replaces = false; // a file of that name was in the program folder before
};

struct Journal
{
    Phase phase = Phase::Replacing;
    QList<JournalEntry> entries;
};

QByteArray serialize(const Journal& journal)
{
    QByteArray text = JOURNAL_HEADER + '\n';
    text += journal.phase == Phase::Replacing ? "fase sostituzione\n" : "fase annullamento\n";
    for (const JournalEntry& e : journal.entries)
        text += (e.replaces ? "sostituisce " : "aggiunge ") + e.name.toUtf8() + '\n';
    text += "fine\n";
    return text;
}

/// The journal, or nothing when the text is not one this program wrote whole.
std::optional<Journal> parse(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 4 || lines.takeFirst() != JOURNAL_HEADER || !lines.last().isEmpty())
        return std::nullopt;
    lines.removeLast();
    if (lines.takeLast() != "fine")
        return std::nullopt;
    Journal journal;
    const QByteArray phase = lines.takeFirst();
    if (phase == "fase sostituzione")
        journal.phase = Phase::Replacing;
    else if (phase == "fase annullamento")
        journal.phase = Phase::Undoing;
    else
        return std::nullopt;
    for (const QByteArray& line : lines) {
        JournalEntry e;
        if (line.startsWith("sostituisce "))
            e = {QString::fromUtf8(line.mid(12)), true};
        else if (line.startsWith("aggiunge "))
            e = {QString::fromUtf8(line.mid(9)), false};
        else
            return std::nullopt;
        // Only bare names: a journal never steers a move outside its two folders.
        if (e.name.isEmpty() || e.name.contains(QLatin1Char('/')) || e.name.contains(QLatin1Char('\\')) ||
            e.name == u"." || e.name == u"..")
            return std::nullopt;
        journal.entries.push_back(e);
    }
    return journal;
}

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

/// Whether anything (a file, a folder, a dangling link) has that name.
bool present(const QString& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(fsPath(path), error));
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

/// Renames a file within the program folder's file system; throws base::Error. Goes
/// through the write fault seam, so tests can make any move fail.
void move(const QString& from, const QString& to)
{
    int errorNumber = base::FileFaults::check(base::FileStep::Rename);
    if (!errorNumber) {
        std::error_code error;
        std::filesystem::rename(fsPath(from), fsPath(to), error);
        errorNumber = error.value();
    }
    if (errorNumber)
        throw base::Error(QStringLiteral("Impossibile spostare il file %1: %2")
                              .arg(shown(QFileInfo(from).fileName()), base::systemErrorText(errorNumber)));
}

/// The three places of one file of a restore.
struct Places
{
    Places(const base::ProgramFolder& folder, const QString& staging, const QString& name)
        : staged(QDir(staging).filePath(name))
        , aside(QDir(QDir(staging).filePath(RestoreJournal::asideFolderName())).filePath(name))
        , target(folder.path(name))
    {
    }
    QString staged; // the new file, until it is moved in
    QString aside;  // the old file, once it is moved out
    QString target; // the file of the program folder
};

class Restore
{
public:
    Restore(const base::ProgramFolder& folder, QString staging, Journal journal)
        : m_folder(folder)
        , m_staging(std::move(staging))
        , m_journal(std::move(journal))
    {
    }

    /// Every new file is still staged or already in place with the old one aside.
    bool canComplete() const
    {
        for (const JournalEntry& e : m_journal.entries) {
            const Places p = places(e);
            if (!present(p.staged) && !(present(p.target) && (!e.replaces || present(p.aside))))
                return false;
        }
        return true;
    }

    /// Every replaced file is aside, or in place because its new file was never moved in
    /// or because it was already put back (only an undo takes a file from aside).
    bool canUndo() const
    {
        for (const JournalEntry& e : m_journal.entries) {
            const Places p = places(e);
            if (e.replaces && !present(p.aside) && !present(p.target))
                return false;
        }
        return true;
    }

    void complete(const std::function<void()>& afterStep = {}) const
    {
        for (const JournalEntry& e : m_journal.entries) {
            const Places p = places(e);
            if (!present(p.staged))
                continue; // already in place
            if (e.replaces && present(p.target) && !present(p.aside)) {
                move(p.target, p.aside);
                if (afterStep)
                    afterStep();
            }
            move(p.staged, p.target);
            if (afterStep)
                afterStep();
        }
        base::syncFolder(m_folder.dir());
    }

    /// Puts every old file back. Goes through every file even after a failure, so that as
    /// much as possible is back; throws the first failure.
    void undo(const std::function<void()>& afterStep = {}) const
    {
        std::optional<base::Error> failure;
        for (const JournalEntry& e : m_journal.entries) {
            const Places p = places(e);
            try {
                if (e.replaces) {
                    if (!present(p.aside))
                        continue;
                    move(p.aside, p.target); // replaces the new file, if it is in place
                } else {
                    if (!present(p.target) || present(p.staged))
                        continue;
                    move(p.target, p.staged); // a file the restore added goes back to the staging folder
                }
                if (afterStep)
                    afterStep();
            } catch (const base::Error& error) {
                if (!failure)
                    failure = error;
            }
        }
        if (failure)
            throw *failure;
        base::syncFolder(m_folder.dir());
    }

    Journal& journal() { return m_journal; }

private:
    Places places(const JournalEntry& e) const { return Places(m_folder, m_staging, e.name); }

    const base::ProgramFolder& m_folder;
    QString m_staging;
    Journal m_journal;
};

QString journalPath(const QString& staging)
{
    return QDir(staging).filePath(RestoreJournal::journalFileName());
}

void writeJournal(const QString& staging, const Journal& journal)
{
    base::writeFileAtomically(journalPath(staging), serialize(journal), base::FileAccess::Private);
}

/// Removes a staging folder whose files the program folder no longer needs: the journal
/// first (so a cut removal leaves a folder without journal, which is removed whole at the
/// next start), then the rest.
void removeStaging(const QString& staging)
{
    if (QFile::exists(journalPath(staging))) {
        if (!QFile::remove(journalPath(staging)))
            return;
        try {
            base::syncFolder(staging);
        } catch (const base::Error&) {
            // The folder goes away just below; a journal that comes back after a power cut
            // finds every file in place and completes again to the same result.
        }
    }
    QDir(staging).removeRecursively();
}

/// Temporary files of writes cut short: base::SafeFile's ".<name>.<6 characters>.tmp",
/// libzip's "<archive>.<6 characters>" beside it or beside an archive written directly.
void removeTemporaryFiles(const base::ProgramFolder& folder)
{
    static const QRegularExpression archiveTemporary(
        QStringLiteral(R"(^(ruo%1|.+\.zip)\.[A-Za-z0-9]{6}$)").arg(CA_SURVEY_YEAR));
    for (const QString& sub : {QString(), QStringLiteral("BakupArchivi"), QStringLiteral("invio")}) {
        const QDir dir(sub.isEmpty() ? folder.dir() : folder.path(sub));
        if (!dir.exists())
            continue;
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
            const QString name = info.fileName();
            const bool temporary = base::isSafeFileTemporaryName(name) ||
                                   (!sub.isEmpty() && archiveTemporary.match(name).hasMatch());
            if (temporary && !info.isSymLink())
                QFile::remove(info.filePath());
        }
    }
}

} // namespace

RestoreJournal::RestoreJournal(const base::ProgramFolder& folder)
    : m_folder(folder)
{
    QTemporaryDir staging(folder.path(STAGING_PREFIX + QStringLiteral("XXXXXX")));
    if (!staging.isValid())
        throw base::Error(QStringLiteral("Impossibile preparare il ripristino nella cartella ") +
                          shown(folder.dir()) + QStringLiteral("."));
    staging.setAutoRemove(false);
    m_staging = staging.path();
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (!QFile::setPermissions(m_staging, ownerOnly) ||
        !QDir().mkdir(QDir(m_staging).filePath(asideFolderName()), ownerOnly)) {
        QDir(m_staging).removeRecursively();
        throw base::Error(QStringLiteral("Impossibile preparare il ripristino nella cartella ") +
                          shown(folder.dir()) + QStringLiteral("."));
    }
}

RestoreJournal::~RestoreJournal()
{
    if (!m_keep)
        removeStaging(m_staging);
}

QString RestoreJournal::stagedPath(const QString& name) const
{
    return QDir(m_staging).filePath(name);
}

void RestoreJournal::replace(const QStringList& names, const std::function<void()>& afterStep)
{
    Journal journal;
    for (const QString& name : names)
        journal.entries.push_back({name, present(m_folder.path(name))});
    // Nothing in the program folder moves before the journal is on the disk.
    writeJournal(m_staging, journal);
    if (afterStep)
        afterStep();
    Restore restore(m_folder, m_staging, journal);
    try {
        restore.complete(afterStep);
    } catch (const base::Error& error) {
        restore.journal().phase = Phase::Undoing;
        try {
            writeJournal(m_staging, restore.journal());
            if (afterStep)
                afterStep();
        } catch (const base::Error&) {
            // Still marked as replacing: a restore cut short from here is completed when
            // every new file is still at hand, else undone; whole either way.
        }
        try {
            restore.undo(afterStep);
        } catch (const base::Error&) {
            // Some old file is still aside: the staging folder stays for the next start.
            m_keep = true;
            throw base::Error(error.userText() +
                              QStringLiteral(" I file precedenti non sono stati rimessi "
                                             "tutti al loro posto: lo saranno al prossimo avvio."));
        }
        throw;
    }
}

QStringList RestoreJournal::recover(const base::ProgramFolder& folder)
{
    QStringList notes;
    const QDir dir(folder.dir());
    if (!dir.exists())
        return notes;
    const QStringList stagings =
        dir.entryList({STAGING_PREFIX + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : stagings) {
        const QString staging = dir.filePath(name);
        if (QFileInfo(staging).isSymLink())
            continue;
        QFile file(journalPath(staging));
        if (!file.exists()) {
            // Cut short before its journal: the program folder was never touched.
            QDir(staging).removeRecursively();
            continue;
        }
        const QString unfinished = QStringLiteral("Il ripristino dell'archivio interrotto (cartella ") +
                                   shown(staging) + QStringLiteral(") ");
        std::optional<Journal> journal;
        if (file.open(QIODevice::ReadOnly))
            journal = parse(file.read(1024 * 1024));
        file.close();
        if (!journal)
            throw base::Error(unfinished +
                              QStringLiteral("ha un giornale illeggibile: i file vanno controllati a mano."));
        Restore restore(folder, staging, *journal);
        if (journal->phase == Phase::Replacing && restore.canComplete()) {
            restore.complete();
            notes << QStringLiteral("Il ripristino dell'archivio interrotto è stato completato.");
        } else if (restore.canUndo()) {
            restore.journal().phase = Phase::Undoing;
            writeJournal(staging, restore.journal());
            restore.undo();
            notes << QStringLiteral(
                "Il ripristino dell'archivio interrotto è stato annullato: i dati sono quelli "
                "di prima del ripristino.");
        } else {
            throw base::Error(
                unfinished +
                QStringLiteral("non si può né completare né annullare: i file vanno controllati a mano."));
        }
        removeStaging(staging);
    }
    removeTemporaryFiles(folder);
    return notes;
}

} // namespace app
