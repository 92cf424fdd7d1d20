#pragma once

#include <QString>

#include "base/prompter.h"
#include "grid/workbook.h"

namespace tables {

/// "Importa da SW anno precedente" for the open table `tag` ("Tab1", "TabSici1",
/// "TabSici2"): for Tab1, the staff present at the end of the previous year (columns 12
/// and 13 of rows 11 to 54 of `previousPath`, last year's Tab1) become columns 3 and 4 of
/// the same rows of `table`. Returns whether the table window's save button is to be
/// enabled (after a confirmed import, also a failed one).
bool importPreviousYear(grid::Workbook& table, const QString& tag, const QString& previousPath,
                        base::Prompter& prompter);

} // namespace tables
