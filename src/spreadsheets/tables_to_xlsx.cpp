/*
 * Lists a folder's tables and converts a list of them to .xlsx files through forEachOnCores(). An
 * exception from reading or writing one table is caught within its own call, so the others go on;
 * the outcomes are kept by index and gathered after the loop. A target folder that cannot be
 * created throws before any table is read.
 */
#include "spreadsheets/tables_to_xlsx.h"

#include <optional>
#include <vector>

#include <QDir>
#include <QFileInfo>

#include "base/error.h"
#include "base/on_cores.h"
#include "grid/workbook.h"

namespace spreadsheets {

namespace {

QString xlsxName(const QString& table)
{
    // Cuts the last suffix alone: "a.b.vts" becomes "a.b.xlsx", so names that differ after an
    // earlier dot stay apart.
    return QFileInfo(table).completeBaseName() + QStringLiteral(".xlsx");
}

} // namespace

QStringList folderTables(const base::ProgramFolder& folder)
{
    QStringList tables;
    const QDir dir(folder.dir());
    for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.vts")}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        // Temporary files of a save in progress start with a dot.
        if (!info.fileName().startsWith(QLatin1Char('.')))
            tables << info.fileName();
    }
    return tables;
}

XlsxExport exportTablesAsXlsx(const base::ProgramFolder& folder, const QStringList& tables,
                              const QString& targetFolder, const std::function<void(const QString&)>& done)
{
    XlsxExport result;
    if (!QDir().mkpath(targetFolder))
        throw base::Error(QStringLiteral("Impossibile creare la cartella ") + QDir::toNativeSeparators(targetFolder));
    const QDir target(targetFolder);
    // One slot for each table, allocated before the loop. A call writes just the slot of its own
    // index, so calls running at once need no lock.
    std::vector<std::optional<QString>> failures(static_cast<std::size_t>(tables.size()));
    base::forEachOnCores(tables.size(), [&](qsizetype i) {
        const QString& table = tables[i];
        QString failure;
        try {
            grid::Workbook workbook;
            workbook.ReadWorkbook(folder.path(table));
            workbook.WriteWorkbook(target.filePath(xlsxName(table)), grid::FILE_TYPE_XLSX);
        } catch (const base::Error& e) {
            failure = e.userText();
        } catch (const std::exception& e) {
            // what() need not say which table it concerns, so the name is put in front.
            failure = table + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
        }
        if (!failure.isEmpty())
            failures[static_cast<std::size_t>(i)] = failure;
        // Runs for failed tables too, and from within the loop body, so the callback must cope
        // with the loop's threads and order.
        if (done)
            done(table);
    });
    // Restores the list's order: if B fails among A, B and C, written holds the paths for A and C,
    // and failures holds B's text.
    for (qsizetype i = 0; i < tables.size(); ++i) {
        if (const std::optional<QString>& failure = failures[static_cast<std::size_t>(i)])
            result.failures << *failure;
        else
            result.written << target.filePath(xlsxName(tables[i]));
    }
    return result;
}

} // namespace spreadsheets
