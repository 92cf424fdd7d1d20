/*
 * Exercises backup and restore of a data folder in temporary folders, with scripted prompts and
 * injected file errors. Fixtures write known bytes, a test changes or damages them, and snapshot()
 * compares the folder before and after. TwoVersions adds an old and a new state, so that a restore
 * that fails or is killed can be shown to end in one of them whole. The crash tests fork a child
 * that kills itself partway, and the parent then calls RestoreJournal::recover() as the next start
 * would.
 */
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <csignal>
#include <map>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/archive_backup.h"
#include "app/restore_journal.h"
#include "base/safe_file.h"
#include "base/zip_archive.h"
#include "grid/vts_writer.h"
#include "grid/workbook.h"
#include "support/scripted_prompter.h"
#include "support/temp_program_folder.h"

using namespace app;

namespace {

/// A small workbook whose cell A1 holds `text`.
QByteArray workbook(const QString& text)
{
    grid::Workbook wb;
    wb.range(QStringLiteral("A1")).setText(text);
    return grid::serializeVts(wb.data());
}

/// The content a fixture gives a file: a workbook for a table, a line of text otherwise.
QByteArray content(const QString& name, const QString& version)
{
    // Tables must be real workbooks, since a restore refuses a .vts entry that does not parse.
    // Comparisons with freshly built content also need serializeVts() to give the same bytes for
    // the same text.
    if (name.endsWith(QStringLiteral(".vts")))
        return workbook(version + QLatin1Char(' ') + name);
    return (version + QLatin1Char(' ') + name).toUtf8();
}

/// Every file under the folder (hidden ones included, the backup folder left out) with
/// its bytes: what "nothing changed" compares.
std::map<QString, QByteArray> snapshot(const testsupport::TempProgramFolder& tmp)
{
    std::map<QString, QByteArray> files;
    const QDir root(tmp.folder().dir());
    QDirIterator it(root.path(), QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        if (relative.startsWith(QStringLiteral("BakupArchivi")))
            continue;
        QFile file(path);
        // Folders get an entry of their own, so an empty one left behind makes two snapshots
        // differ; a file that cannot be opened is recorded as "?" instead of being dropped.
        files[relative] = QFileInfo(path).isDir()
                              ? QByteArray("<cartella>")
                              : (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
    }
    return files;
}

struct Archive
{
    Archive()
    {
        // note.txt is there to be left out: the first test finds the other five files in the
        // archive and not this one.
        for (const char* name : {"Tab1.vts", "Ente.ini", "SI2.ini", "ISTITUZ.DAT", "Iu.dat", "note.txt"})
            tmp.writeFile(QString::fromLatin1(name),
                          content(QString::fromLatin1(name), QStringLiteral("prima")));
    }
    // Makes a new ArchiveBackup for each call, whose callbacks log closing, reopening and
    // reloading in `calls`. They capture `this`, so the fixture must outlive the object. afterStep
    // is called between the steps of a restore, which lets a test look at the folder or kill the
    // process midway.
    ArchiveBackup backup(std::function<void()> afterStep = {})
    {
        return ArchiveBackup(tmp.folder(), prompter,
                             {[this] { calls << QStringLiteral("chiudi"); },
                              [this] { calls << QStringLiteral("apri"); },
                              [this] { calls << QStringLiteral("ricarica"); }, std::move(afterStep)});
    }
    QByteArray read(const char* name) const { return tmp.readFile(QString::fromLatin1(name)); }
    QByteArray prima(const char* name) const
    {
        return content(QString::fromLatin1(name), QStringLiteral("prima"));
    }
    /// Writes an archive of the given entries in place of the backup.
    void writeArchive(const std::vector<std::pair<QString, QByteArray>>& entries) const
    {
        QDir().mkpath(ArchiveBackup::backupFolder(tmp.folder()));
        base::ZipWriter zip(ArchiveBackup::archivePath(tmp.folder()), 1);
        for (const auto& [name, data] : entries)
            zip.addData(name, data);
        zip.commit();
    }
    QString archive() const { return ArchiveBackup::archivePath(tmp.folder()); }

    testsupport::TempProgramFolder tmp;
    testsupport::ScriptedPrompter prompter;
    QStringList calls;
};

QStringList stagingFolders(const testsupport::TempProgramFolder& tmp)
{
    // The names start with a dot, so without QDir::Hidden the list would be empty and the leftover
    // checks would pass for nothing.
    return QDir(tmp.folder().dir()).entryList({QStringLiteral(".ripristino-*")}, QDir::Dirs | QDir::Hidden);
}

} // namespace

TEST(ArchiveBackup, BackupStoresTheDataFilesAndReplacesTheOldArchive)
{
    Archive t;
    ASSERT_TRUE(t.backup().backup());
    const QString path = ArchiveBackup::archivePath(t.tmp.folder());
    EXPECT_TRUE(path.endsWith(QStringLiteral("/BakupArchivi/ruo2016")));
    QStringList names;
    for (const auto& e : base::readZip(path))
        names << e.name;
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("Tab1.vts"), QStringLiteral("Ente.ini"), QStringLiteral("SI2.ini"),
                           QStringLiteral("ISTITUZ.DAT"), QStringLiteral("Iu.dat")}));
    // The database is closed for the copy and reopened after it; no "ricarica" follows, unlike
    // after a restore.
    EXPECT_EQ(t.calls, (QStringList{QStringLiteral("chiudi"), QStringLiteral("apri")}));
    EXPECT_EQ(t.prompter.texts(), (QStringList{QStringLiteral("I dati verranno salvati nel file: ") +
                                                   QDir::toNativeSeparators(path),
                                               QStringLiteral("Salvataggio completato con successo")}));

    t.tmp.writeFile(QStringLiteral("Tab2.vts"), "nuova");
    ASSERT_TRUE(t.backup().backup());
    // Five files plus Tab2.vts: an archive appended to instead of replaced would hold 5 + 6 = 11
    // entries. "nuova" is no workbook, yet the backup stores it, so parsing is a matter for the
    // restore.
    EXPECT_EQ(base::readZip(path).size(), 6);
}

