#include "grid/workbook_cell_source.h"

namespace grid {

WorkbookCellSource::WorkbookCellSource(const QString& path)
{
    m_workbook.ReadWorkbook(path);
}

base::WorkbookLoader workbookLoader(const base::ProgramFolder& folder)
{
    return [folder](const QString& fileName) -> std::unique_ptr<base::CellSource> {
        return std::make_unique<WorkbookCellSource>(folder.path(fileName));
    };
}

} // namespace grid
