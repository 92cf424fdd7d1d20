#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "app/archive_backup.h"
#include "base/zip_archive.h"
#include "support/scripted_prompter.h"
#include "support/temp_program_folder.h"

using namespace app;

namespace {

struct Archive
{
    Archive()
    {
        for (const char* name : {"Tab1.vts", "Ente.ini", "SI2.ini", "ISTITUZ.DAT", "Iu.dat", "note.txt"})
            tmp.writeFile(QString::fromLatin1(name), QByteArray("prima ") + name);
    }
    ArchiveBackup backup()
    {
        return ArchiveBackup(tmp.folder(), prompter,
                             {[this] { calls << QStringLiteral("chiudi"); }, [this] { calls << QStringLiteral("apri"); },
                              [this] { calls << QStringLiteral("ricarica"); }});
    }
    QString read(const char* name) const { return QString::fromLatin1(tmp.readFile(QString::fromLatin1(name))); }

    testsupport::TempProgramFolder tmp;
    testsupport::ScriptedPrompter prompter;
    QStringList calls;
};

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
    EXPECT_EQ(names, (QStringList{QStringLiteral("Tab1.vts"), QStringLiteral("Ente.ini"), QStringLiteral("SI2.ini"),
                                  QStringLiteral("ISTITUZ.DAT"), QStringLiteral("Iu.dat")}));
    EXPECT_EQ(t.calls, (QStringList{QStringLiteral("chiudi"), QStringLiteral("apri")}));
    EXPECT_EQ(t.prompter.texts(),
              (QStringList{QStringLiteral("I dati verranno salvati nel file: ") + QDir::toNativeSeparators(path),
                           QStringLiteral("Salvataggio completato con successo")}));

    t.tmp.writeFile(QStringLiteral("Tab2.vts"), "nuova");
    ASSERT_TRUE(t.backup().backup());
    EXPECT_EQ(base::readZip(path).size(), 6);
}

TEST(ArchiveBackup, RestoreBringsBackSettingsAndWorkbooksThenReloads)
{
    Archive t;
    ASSERT_TRUE(t.backup().backup());
    t.tmp.writeFile(QStringLiteral("Ente.ini"), "cambiato");
    t.tmp.writeFile(QStringLiteral("SI2.ini"), "cambiato");
    t.tmp.writeFile(QStringLiteral("Tab1.vts"), "cambiato");
    t.calls.clear();
    ASSERT_TRUE(t.backup().restore());
    EXPECT_EQ(t.read("Ente.ini"), QStringLiteral("prima Ente.ini"));
    EXPECT_EQ(t.read("SI2.ini"), QStringLiteral("prima SI2.ini"));
    EXPECT_EQ(t.read("Tab1.vts"), QStringLiteral("prima Tab1.vts"));
    EXPECT_EQ(t.calls, (QStringList{QStringLiteral("chiudi"), QStringLiteral("apri"), QStringLiteral("ricarica")}));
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
        QDir().mkpath(ArchiveBackup::backupFolder(t.tmp.folder()));
        base::ZipWriter zip(ArchiveBackup::archivePath(t.tmp.folder()), 1);
        for (const auto& [name, data] : c.entries)
            zip.addData(QString::fromLatin1(name), data);
        zip.commit();
        EXPECT_FALSE(t.backup().restore());
        EXPECT_EQ(t.prompter.texts().last(), QStringLiteral("Errore nel Ripristino."));
        EXPECT_EQ(t.read("Tab1.vts"), QStringLiteral("prima Tab1.vts"));
        EXPECT_EQ(t.read("Ente.ini"), QStringLiteral("prima Ente.ini"));
        EXPECT_FALSE(QFileInfo::exists(t.tmp.path(QStringLiteral("../x.ini"))));
        EXPECT_FALSE(t.calls.contains(QStringLiteral("ricarica")));
        EXPECT_EQ(t.calls.last(), QStringLiteral("apri")); // the database is open again
    }

    Archive missing;
    EXPECT_FALSE(missing.backup().restore());
    EXPECT_EQ(missing.prompter.texts().last(), QStringLiteral("Errore nel Ripristino."));
}

TEST(ArchiveBackup, RestorableNames)
{
    for (const char* ok : {"Tab1.vts", "ENTE.INI", "Iu.dat", "ISTITUZ.IDX", "x.blb"})
        EXPECT_TRUE(ArchiveBackup::isRestorableName(QString::fromLatin1(ok))) << ok;
    for (const char* bad : {"", ".ini", "../Ente.ini", "a/Tab1.vts", "C:Ente.ini", "Tab1.vts.exe", " Ente.ini",
                            "a\\b.ini", "Tab1\n.vts"})
        EXPECT_FALSE(ArchiveBackup::isRestorableName(QString::fromLatin1(bad))) << bad;
}
