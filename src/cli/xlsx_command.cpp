/*
 * Exports tables of the program folder as xlsx files into a target folder. Names given on the
 * command line are matched against the tables present, and one unknown name stops the command
 * before anything is exported. Written paths go to the output stream, failures to the error
 * stream.
 */
#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "base/error.h"
#include "cli/cli_app.h"
#include "spreadsheets/tables_to_xlsx.h"

namespace cli {

int runXlsx(CommandContext& ctx)
{
    if (ctx.args.isEmpty() || ctx.args.first().startsWith(QLatin1Char('-')))
        throw base::Error(QStringLiteral("Uso: xlsx CARTELLA [TABELLA...]"));
    // A relative target is resolved against the current directory, not against the program folder.
    const QString target = QDir::cleanPath(QDir::current().absoluteFilePath(ctx.args.takeFirst()));
    const QStringList present = spreadsheets::folderTables(ctx.folder);
    QStringList tables;
    for (const QString& asked : std::as_const(ctx.args)) {
        const QString name = asked.endsWith(QStringLiteral(".vts"), Qt::CaseInsensitive) ? asked
                                                                                          : asked + QStringLiteral(".vts");
        // Only a table of the folder, by its bare name: never a path elsewhere.
        const auto found = std::find_if(present.begin(), present.end(), [&name](const QString& table) {
            return table.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (found == present.end())
            throw base::Error(QStringLiteral("La tabella %1 non è nella cartella %2.")
                                  .arg(asked, QDir::toNativeSeparators(ctx.folder.dir())));
        // Keeps the folder's own spelling and drops repeats: "t1" and "T1.vts" both match a table
        // T1.vts, which is exported once.
        if (!tables.contains(*found))
            tables << *found;
    }
    if (ctx.args.isEmpty())
        tables = present;
    if (tables.isEmpty())
        throw base::Error(QStringLiteral("Nessuna tabella nella cartella ") + QDir::toNativeSeparators(ctx.folder.dir()));

    const spreadsheets::XlsxExport result = spreadsheets::exportTablesAsXlsx(ctx.folder, tables, target);
    for (const QString& path : result.written)
        ctx.out << QDir::toNativeSeparators(path) << '\n';
    for (const QString& failure : result.failures)
        ctx.err << failure << '\n';
    // One failed table is enough for the error code, even when others were written.
    return result.failures.isEmpty() ? EXIT_DONE : EXIT_ERROR;
}

} // namespace cli