TEST(ArchiveBackup, TheArchiveIsTheOwnersAloneAndAFailedBackupKeepsTheOldOne)
{
    Archive t;
    ASSERT_TRUE(t.backup().backup());
    // permissions() reports the owner's rights twice, as Owner and as User bits. The mask 0x0777
    // drops the Owner digit and keeps user, group and others, one hex digit for each, so the
    // expected value is 0x0600.
    EXPECT_EQ(QFileInfo(t.archive()).permissions() & 0x0777,
              QFile::ReadUser | QFile::WriteUser); // 0600, whatever the umask
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(t.archive()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const QByteArray before = t.tmp.readFile(QStringLiteral("BakupArchivi/ruo2016"));

    t.tmp.writeFile(QStringLiteral("Tab2.vts"), "nuova");
    // The first open, sync or rename of the backup fails in turn. In all three cases the old
    // archive must keep its bytes and no temporary file may stay beside it.
    for (const base::FileStep step : {base::FileStep::Open, base::FileStep::Sync, base::FileStep::Rename}) {
        const base::ScopedFileFault fault(step, 1);
        EXPECT_FALSE(t.backup().backup());
        EXPECT_EQ(t.prompter.texts().last(),
                  QStringLiteral("Errore nel Salvataggio.\r\nImpossibile salvare il file ") +
                      QDir::toNativeSeparators(t.archive()) + QStringLiteral(": il disco è pieno"));
        EXPECT_EQ(t.tmp.readFile(QStringLiteral("BakupArchivi/ruo2016")), before);
        EXPECT_EQ(QDir(ArchiveBackup::backupFolder(t.tmp.folder())).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("ruo2016")});
    }
}

