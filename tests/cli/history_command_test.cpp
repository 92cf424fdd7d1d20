/*
 * Runs the command-line program on a temporary program folder and checks that its history command
 * lists, compares and restores saved versions of tables and settings. Tests that need saved tables
 * first run init, then save through other commands such as cells, settings or restore, and finally
 * read the result back through history or straight from disk. What links one run to the next is
 * the fixture's folder, which googletest builds anew for each test. Version numbers therefore
 * depend on the saves made earlier in the same test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "base/zip_archive.h"
#include "cli/cli_app.h"
#include "history/history_store.h"
#include "support/cli_run.h"
#include "support/temp_program_folder.h"

namespace {

using Result = testsupport::CliRun;

class HistoryCommand : public ::testing::Test
{
protected:
    Result cli(const QStringList& args) { return testsupport::runCli(tmp, args); }
    /// Types `value` into cell C11 of Tab 1 and saves, as the table window would.
    void typeIntoTab1(const QString& value)
    {
        // The line reads row;column;value, so 11;3 addresses the third column of row 11, which is
        // C11.
        tmp.writeFile(QStringLiteral("valori.txt"), "11;3;" + value.toUtf8() + "\n");
        const Result r = cli({QStringLiteral("cells"), QStringLiteral("Tab1"), QStringLiteral("set"),
                              tmp.path(QStringLiteral("valori.txt"))});
        // A fatal assertion leaves only this helper, not the test that called it, and compiles
        // here only because the helper returns void.
        ASSERT_EQ(r.code, cli::EXIT_DONE) << r.err.toStdString();
    }
    QStringList listed(const QString& file)
    {
        const Result r = cli({QStringLiteral("history"), file, QStringLiteral("list")});
        // Non-fatal because ASSERT_EQ needs a function returning void; on failure the caller still
        // receives whatever was printed.
        EXPECT_EQ(r.code, cli::EXIT_DONE) << r.err.toStdString();
        // Dropping empty parts removes the piece after the final newline, so the size of the list
        // equals the number of versions and empty output gives 0.
        return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    testsupport::TempProgramFolder tmp;
};

} // namespace

TEST_F(HistoryCommand, TenSavesAreListedComparedAndTheThirdComesBackByteForByte)
{
    ASSERT_EQ(cli({QStringLiteral("init")}).code, cli::EXIT_DONE);
    QList<QByteArray> saved;
    for (int i = 1; i <= 10; ++i) {
        // The values run 11, 22, up to 110, so each save differs from the one before. A repeated
        // value would add no version and break the count of ten below.
        typeIntoTab1(QString::number(i * 11));
        // The bytes of version n land at index n - 1.
        saved << tmp.readFile(QStringLiteral("Tab1.vts"));
    }
    const QStringList versions = listed(QStringLiteral("Tab1"));
    ASSERT_EQ(versions.size(), 10) << versions.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < 10; ++i) {
        // Versions are listed oldest first and numbered from 1. The third tab-separated field says
        // what made the save, here the command line.
        const QStringList fields = versions[i].split(QLatin1Char('\t'));
        ASSERT_EQ(fields.size(), 4);
        EXPECT_EQ(fields[0], QString::number(i + 1));
        EXPECT_EQ(fields[2], QStringLiteral("Riga di comando"));
    }

    const Result diff = cli({QStringLiteral("history"), QStringLiteral("Tab1"), QStringLiteral("diff"),
                             QStringLiteral("3"), QStringLiteral("7")});
    ASSERT_EQ(diff.code, cli::EXIT_DONE) << diff.err.toStdString();
    // Version 3 was saved with 3 * 11 = 33 and version 7 with 7 * 11 = 77. The order of the
    // arguments decides which value is printed first.
    EXPECT_TRUE(diff.out.contains(QStringLiteral("C11\t33\t77"))) << diff.out.toStdString();

    // The table is named with its extension here and without it in the other calls; both forms
    // must reach the same history.
    const Result restore =
        cli({QStringLiteral("history"), QStringLiteral("Tab1.vts"), QStringLiteral("restore"), QStringLiteral("3")});
    ASSERT_EQ(restore.code, cli::EXIT_DONE) << restore.err.toStdString();
    // Index 2 holds the bytes of version 3. Comparing whole files also catches a restore that
    // keeps the values but writes them differently.
    EXPECT_EQ(tmp.readFile(QStringLiteral("Tab1.vts")), saved[2]);
    // Through the table window's save: the copies follow the table.
    EXPECT_EQ(tmp.readFile(QStringLiteral("BackupTab/Tab1.vts")), saved[2]);
    // The restore is itself a version, and the file now equals version 3.
    const QStringList after = listed(QStringLiteral("Tab1"));
    ASSERT_EQ(after.size(), 11);
    EXPECT_TRUE(after.last().contains(QStringLiteral("Ripristino versione 3")));
    // With a single version number, diff compares that version with the file now on disk.
    const Result none = cli({QStringLiteral("history"), QStringLiteral("Tab1"), QStringLiteral("diff"),
                             QStringLiteral("3")});
    EXPECT_TRUE(none.out.startsWith(QStringLiteral("Versione 3 -> file attuale: 0 differenze"))) << none.out.toStdString();
}

TEST_F(HistoryCommand, AnIdenticalSaveAddsNoVersion)
{
    ASSERT_EQ(cli({QStringLiteral("init")}).code, cli::EXIT_DONE);
    typeIntoTab1(QStringLiteral("5"));
    typeIntoTab1(QStringLiteral("5"));
    // The second save writes the same value, so only the first may count.
    EXPECT_EQ(listed(QStringLiteral("Tab1")).size(), 1);
}

TEST_F(HistoryCommand, SettingsSavesAreKeptAndRestored)
{
    ASSERT_EQ(cli({QStringLiteral("init")}).code, cli::EXIT_DONE);
    for (const char* name : {"COMUNE UNO", "COMUNE DUE"})
        ASSERT_EQ(cli({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("ENTE"),
                       QString::fromUtf8(name)})
                      .code,
                  cli::EXIT_DONE);
    const QStringList versions = listed(QStringLiteral("Ente.ini"));
    // The exact count is left open, so the last two numbers are derived from it: with 3 versions,
    // 2 is compared with 3.
    ASSERT_GE(versions.size(), 2);
    const QString last = QString::number(versions.size());
    const QString previous = QString::number(versions.size() - 1);
    // The lower-case name must find the history that was listed as Ente.ini.
    const Result diff = cli({QStringLiteral("history"), QStringLiteral("ente.ini"), QStringLiteral("diff"), previous,
                             last});
    EXPECT_TRUE(diff.out.contains(QStringLiteral("ENTE\tCOMUNE UNO\tCOMUNE DUE"))) << diff.out.toStdString();
    ASSERT_EQ(cli({QStringLiteral("history"), QStringLiteral("Ente.ini"), QStringLiteral("restore"), previous}).code,
              cli::EXIT_DONE);
    const Result get = cli({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("ENTE")});
    EXPECT_EQ(get.out, QStringLiteral("COMUNE UNO\n"));
    // Ente.ini holds the password hash: the restored file stays its owner's alone.
    EXPECT_EQ(QFile::permissions(tmp.path(QStringLiteral("Ente.ini"))) &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
}

TEST_F(HistoryCommand, AnArchiveRestoreIsUndoneFromTheHistory)
{
    ASSERT_EQ(cli({QStringLiteral("init")}).code, cli::EXIT_DONE);
    typeIntoTab1(QStringLiteral("1"));
    ASSERT_EQ(cli({QStringLiteral("backup")}).code, cli::EXIT_DONE);
    typeIntoTab1(QStringLiteral("2"));
    // These bytes hold the value 2, while the backup was taken at 1, so only the history can bring
    // them back.
    const QByteArray beforeRestore = tmp.readFile(QStringLiteral("Tab1.vts"));

    // The history is in neither archive.
    const base::ZipReader archive(tmp.path(QStringLiteral("BakupArchivi/ruo2016")));
    for (const base::ZipEntryInfo& e : archive.entries())
        EXPECT_FALSE(e.name.startsWith(QStringLiteral("Storico"), Qt::CaseInsensitive)) << e.name.toStdString();

    const Result restore = cli({QStringLiteral("restore")});
    ASSERT_EQ(restore.code, cli::EXIT_DONE) << restore.err.toStdString();
    // Without this difference the comparison at the end would pass even if the archive restore had
    // changed nothing.
    ASSERT_NE(tmp.readFile(QStringLiteral("Tab1.vts")), beforeRestore);
    EXPECT_TRUE(QFile::exists(tmp.path(history::HistoryStore::fileName())));

    // The table as it was before the restore is the version just before the restore's own.
    const QStringList versions = listed(QStringLiteral("Tab1"));
    ASSERT_GE(versions.size(), 2);
    EXPECT_TRUE(versions.last().contains(QStringLiteral("\tRipristino archivio\t"))) << versions.last().toStdString();
    // The last line is the restore's own version, so the one before it is wanted. Its number is
    // the first field; with 3 versions this gives 2.
    const int before = versions[versions.size() - 2].section(QLatin1Char('\t'), 0, 0).toInt();
    ASSERT_EQ(cli({QStringLiteral("history"), QStringLiteral("Tab1"), QStringLiteral("restore"),
                   QString::number(before)})
                  .code,
              cli::EXIT_DONE);
    EXPECT_EQ(tmp.readFile(QStringLiteral("Tab1.vts")), beforeRestore);

    // A table no save had put in the history was kept as it was before the restore.
    const QStringList tab2 = listed(QStringLiteral("Tab2"));
    // Exactly one entry: the state kept beforehand, with no second version for the restore itself.
    ASSERT_EQ(tab2.size(), 1) << tab2.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(tab2[0].contains(QStringLiteral("\tPrima del ripristino archivio\t")));
}

TEST_F(HistoryCommand, RefusesWhatItCannotDo)
{
    ASSERT_EQ(cli({QStringLiteral("init")}).code, cli::EXIT_DONE);
    typeIntoTab1(QStringLiteral("1"));
    struct Case
    {
        QStringList args;
        const char* message;
    };
    // Each case is refused for its own reason: a name that leaves the folder, a number below the
    // first version, a number beyond the single saved one, and an unknown action.
    const Case cases[] = {
        {{QStringLiteral("../Tab1"), QStringLiteral("list")}, "Nome di file non valido"},
        {{QStringLiteral("Tab1"), QStringLiteral("diff"), QStringLiteral("0")}, "Numero di versione non valido"},
        {{QStringLiteral("Tab1"), QStringLiteral("restore"), QStringLiteral("9")}, "non è nello storico"},
        {{QStringLiteral("Tab1"), QStringLiteral("drop")}, "Uso: history"},
    };
    // Taken after the save, so that the last check shows none of the refused commands touched the
    // table.
    const QByteArray tab1 = tmp.readFile(QStringLiteral("Tab1.vts"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Result r = cli(QStringList{QStringLiteral("history")} + c.args);
        EXPECT_EQ(r.code, cli::EXIT_ERROR);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
    EXPECT_EQ(tmp.readFile(QStringLiteral("Tab1.vts")), tab1);
}
