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
    // One look-up of the cell: the checks and the record writers read thousands.
    const Cell* cell = m_workbook->data().findCell(row, col);
    if (!cell)
        return 0.0;
    if (cell->value.kind == CellValue::Kind::Number)
        return cell->value.number;
    // Codes such as the area numbers of the report tables are kept as texts ("006") so
    // that they show their zeros; read as numbers they count as the number they spell.
    if (cell->value.kind == CellValue::Kind::Text && cell->formula.isEmpty()) {
        if (const std::optional<double> n = base::parseItalianNumber(cell->value.text))
            return *n;
    }
    return 0.0;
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
