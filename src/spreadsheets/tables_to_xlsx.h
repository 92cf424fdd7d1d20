#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "base/program_folder.h"

namespace spreadsheets {

/// The tables of the program folder (its ".vts" files), by name.
QStringList folderTables(const base::ProgramFolder& folder);

/// What became of the tables saved as spreadsheets.
struct XlsxExport
{
    QStringList written;  ///< the .xlsx files written, in the order of the tables
    QStringList failures; ///< one message for each table that could not be read or written
};

/// Saves each of `tables` (names of ".vts" files of the folder), calculated, as
/// "<name>.xlsx" in `targetFolder` (made when missing), as "Salva in formato Excel" saves one
/// table. The tables are done side by side, on as many threads as the processor has; each
/// file replaces an older one only once it is complete on disk. A table that cannot be read
/// or written is reported in `failures` and the others go on. `done` (optional) is called
/// after each table, from the thread that did it.
XlsxExport exportTablesAsXlsx(const base::ProgramFolder& folder, const QStringList& tables,
                              const QString& targetFolder, const std::function<void(const QString&)>& done = {});

} // namespace spreadsheets
