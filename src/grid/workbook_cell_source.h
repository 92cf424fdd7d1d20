#pragma once

#include <QString>
#include <memory>

#include "base/cell_source.h"
#include "base/program_folder.h"
#include "grid/workbook.h"

namespace grid {

/// A saved table workbook read the way the checks and the record writers read it:
/// numbers as CellNumber, where a text that reads as a number counts as that number and
/// an empty cell or any other text reads 0; texts as CellText; displayed texts as
/// CellFormattedText.
class WorkbookCellSource : public base::CellSource
{
public:
    explicit WorkbookCellSource(std::unique_ptr<Workbook> workbook);

    /// Reads the workbook file at `path`; throws WorkbookError (naming the file) when it
    /// is missing, unreadable or damaged.
    static std::unique_ptr<WorkbookCellSource> read(const QString &path);

    double number(int row, int col) const override;
    QString text(int row, int col) const override;
    QString formattedText(int row, int col) const override;

    const Workbook &workbook() const { return *m_workbook; }

private:
    std::unique_ptr<Workbook> m_workbook;
};

/// The loader the checks and the transmission use: reads the workbook of a file name
/// ("Tab1.vts") from `folder`, throwing WorkbookError when it cannot be read.
base::WorkbookLoader workbookLoader(const base::ProgramFolder &folder);

} // namespace grid
