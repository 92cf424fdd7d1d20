#pragma once

#include <QString>

#include "grid/workbook_data.h"

namespace grid {

/// Writes the workbook as an Excel file (.xlsx) of one sheet, "Foglio1": values,
/// formulas with their last results, number formats, fonts, fills, alignment, borders,
/// merged ranges, column widths, row heights, hidden rows and columns, frozen panes,
/// print settings and, when protection is enabled, a protected sheet in which the locked
/// cells cannot be changed. The file is replaced only once the new one is complete.
/// Throws WorkbookError naming the file on failure.
void exportXlsx(const WorkbookData& data, const QString& path);

} // namespace grid
