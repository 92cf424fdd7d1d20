#pragma once

#include "base/cell_source.h"
#include "base/program_folder.h"
#include "grid/workbook.h"

namespace grid {

/// A saved workbook read for the checks and the record writers: CellNumber, CellText and
/// CellFormattedText of a Workbook loaded from its file.
class WorkbookCellSource : public base::CellSource
{
public:
    /// Reads the file; throws WorkbookError (a base::Error) naming the file.
    explicit WorkbookCellSource(const QString& path);

    double number(int row, int col) const override { return m_workbook.CellNumber(row, col); }
    QString text(int row, int col) const override { return m_workbook.CellText(row, col); }
    QString formattedText(int row, int col) const override { return m_workbook.CellFormattedText(row, col); }

    const Workbook& workbook() const { return m_workbook; }

private:
    Workbook m_workbook;
};

/// Loads the program folder's workbooks by file name.
base::WorkbookLoader workbookLoader(const base::ProgramFolder& folder);

} // namespace grid