TEST(ArchiveBackup, RestoreBringsBackSettingsAndWorkbooksThenReloads)
{
    Archive t;
    ASSERT_TRUE(t.backup().backup());
    t.tmp.writeFile(QStringLiteral("Ente.ini"), "cambiato");
    t.tmp.writeFile(QStringLiteral("SI2.ini"), "cambiato");
    t.tmp.writeFile(QStringLiteral("Tab1.vts"), workbook(QStringLiteral("cambiato")));
    t.calls.clear();
    ASSERT_TRUE(t.backup().restore());
    EXPECT_EQ(t.read("Ente.ini"), t.prima("Ente.ini"));
    EXPECT_EQ(t.read("SI2.ini"), t.prima("SI2.ini"));
    EXPECT_EQ(t.read("Tab1.vts"), t.prima("Tab1.vts"));
    EXPECT_EQ(t.calls,
              (QStringList{QStringLiteral("chiudi"), QStringLiteral("apri"), QStringLiteral("ricarica")}));
    EXPECT_EQ(t.prompter.texts().last(), QStringLiteral("Ripristino completato con successo"));
    // No staging folder is left behind.
    EXPECT_EQ(QDir(t.tmp.folder().dir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("BakupArchivi")});
}

TEST(ArchiveBackup, HostileOrDamagedArchivesChangeNothing)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> entries;
    };
    // One bad entry is enough to refuse the whole archive: where a good Tab1.vts comes with
    // "../x.ini" or "programma.exe", Tab1.vts must keep its old bytes too.
    const Case cases[] = {
        {"entry leaving the folder", {{"Tab1.vts", "nuovo"}, {"../x.ini", "fuori"}}},
        {"entry in a sub-folder", {{"a/b.ini", "dentro"}}},
        {"absolute path", {{"/tmp/Ente.ini", "x"}}},
        {"name outside the masks", {{"Tab1.vts", "nuovo"}, {"programma.exe", "x"}}},
        {"back-slashed path", {{"..\\Ente.ini", "x"}}},
        {"empty archive", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Archive t;
        std::vector<std::pair<QString, QByteArray>> entries;
        for (const auto& [name, data] : c.entries)
            entries.emplace_back(QString::fromLatin1(name), QByteArray(data));
        t.writeArchive(entries);
        EXPECT_FALSE(t.backup().restore());
        EXPECT_TRUE(t.prompter.texts().last().startsWith(QStringLiteral("Errore nel Ripristino.\r\n")));
        EXPECT_EQ(t.read("Tab1.vts"), t.prima("Tab1.vts"));
        EXPECT_EQ(t.read("Ente.ini"), t.prima("Ente.ini"));
        EXPECT_FALSE(QFileInfo::exists(t.tmp.path(QStringLiteral("../x.ini"))));
        EXPECT_FALSE(t.calls.contains(QStringLiteral("ricarica")));
        EXPECT_EQ(t.calls.last(), QStringLiteral("apri")); // the database is open again
    }

    Archive missing;
    EXPECT_FALSE(missing.backup().restore());
    EXPECT_EQ(missing.prompter.texts().last(), QStringLiteral("Errore nel Ripristino.\r\nL'archivio ") +
                                                   QDir::toNativeSeparators(missing.archive()) +
                                                   QStringLiteral(" non esiste."));
}

