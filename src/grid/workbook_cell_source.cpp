#include "grid/workbook_cell_source.h"

namespace grid {

WorkbookCellSource::WorkbookCellSource(std::unique_ptr<Workbook> workbook)
    : m_workbook(std::move(workbook))
{
    Q_ASSERT(m_workbook);
}

std::unique_ptr<WorkbookCellSource> WorkbookCellSource::read(const QString &path)
{
    auto workbook = std::make_unique<Workbook>();
    workbook->ReadWorkbook(path);
    return std::make_unique<WorkbookCellSource>(std::move(workbook));
}

double WorkbookCellSource::number(int row, int col) const
{
    return m_workbook->CellNumber(row, col);
}

QString WorkbookCellSource::text(int row, int col) const
{
    return m_workbook->CellText(row, col);
}

QString WorkbookCellSource::formattedText(int row, int col) const
{
    return m_workbook->CellFormattedText(row, col);
}

base::WorkbookLoader workbookLoader(const base::ProgramFolder &folder)
{
    return [folder](const QString &fileName) -> std::unique_ptr<base::CellSource> {
        return WorkbookCellSource::read(folder.path(fileName));
    };
}

} // namespace grid
