#pragma once

#include "grid/workbook.h"

namespace tabletest {

/// Small look-alikes of the table templates, with the layout of their catalogue entry:
/// title rows, merged column headings with borders and fills, category labels in the
/// first two columns, open input cells, locked totals, and for Table 1 its notes rows.
void buildSampleTab1(grid::Workbook &wb);
/// Table 4: 44 x 44 transfers with row and column totals (57 rows, 47 columns).
void buildSampleTab4(grid::Workbook &wb);
/// Report table 18: areas by row, percentage columns, a total column.
void buildSampleTab18(grid::Workbook &wb);

} // namespace tabletest
