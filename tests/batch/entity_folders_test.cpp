/*
 * Checks how batch::findEntityFolders turns path arguments into distinct entity folders plus a
 * list of problems. Before each test the fixture builds a small tree on disk; a table of cases
 * then passes paths into that tree and compares the folders found and the arguments refused.
 * Expected folders are canonical paths, since one directory can be reached by several spellings.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "batch/entity_folders.h"
#include "support/temp_program_folder.h"

namespace {

/// A folder of folders: two entities (one known by its settings, one by a table), a
/// folder with neither, and a file.
class Folders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tmp.writeFile(QStringLiteral("enti/a/Ente.ini"), "[ENTEINI]\n");
        tmp.writeFile(QStringLiteral("enti/b/Tab1.vts"), "{}");
        tmp.writeFile(QStringLiteral("enti/vuota/note.txt"), "x");
        tmp.writeFile(QStringLiteral("enti/file.txt"), "x");
        QDir().mkpath(tmp.path(QStringLiteral("niente")));
        // The link sits outside enti, so a scan of enti does not meet it; it gives a third
        // spelling of enti/a, which must still count once.
        QFile::link(tmp.path(QStringLiteral("enti/a")), tmp.path(QStringLiteral("collegamento")));
    }

    QString path(const char* relative) const { return tmp.path(QString::fromLatin1(relative)); }
    // canonicalFilePath gives an empty string for a path that does not exist, so use this for
    // entries SetUp has created.
    QString canonical(const char* relative) const { return QFileInfo(path(relative)).canonicalFilePath(); }

    testsupport::TempProgramFolder tmp;
};

} // namespace

TEST_F(Folders, FindsEachEntityOnceAndSaysWhyAnArgumentHasNone)
{
    struct Case
    {
        const char* name;
        QStringList arguments;
        QStringList folders;
        QStringList problemArguments;
    };
    // Folders follow the order of the arguments: enti/b and then enti gives b, a, because b is
    // already listed when its parent is expanded.
    const Case cases[] = {
        {"an entity's own folder", {path("enti/a")}, {canonical("enti/a")}, {}},
        {"a folder of entities, in name order", {path("enti")}, {canonical("enti/a"), canonical("enti/b")}, {}},
        {"the same folder by three paths", {path("enti/a"), path("enti/../enti/a/"), path("collegamento")},
         {canonical("enti/a")}, {}},
        {"an entity again inside its parent", {path("enti/b"), path("enti")}, {canonical("enti/b"), canonical("enti/a")}, {}},
        {"missing, a file, a folder with no entity",
         {path("manca"), path("enti/file.txt"), path("niente"), path("enti/vuota"), path("enti/a")},
         {canonical("enti/a")},
         {path("manca"), path("enti/file.txt"), path("niente"), path("enti/vuota")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const batch::EntityFolders found = batch::findEntityFolders(c.arguments);
        EXPECT_EQ(found.folders, c.folders);
        QStringList problems;
        for (const auto& p : found.problems) {
            problems << p.argument;
            EXPECT_TRUE(p.reason.contains(QDir::toNativeSeparators(p.argument))) << p.reason.toStdString();
        }
        EXPECT_EQ(problems, c.problemArguments);
    }
}
