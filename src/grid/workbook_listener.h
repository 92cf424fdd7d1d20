#pragma once

#include "grid/cell_range.h"

namespace grid {

/// Follows the changes of a Workbook (the grid widget's model does). Every method has an
/// empty default, so a listener overrides only what it shows. Calls come synchronously,
/// after the change is complete.
class WorkbookListener
{
public:
    virtual ~WorkbookListener() = default;

    /// Values, formulas or formula results of the cells in the range changed.
    virtual void cellsChanged(const CellRange& range) { (void)range; }
    /// Number formats, styles, locked or hidden flags of the cells in the range changed.
    virtual void formatChanged(const CellRange& range) { (void)range; }
    /// Column widths, row heights, hidden rows or columns, merged ranges, the extent or
    /// the default font changed.
    virtual void layoutChanged() {}
    /// Display or print properties, protection or AutoRecalc changed.
    virtual void propertiesChanged() {}
    virtual void activeCellChanged(int row, int col) { (void)row, (void)col; }
    virtual void selectionChanged(const CellRange& range) { (void)range; }
    /// ScrollToActiveCell: the view should bring the active cell into sight.
    virtual void scrollRequested(int row, int col) { (void)row, (void)col; }
    /// Everything changed (a file was read, the workbook was cleared or replaced).
    virtual void workbookReset() {}
};

} // namespace grid