namespace {

/// Overwrites the little-endian 32-bit field at `offset` of every record that starts with
/// `signature`.
void patchRecords(QByteArray& zip, const QByteArray& signature, int offset, quint32 value)
{
    // The search goes on 4 bytes further, past the signature just found. Writing in place keeps
    // the length, so the offsets stored in the archive still hold. The low byte goes first:
    // 0x12345678 becomes 78 56 34 12.
    for (qsizetype at = zip.indexOf(signature); at >= 0; at = zip.indexOf(signature, at + 4)) {
        for (int i = 0; i < 4; ++i)
            zip[at + offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

/// Damage done to a well-formed archive of Tab1.vts and Ente.ini.
enum class Damage { None, Crc, Truncated, DeclaredTooBig, InflatesBeyondDeclared };

QByteArray damaged(QByteArray zip, Damage damage)
{
    // A ZIP file describes an entry twice, in a local header before the data and in the central
    // directory near the end. The central record has one more two-byte field in front, so the CRC
    // sits at 14 and 16, the uncompressed size at 22 and 24. Both copies are patched, or a reader
    // could refuse the mismatch instead of the damage under test.
    const QByteArray local("PK\x03\x04", 4);
    const QByteArray central("PK\x01\x02", 4);
    switch (damage) {
    case Damage::None:
        break;
    case Damage::Crc:
        // Both copies of the CRC agree, so only the data tells it is wrong.
        patchRecords(zip, local, 14, 0x12345678);
        patchRecords(zip, central, 16, 0x12345678);
        break;
    case Damage::Truncated:
        // Cutting the last third removes the end record through which a ZIP file's directory is
        // found: 600 bytes become 400.
        zip.truncate(zip.size() * 2 / 3);
        break;
    case Damage::DeclaredTooBig:
        // A bomb's declared sizes: over the cap, refused before anything is inflated.
        patchRecords(zip, local, 22, 0x40000000);
        patchRecords(zip, central, 24, 0x40000000);
        break;
    case Damage::InflatesBeyondDeclared:
        // A bomb that lies about its size: the inflated data are cut at the declared size.
        patchRecords(zip, local, 22, 10);
        patchRecords(zip, central, 24, 10);
        break;
    }
    return zip;
}

} // namespace

TEST(ArchiveBackup, DamagedArchivesChangeNothingAndSayWhy)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<QString, QByteArray>> entries;
        Damage damage;
        const char* reason; // a part of the second line of the message
    };
    const QByteArray goodTable = workbook(QStringLiteral("dall'archivio"));
    std::vector<std::pair<QString, QByteArray>> many;
    // `<=` makes MAX_ENTRIES + 1 entries, one over the limit. Names such as "T0.dat" fit the
    // masks, so the count alone is the reason for the refusal.
    for (int i = 0; i <= ArchiveBackup::MAX_ENTRIES; ++i)
        many.emplace_back(QStringLiteral("T%1.dat").arg(i), QByteArray("x"));
    // 204 characters with an extension outside the masks: the refusal quotes the name, yet its
    // line must stay under 400 characters.
    const QString longName = QString(200, QLatin1Char('a')) + QStringLiteral(".exe");
    // Each case carries the words by which its message is recognised. "Tab1.vts" and "TAB1.VTS"
    // count as the same file, as they would overwrite each other where case is ignored. The
    // SI2.ini text is given its length, 6 + 1 + 3 = 10, because a plain C string would end at the
    // zero byte and lose the flaw.
    const Case cases[] = {
        {"bad CRC",
         {{QStringLiteral("Tab1.vts"), goodTable},
          {QStringLiteral("Ente.ini"), QByteArray("[ENTEINI]\nENTE=X\n")}},
         Damage::Crc,
         "controllo CRC"},
        {"truncated",
         {{QStringLiteral("Tab1.vts"), goodTable}, {QStringLiteral("Ente.ini"), "[ENTEINI]\n"}},
         Damage::Truncated,
         "danneggiato"},
        {"bomb by declared size",
         {{QStringLiteral("Tab1.vts"), goodTable}},
         Damage::DeclaredTooBig,
         "troppo grande"},
        {"bomb beyond its declared size",
         {{QStringLiteral("Tab1.vts"), goodTable}},
         Damage::InflatesBeyondDeclared,
         "danneggiato"},
        {"too many entries", many, Damage::None, "troppi file"},
        {"duplicate names",
         {{QStringLiteral("Tab1.vts"), goodTable}, {QStringLiteral("TAB1.VTS"), goodTable}},
         Damage::None,
         "due volte il file \"TAB1.VTS\""},
        {"name outside the masks",
         {{QStringLiteral("Tab1.vts"), goodTable}, {QStringLiteral("run.sh"), "x"}},
         Damage::None,
         "Voce non ammessa nell'archivio: \"run.sh\""},
        {"long name", {{longName, "x"}}, Damage::None, "\"aaaaaaaaaa"},
        {"workbook that does not parse",
         {{QStringLiteral("Ente.ini"), "[ENTEINI]\n"}, {QStringLiteral("Tab1.vts"), "{non è json"}},
         Damage::None,
         "La tabella \"Tab1.vts\" dell'archivio non è leggibile"},
        {"settings file that is not text",
         {{QStringLiteral("SI2.ini"), QByteArray("[INFO]\0X=1", 10)}},
         Damage::None,
         "\"SI2.ini\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Archive t;
        t.tmp.writeFile(QStringLiteral("Installazione.ini"), "[Installazione]\nChiave=vera\n");
        t.writeArchive(c.entries);
        const QByteArray zip = damaged(t.tmp.readFile(QStringLiteral("BakupArchivi/ruo2016")), c.damage);
        t.tmp.writeFile(QStringLiteral("BakupArchivi/ruo2016"), zip);
        const auto before = snapshot(t.tmp);

        EXPECT_FALSE(t.backup().restore());
        EXPECT_EQ(snapshot(t.tmp), before);
        const QString shown = t.prompter.texts().last();
        const QStringList lines = shown.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 2) << shown.toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("Errore nel Ripristino."));
        EXPECT_TRUE(lines[1].contains(QString::fromUtf8(c.reason))) << lines[1].toStdString();
        EXPECT_LT(lines[1].size(), 400);
        EXPECT_FALSE(t.calls.contains(QStringLiteral("ricarica")));
    }
}

