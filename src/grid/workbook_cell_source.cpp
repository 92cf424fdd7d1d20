#include "grid/workbook_cell_source.h"

#include "base/italian.h"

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
    // Codes such as the area numbers of the report tables are kept as texts ("006") so
    // that they show their zeros; read as numbers they count as the number they spell.
    if (m_workbook->CellType(row, col) == CELL_TYPE_TEXT && m_workbook->CellFormula(row, col).isEmpty()) {
        if (const std::optional<double> n = base::parseItalianNumber(m_workbook->CellText(row, col)))
            return *n;
    }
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
