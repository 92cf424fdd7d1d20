/*
 * Checks the export of a folder's tables to .xlsx files, both by direct call and through the
 * command line. Every test starts with a fresh sample folder and a separate output folder. The
 * bulk export is held against a table read and saved alone, a damaged table must not stop the
 * others, and the command must refuse names that are not in the folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "base/zip_archive.h"
#include "support/cli_run.h"
#include "grid/workbook.h"
#include "spreadsheets/tables_to_xlsx.h"
#include "support/survey_dataset.h"
#include "support/temp_program_folder.h"

namespace {

/// The entries of an .xlsx file but its document properties, which carry the time it was
/// written.
QMap<QString, QByteArray> entriesWithoutTimes(const QString& path)
{
    // Keyed by entry name, so two files compare equal whatever the order of their entries, while a
    // missing, extra or changed entry makes them differ.
    QMap<QString, QByteArray> entries;
    for (const base::ZipEntryData& entry : base::readZip(path)) {
        if (entry.name != u"docProps/core.xml")
            entries.insert(entry.name, entry.data);
    }
    return entries;
}

class TablesToXlsx : public ::testing::Test
{
protected:
    void SetUp() override { testsupport::writeSurveyDataset(tmp.folder()); }

    testsupport::TempProgramFolder tmp;
    QTemporaryDir out;
};

} // namespace

TEST_F(TablesToXlsx, EveryTableIsSavedAsItsOwnExcelSaveWouldSaveIt)
{
    const QStringList tables = spreadsheets::folderTables(tmp.folder());
    // Keeps the loop below from passing on an empty or nearly empty list.
    ASSERT_GE(tables.size(), 20);
    EXPECT_TRUE(tables.contains(QStringLiteral("Tab1.vts")));
    EXPECT_TRUE(tables.contains(QStringLiteral("TabRiconciliazione.vts")));

    // Neither of the two nested folders exists yet, so the export has to create the whole path.
    const QString target = out.filePath(QStringLiteral("excel/nuova"));
    const spreadsheets::XlsxExport done = spreadsheets::exportTablesAsXlsx(tmp.folder(), tables, target);
    EXPECT_TRUE(done.failures.isEmpty()) << done.failures.join(u'\n').toStdString();
    // Fatal on a mismatch, because the loop pairs written[i] with tables[i]; the written paths
    // must follow the order of the request.
    ASSERT_EQ(done.written.size(), tables.size());
    for (qsizetype i = 0; i < tables.size(); ++i) {
        SCOPED_TRACE(tables[i].toStdString());
        // Only the last suffix is replaced: Tab1.vts becomes Tab1.xlsx.
        EXPECT_EQ(QFileInfo(done.written[i]).fileName(), QFileInfo(tables[i]).completeBaseName() + u".xlsx");
        // The same file, table by table, as one table read and saved alone.
        grid::Workbook alone;
        alone.ReadWorkbook(tmp.path(tables[i]));
        // The same path is overwritten for each table, so it must be compared before the next
        // turn.
        const QString single = out.filePath(QStringLiteral("sola.xlsx"));
        alone.WriteWorkbook(single, grid::FILE_TYPE_XLSX);
        EXPECT_TRUE(entriesWithoutTimes(done.written[i]) == entriesWithoutTimes(single));
    }
}

TEST_F(TablesToXlsx, ADamagedTableIsReportedKeepsItsOlderFileAndTheOthersAreSaved)
{
    // Replaces the table's content with text that cannot be read as a table.
    tmp.writeFile(QStringLiteral("Tab3.vts"), "{ non è una tabella");
    const QString target = out.filePath(QStringLiteral("excel"));
    QDir().mkpath(target);
    {
        // The inner block closes the file, which flushes its bytes to disk before the export runs.
        QFile older(target + QStringLiteral("/Tab3.xlsx"));
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("di prima");
    }
    // The damaged table stands in the middle, so the presence of Tab4 in the result proves that
    // the run went on after the failure.
    const QStringList tables = {QStringLiteral("Tab1.vts"), QStringLiteral("Tab3.vts"), QStringLiteral("Tab4.vts")};
    const spreadsheets::XlsxExport done = spreadsheets::exportTablesAsXlsx(tmp.folder(), tables, target);
    ASSERT_EQ(done.failures.size(), 1);
    EXPECT_TRUE(done.failures[0].contains(QStringLiteral("Tab3.vts"))) << done.failures[0].toStdString();
    EXPECT_EQ(done.written, QStringList({target + QStringLiteral("/Tab1.xlsx"), target + QStringLiteral("/Tab4.xlsx")}));
    QFile older(target + QStringLiteral("/Tab3.xlsx"));
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    // The older file must keep its exact bytes: a failed table neither empties nor removes what an
    // earlier export left.
    EXPECT_EQ(older.readAll(), QByteArray("di prima"));
}

TEST_F(TablesToXlsx, TheCommandSavesTheNamedTablesOfTheFolderOnly)
{
    const QString target = out.filePath(QStringLiteral("x"));
    struct Case
    {
        QStringList args;
        int code;
        QStringList files;
    };
    // A name may come without its suffix and in any case: tab1 gives Tab1.xlsx. An unknown name or
    // a path leading out of the folder ends with code 2 and no files. With no names the whole
    // folder is exported, so that case's empty file list is not compared.
    const Case cases[] = {
        {{QStringLiteral("tab1"), QStringLiteral("Tab2A.vts")}, 0, {QStringLiteral("Tab1.xlsx"), QStringLiteral("Tab2A.xlsx")}},
        {{QStringLiteral("Tab99")}, 2, {}},
        {{QStringLiteral("../RUOLA2016/Tab1")}, 2, {}},
        {{}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        // Each case starts without the target folder, so files of the previous one cannot be
        // counted. After a refusal the folder may not exist, and listing it then gives an empty
        // list.
        QDir(target).removeRecursively();
        const testsupport::CliRun run = testsupport::runCli(tmp, QStringList{QStringLiteral("xlsx"), target} + c.args);
        EXPECT_EQ(run.code, c.code) << run.err.toStdString();
        const QStringList written = QDir(target).entryList(QDir::Files, QDir::Name);
        if (c.args.isEmpty()) {
            EXPECT_EQ(written.size(), spreadsheets::folderTables(tmp.folder()).size());
            // The command prints one line for each file it saves.
            EXPECT_EQ(run.out.count(u'\n'), written.size());
        } else {
            EXPECT_EQ(written, c.files);
        }
        if (c.code != 0) {
            EXPECT_TRUE(run.err.contains(QStringLiteral("non è nella cartella"))) << run.err.toStdString();
        }
    }
    // The target folder is required; leaving it out also ends with code 2.
    EXPECT_EQ(testsupport::runCli(tmp, {QStringLiteral("xlsx")}).code, 2);
}