TEST(ArchiveBackup, TheInstallationSettingsAreNeverBackedUpNorRestored)
{
    Archive t;
    const QByteArray installation("[Installazione]\nChiavePubblica=vera\n");
    t.tmp.writeFile(QStringLiteral("Installazione.ini"), installation);
    ASSERT_TRUE(t.backup().backup());
    for (const auto& e : base::readZip(t.archive()))
        EXPECT_NE(e.name.toLower(), QStringLiteral("installazione.ini"));
    ASSERT_TRUE(t.backup().restore());
    EXPECT_EQ(t.tmp.readFile(QStringLiteral("Installazione.ini")), installation);
    EXPECT_FALSE(ArchiveBackup::isRestorableName(QStringLiteral("installazione.INI")));
}

// An archive made where the data folder was the installation folder, or one crafted to
// carry another update key, restores its data and passes the installation's file over.
TEST(ArchiveBackup, AnArchivedInstallationFileIsPassedOver)
{
    Archive t;
    const QByteArray installation("[Installazione]\nChiavePubblica=vera\n");
    t.tmp.writeFile(QStringLiteral("Installazione.ini"), installation);
    const QByteArray table = workbook(QStringLiteral("dall'archivio"));
    // The installation entry is skipped rather than refused, unlike a foreign name: Tab1.vts is
    // restored from the same archive. The other spelling shows, on a file system that tells case
    // apart, that no second file appears beside the real one.
    t.writeArchive({{QStringLiteral("Tab1.vts"), table},
                    {QStringLiteral("INSTALLAZIONE.ini"), "[Installazione]\nChiavePubblica=falsa\n"}});
    ASSERT_TRUE(t.backup().restore());
    EXPECT_EQ(t.tmp.readFile(QStringLiteral("Installazione.ini")), installation);
    EXPECT_EQ(t.tmp.readFile(QStringLiteral("Tab1.vts")), table);
    EXPECT_FALSE(QFileInfo::exists(t.tmp.path(QStringLiteral("INSTALLAZIONE.ini"))));

    // With the installation file passed over, nothing is left to restore, and the restore fails as
    // it does for an empty archive.
    t.writeArchive({{QStringLiteral("Installazione.ini"), "[Installazione]\nChiavePubblica=falsa\n"}});
    EXPECT_FALSE(t.backup().restore());
    EXPECT_EQ(t.tmp.readFile(QStringLiteral("Installazione.ini")), installation);
}

TEST(ArchiveBackup, RestorableNames)
{
    for (const char* ok : {"Tab1.vts", "ENTE.INI", "Iu.dat", "ISTITUZ.IDX", "x.blb"})
        EXPECT_TRUE(ArchiveBackup::isRestorableName(QString::fromLatin1(ok))) << ok;
    // Refused are names that are empty or just an extension, that hold a separator, a drive
    // prefix, a leading space or a line break, or whose last extension is foreign. The
    // installation file and Storico.db with its -wal and -shm companions are refused too.
    for (const char* bad : {"", ".ini", "../Ente.ini", "a/Tab1.vts", "C:Ente.ini", "Tab1.vts.exe",
                            " Ente.ini", "a\\b.ini", "Tab1\n.vts", "Installazione.ini", "Storico.db",
                            "Storico.db-wal", "Storico.db-shm"})
        EXPECT_FALSE(ArchiveBackup::isRestorableName(QString::fromLatin1(bad))) << bad;
}

