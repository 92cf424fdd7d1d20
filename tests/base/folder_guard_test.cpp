/*
 * Checks that a guard makes the data files of one program folder read-only for the program's write
 * routine for as long as the guard lives. The same table of paths is written twice, under the
 * guard and after it is gone, so a refusal can only come from the guard. Spreadsheets in the
 * folder and files in another folder stay writable throughout.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "base/error.h"
#include "base/folder_guard.h"
#include "base/safe_file.h"
#include "support/temp_program_folder.h"

namespace {

/// Whether the program's write routine writes `relative` of the folder, the folder being
/// guarded as read-only or not.
bool writes(const testsupport::TempProgramFolder& tmp, const QString& relative)
{
    // Without its parent folder a write would fail anyway and be mistaken for a refusal by the
    // guard.
    QDir().mkpath(QFileInfo(tmp.path(relative)).absolutePath());
    try {
        base::writeFileAtomically(tmp.path(relative), "nuovo");
    } catch (const base::Error&) {
        return false;
    }
    return tmp.readFile(relative) == "nuovo";
}

} // namespace

TEST(ReadOnlyFolderGuard, RefusesTheFolderDataWhileItLivesAndNothingElse)
{
    const testsupport::TempProgramFolder tmp;
    const testsupport::TempProgramFolder other;
    struct Case
    {
        const char* relative;
        bool refused;
    };
    const Case cases[] = {
        {"Ente.ini", true},     {"Tab1.vts", true},          {"BackupTab/Tab1.vts", true},
        {"backuptabcurr/Tab1.vts", true}, {"invio/Export_H501_01012017.txt", true},
        {"BakupArchivi/ruo2016", true},   {"Excel/Tab1.xlsx", false}, {"Tab1.xlsx", false},
    };
    {
        const base::ReadOnlyFolderGuard guard(tmp.folder().dir());
        // The same folder is guarded twice, the second time with a trailing slash. Both guards end
        // with this block, and the writes after it must succeed again.
        const base::ReadOnlyFolderGuard twice(tmp.folder().dir() + QStringLiteral("/"));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.relative);
            EXPECT_EQ(writes(tmp, QString::fromUtf8(c.relative)), !c.refused);
        }
        EXPECT_TRUE(writes(other, QStringLiteral("Ente.ini"))) << "another folder is not guarded";
        try {
            base::writeFileAtomically(tmp.path(QStringLiteral("Ente.ini")), "x");
            ADD_FAILURE() << "written";
        } catch (const base::Error& e) {
            EXPECT_TRUE(e.userText().contains(QStringLiteral("sola lettura"))) << e.userText().toStdString();
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        EXPECT_TRUE(writes(tmp, QString::fromUtf8(c.relative))) << "the guard is gone";
    }
}
