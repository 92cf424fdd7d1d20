/*
 * Checks that a workbook cache reads files from a folder, keeps them just as long as a hold is
 * open, and still notices when a file on disk changes. Each test builds its own temporary folder
 * with two small tables, opens a hold where it needs one, loads through the cache and compares A2,
 * which is twice A1. The count of kept workbooks shows what the cache remembers at each point.
 */
#include <QDateTime>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "base/program_folder.h"
#include "grid/workbook.h"
#include "base/on_cores.h"
#include "grid/workbook_cache.h"

using namespace grid;

namespace {

/// A workbook with `a1` in A1 and A1*2 in A2.
void writeTable(const QTemporaryDir& dir, const QString& name, double a1)
{
    Workbook wb;
    wb.SetCellNumber(1, 1, a1);
    wb.SetCellFormula(2, 1, QStringLiteral("A1*2"));
    wb.WriteWorkbook(dir.filePath(name), FILE_TYPE_VTS);
}

// Member order matters: the folder takes the path of dir and the cache takes the folder, so each
// must be built after the one it uses and destroyed before it.
struct Folder
{
    QTemporaryDir dir;
    base::ProgramFolder folder{dir.path()};
    WorkbookCache cache{folder};

    Folder()
    {
        writeTable(dir, QStringLiteral("Tab1.vts"), 5);
        writeTable(dir, QStringLiteral("Tab2.vts"), 7);
    }
};

} // namespace

TEST(WorkbookCache, KeepsEachWorkbookOnlyWhileHeld)
{
    Folder f;
    const base::WorkbookLoader load = f.cache.loader();
    EXPECT_EQ(load(QStringLiteral("Tab1.vts"))->number(2, 1), 10.0);
    EXPECT_EQ(f.cache.kept(), 0) << "nothing is kept without a hold";
    std::unique_ptr<base::CellSource> lent;
    {
        const WorkbookCache::Hold outer(f.cache);
        // This reader is declared outside the block on purpose: it outlives both holds, so the
        // last check can read 10 from it when the cache is already empty.
        lent = load(QStringLiteral("Tab1.vts"));
        EXPECT_EQ(load(QStringLiteral("Tab1.vts"))->number(2, 1), 10.0);
        EXPECT_EQ(f.cache.kept(), 1) << "the same file is kept once";
        {
            const WorkbookCache::Hold inner(f.cache);
            EXPECT_EQ(load(QStringLiteral("Tab2.vts"))->number(2, 1), 14.0);
        }
        EXPECT_EQ(f.cache.kept(), 2) << "an inner hold closing keeps what the outer one holds";
    }
    EXPECT_EQ(f.cache.kept(), 0);
    EXPECT_EQ(lent->number(2, 1), 10.0) << "a reader keeps its workbook after the hold";
}

TEST(WorkbookCache, AFileThatChangedIsReadAgain)
{
    struct Case
    {
        const char* name;
        std::function<void(Folder&)> change;
        // A2 after the change, twice the new A1: 6 gives 12 and 123456.5 gives 246913.
        std::optional<double> a2; ///< nothing: the load throws, naming the file
    };
    const Case cases[] = {
        {"new value of the same length, same modification time",
         [](Folder& f) {
             const QString path = f.dir.filePath(QStringLiteral("Tab1.vts"));
             const QDateTime modified = QFileInfo(path).lastModified();
             // 5 and 6 are both one digit, so with the old time put back neither length nor
             // modification time tells the files apart; only the content can.
             writeTable(f.dir, QStringLiteral("Tab1.vts"), 6);
             QFile file(path);
             // A failed ASSERT leaves just this lambda, so the load and its check still run
             // afterwards.
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
         },
         12.0},
        {"longer value", [](Folder& f) { writeTable(f.dir, QStringLiteral("Tab1.vts"), 123456.5); }, 246913.0},
        {"removed", [](Folder& f) { ASSERT_TRUE(QFile::remove(f.dir.filePath(QStringLiteral("Tab1.vts")))); },
         std::nullopt},
        {"damaged",
         [](Folder& f) {
             QFile file(f.dir.filePath(QStringLiteral("Tab1.vts")));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write("{");
         },
         std::nullopt},
        {"unchanged", [](Folder&) {}, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        // Declared after f so that the hold closes before the cache it refers to is destroyed.
        const WorkbookCache::Hold hold(f.cache);
        EXPECT_EQ(f.cache.load(QStringLiteral("Tab1.vts"))->number(2, 1), 10.0);
        c.change(f);
        if (c.a2) {
            EXPECT_EQ(f.cache.load(QStringLiteral("Tab1.vts"))->number(2, 1), *c.a2);
        } else {
            try {
                f.cache.load(QStringLiteral("Tab1.vts"));
                ADD_FAILURE() << "given from memory";
            } catch (const WorkbookError& e) {
                EXPECT_TRUE(e.userText().contains(QStringLiteral("Tab1.vts"))) << e.userText().toStdString();
            }
        }
    }
}

// Several threads read through one hold at once, the same file and different ones: each
// gets its workbook whole and every file is kept once.
TEST(WorkbookCache, LoadsFromSeveralThreadsAtOnce)
{
    Folder f;
    for (int t = 3; t <= 8; ++t)
        writeTable(f.dir, QStringLiteral("Tab%1.vts").arg(t), t);
    const WorkbookCache::Hold hold(f.cache);
    std::vector<double> got(32);
    // Each index writes only its own element of a vector sized beforehand, so the results need no
    // lock. The 32 indices ask for each of the 8 tables four times: 0, 8, 16 and 24 load Tab1.
    base::forEachOnCores(static_cast<qsizetype>(got.size()), [&](qsizetype i) {
        const int table = static_cast<int>(i % 8) + 1;
        got[static_cast<size_t>(i)] = f.cache.load(QStringLiteral("Tab%1.vts").arg(table))->number(2, 1);
    });
    for (size_t i = 0; i < got.size(); ++i) {
        const int table = static_cast<int>(i % 8) + 1;
        const double a1 = table == 1 ? 5 : table == 2 ? 7 : table;
        EXPECT_EQ(got[i], a1 * 2) << "Tab" << table;
    }
    EXPECT_EQ(f.cache.kept(), 8);
}