namespace {

/// A folder whose backup holds the "nuovo" data and whose files then went on to "vecchio":
/// a restore replaces Tab1.vts, Ente.ini, SI2.ini and ISTITUZ.DAT, adds Tab2.vts, and
/// leaves Iu.dat (not in the archive) alone.
struct TwoVersions : Archive
{
    TwoVersions()
    {
        for (const char* name : {"Tab1.vts", "Tab2.vts", "Ente.ini", "SI2.ini", "ISTITUZ.DAT"})
            tmp.writeFile(QString::fromLatin1(name),
                          content(QString::fromLatin1(name), QStringLiteral("nuovo")));
        // Iu.dat is removed before the backup and Tab2.vts after it, so the archive lacks the
        // first and the folder the second. That gives a restore one file to leave alone and one to
        // add, besides the four to replace.
        QFile::remove(tmp.path(QStringLiteral("Iu.dat")));
        // EXPECT, since gtest's ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(backup().backup());
        for (const char* name : {"Tab1.vts", "Ente.ini", "SI2.ini", "ISTITUZ.DAT", "Iu.dat"})
            tmp.writeFile(QString::fromLatin1(name),
                          content(QString::fromLatin1(name), QStringLiteral("vecchio")));
        QFile::remove(tmp.path(QStringLiteral("Tab2.vts")));
        oldFiles = snapshot(tmp);
        // The expected result is the old state with five entries overwritten: Iu.dat stays
        // "vecchio", and note.txt keeps its "prima" from the base fixture in both.
        newFiles = oldFiles;
        for (const char* name : {"Tab1.vts", "Tab2.vts", "Ente.ini", "SI2.ini", "ISTITUZ.DAT"})
            newFiles[QString::fromLatin1(name)] = content(QString::fromLatin1(name), QStringLiteral("nuovo"));
    }
    /// Whether the folder holds one whole version; names it.
    QString version() const
    {
        // Whole maps are compared, so a staging folder left behind also makes the answer "misto";
        // the names and first 40 bytes then show in the failed check what the folder held.
        const auto now = snapshot(tmp);
        if (now == oldFiles)
            return QStringLiteral("vecchio");
        if (now == newFiles)
            return QStringLiteral("nuovo");
        QString mixed;
        for (const auto& [name, bytes] : now)
            mixed += name + QLatin1Char('=') + QString::fromUtf8(bytes.left(40)) + QLatin1Char(' ');
        return QStringLiteral("misto: ") + mixed;
    }

    std::map<QString, QByteArray> oldFiles;
    std::map<QString, QByteArray> newFiles;
};

} // namespace

TEST(ArchiveBackup, AFailedMoveAnywherePutsTheOldFilesBack)
{
    int renames = 0;
    {
        TwoVersions t;
        // The fixture's own backup renames files as well; clearing the counter here makes the
        // count that of the restore alone.
        base::FileFaults::clear();
        ASSERT_TRUE(t.backup().restore());
        renames = base::FileFaults::count(base::FileStep::Rename);
        EXPECT_EQ(t.version(), QStringLiteral("nuovo"));
    }
    ASSERT_GT(renames, 9); // the staged files, the journal and the nine moves
    // Repeats the restore with a different rename failing in each pass. Four replaced files take
    // two moves each, the old one aside and the new one in, and the added file takes one: 4 * 2 +
    // 1 = 9. The other renames belong to the preparation.
    for (int nth = 1; nth <= renames; ++nth) {
        SCOPED_TRACE(nth);
        TwoVersions t;
        {
            // Set after the fixture, whose backup renames too, and gone before the result is read.
            // EACCES is what the message words as "accesso negato".
            const base::ScopedFileFault fault(base::FileStep::Rename, nth, EACCES);
            EXPECT_FALSE(t.backup().restore());
        }
        EXPECT_EQ(t.version(), QStringLiteral("vecchio"));
        EXPECT_TRUE(
            t.prompter.texts().last().startsWith(QStringLiteral("Errore nel Ripristino.\r\nImpossibile ")))
            << t.prompter.texts().last().toStdString();
        EXPECT_TRUE(t.prompter.texts().last().contains(QStringLiteral("accesso negato")));
        EXPECT_TRUE(stagingFolders(t.tmp).isEmpty());
    }
}

TEST(ArchiveBackup, StagingFolderIsTheOwnersAlone)
{
    TwoVersions t;
    QStringList modes;
    ASSERT_TRUE(t.backup([&] {
                     // The staging folder is there while the restore runs and gone afterwards, so
                     // its mode is read from the step callback and logged in octal, 0700 as "700".
                     for (const QString& name : stagingFolders(t.tmp)) {
                         struct stat st
                         {
                         };
                         ::stat(QFile::encodeName(t.tmp.path(name)).constData(), &st);
                         modes << QString::number(st.st_mode & 0777, 8);
                     }
                 }).restore());
    // Without this an empty list would pass the next check as 0 == 0.
    ASSERT_FALSE(modes.isEmpty());
    EXPECT_EQ(modes.count(QStringLiteral("700")), modes.size()) << modes.join(u' ').toStdString();
}

TEST(ArchiveBackup, ARestoreKilledAtAnyStepIsCompletedOrUndoneAtTheNextStart)
{
    int steps = 0;
    {
        TwoVersions t;
        ASSERT_TRUE(t.backup([&] { ++steps; }).restore());
    }
    ASSERT_EQ(steps, 1 + 4 * 2 + 1); // the journal, four files replaced, one added
    QStringList outcomes;
    for (int killAt = 1; killAt <= steps; ++killAt) {
        SCOPED_TRACE(killAt);
        TwoVersions t;
        // A child process does the dying: SIGKILL runs no destructors and no error handling, so
        // the restore gets no chance to clean up. Parent and child share the folder on disk, which
        // lets the parent examine what was left. The kill comes in the callback of step number
        // killAt.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int step = 0;
            t.backup([&] {
                 if (++step == killAt)
                     ::kill(::getpid(), SIGKILL);
             }).restore();
            ::_exit(3); // never reached: the restore has more steps than killAt
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Exit code 3 would mean that the restore ended before reaching killAt, and the pass would
        // prove nothing about recovery.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ASSERT_EQ(stagingFolders(t.tmp).size(), 1);

        const QStringList notes = RestoreJournal::recover(t.tmp.folder());
        EXPECT_EQ(notes.size(), 1);
        const QString version = t.version();
        // Either whole version is consistent; the count after the loop then asks for the new one
        // at all cut points.
        EXPECT_TRUE(version == u"vecchio" || version == u"nuovo") << version.toStdString();
        EXPECT_TRUE(stagingFolders(t.tmp).isEmpty());
        outcomes << version;
    }
    // Every new file was staged and checked before the journal: each cut restore completes.
    EXPECT_EQ(outcomes.count(QStringLiteral("nuovo")), steps);
}

TEST(RestoreJournal, AnUndoCutShortIsFinishedAtTheNextStart)
{
    // The last move in fails; the restore marks its journal as undoing and puts the old
    // files back, and is killed after each of those steps: the next start finishes the
    // undo, although every new file is still at hand.
    int renames = 0;
    {
        TwoVersions t;
        base::FileFaults::clear();
        ASSERT_TRUE(t.backup().restore());
        renames = base::FileFaults::count(base::FileStep::Rename);
    }
    const int forwardSteps = 9;  // the journal and eight moves before the failing one
    const int undoSteps = 1 + 5; // the journal again, four files back and one taken away
    // A clean restore reports 10 steps. Here the tenth is missing because its move fails, so step
    // 10 is already the first of the undo and killAt runs from 10 to 15.
    for (int killAt = forwardSteps + 1; killAt <= forwardSteps + undoSteps; ++killAt) {
        SCOPED_TRACE(killAt);
        TwoVersions t;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The clean run above gave the number of the last rename; failing just that one lets
            // the renames of the undo succeed. It is set in the child, after the fork, so the
            // parent's recovery does not meet the fault.
            base::FileFaults::failAt(base::FileStep::Rename, renames, EIO);
            int step = 0;
            t.backup([&] {
                 if (++step == killAt)
                     ::kill(::getpid(), SIGKILL);
             }).restore();
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(RestoreJournal::recover(t.tmp.folder()).size(), 1);
        EXPECT_EQ(t.version(), QStringLiteral("vecchio"));
        EXPECT_TRUE(stagingFolders(t.tmp).isEmpty());
    }
}

TEST(RestoreJournal, LeftoversOfKilledWritesAreRemovedAtStartAndNothingElse)
{
    testsupport::TempProgramFolder tmp;
    // The staging folder here holds no journal, so there is no replacement to complete or undo and
    // it can be deleted whole.
    const QStringList leftovers = {QStringLiteral(".Ente.ini.a1B2c3.tmp"),
                                   QStringLiteral(".ripristino-Ab12Cd/Tab1.vts"),
                                   QStringLiteral("BakupArchivi/ruo2016.x9Y8z7"),
                                   QStringLiteral("BakupArchivi/.ruo2016.abcdef.tmp.ghijkl"),
                                   QStringLiteral("invio/.ABCD.zip.q1w2e3.tmp")};
    // Near misses: note.tmp has no leading dot, and Tab1.backup ends in six letters like
    // ruo2016.x9Y8z7 but lies outside the backup folder.
    const QStringList kept = {QStringLiteral("Ente.ini"),
                              QStringLiteral("Tab1.vts"),
                              QStringLiteral("note.tmp"),
                              QStringLiteral("Tab1.backup"),
                              QStringLiteral("BakupArchivi/ruo2016"),
                              QStringLiteral("invio/ABCD.zip")};
    for (const QString& name : leftovers + kept)
        tmp.writeFile(name, "x");
    EXPECT_TRUE(RestoreJournal::recover(tmp.folder()).isEmpty()); // nothing to complete or undo
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFileInfo::exists(tmp.path(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(tmp.path(name))) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(tmp.path(QStringLiteral(".ripristino-Ab12Cd"))));
}

TEST(RestoreJournal, AJournalThatCannotBeTrustedStopsTheStartAndMovesNothing)
{
    struct Case
    {
        const char* name;
        QByteArray journal;
    };
    // Each journal is rejected for its own reason. The second lacks the closing "fine" that tells
    // a complete journal from a cut one. The last is well formed but names SI2.ini, which is in
    // neither the data folder nor the staging folder, so the replacement can be neither completed
    // nor undone.
    const Case cases[] = {
        {"name leaving the folder",
         "CONTOANNUALE RIPRISTINO 1\nfase sostituzione\nsostituisce ../Ente.ini\nfine\n"},
        {"cut journal", "CONTOANNUALE RIPRISTINO 1\nfase sostituzione\nsostituisce Ente.ini\n"},
        {"unknown phase", "CONTOANNUALE RIPRISTINO 1\nfase boh\nsostituisce Ente.ini\nfine\n"},
        // The old Ente.ini is neither aside nor in place, and the new one is gone too.
        {"files lost", "CONTOANNUALE RIPRISTINO 1\nfase sostituzione\nsostituisce SI2.ini\nfine\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempProgramFolder tmp;
        tmp.writeFile(QStringLiteral("Ente.ini"), "attuale");
        tmp.writeFile(QStringLiteral(".ripristino-Q1w2E3/Ente.ini"), "nuovo");
        tmp.writeFile(QStringLiteral(".ripristino-Q1w2E3/precedenti/x.dat"), "x");
        tmp.writeFile(QStringLiteral(".ripristino-Q1w2E3/ripristino.journal"), c.journal);
        const auto before = snapshot(tmp);
        // A plain try block instead of EXPECT_THROW, because the text of the error is checked as
        // well; ADD_FAILURE covers the case of no error at all.
        try {
            RestoreJournal::recover(tmp.folder());
            ADD_FAILURE() << "no error";
        } catch (const base::Error& e) {
            EXPECT_TRUE(e.userText().startsWith(QStringLiteral("Il ripristino dell'archivio interrotto")));
        }
        // The hidden staging folder is part of the snapshot, so the journal and the staged files
        // must still be there after the refusal.
        EXPECT_EQ(snapshot(tmp), before);
    }
}
