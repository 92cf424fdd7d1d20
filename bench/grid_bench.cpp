// What a user waits for when a table opens, changes and is saved: reading, recalculating
// and writing a workbook of 60 rows by 47 columns with a SUM at the end of every row and
// at the bottom of every column.
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "grid/workbook.h"

namespace {

constexpr int ROWS = 60;
constexpr int COLS = 47;

/// Inputs in rows 1..ROWS-1 and columns 1..COLS-1, a SUM in the last column of each row
/// and in the last row of each column.
void buildTable(grid::Workbook& wb)
{
    wb.SetAutoRecalc(false);
    wb.range(grid::CellRange(1, 1, ROWS - 1, COLS - 1)).unlock().setNumberFormat(QStringLiteral("#,##0"));
    for (int r = 1; r < ROWS; ++r) {
        for (int c = 1; c < COLS; ++c)
            wb.SetCellNumber(r, c, r * 1000 + c);
    }
    wb.range(grid::CellRange(1, COLS, ROWS - 1, COLS))
        .fillFormula(QStringLiteral("SUM(%1)").arg(grid::CellRange(1, 1, 1, COLS - 1).toString()));
    wb.range(grid::CellRange(ROWS, 1, ROWS, COLS))
        .fillFormula(QStringLiteral("SUM(%1)").arg(grid::CellRange(1, 1, ROWS - 1, 1).toString()));
    wb.SetAutoRecalc(true);
    wb.SetMaxRow(ROWS);
    wb.SetMaxCol(COLS);
    wb.SetEnableProtection(true);
}

struct TableFile
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Tab.vts"));

    TableFile()
    {
        grid::Workbook wb;
        buildTable(wb);
        wb.WriteWorkbook(path, grid::FILE_TYPE_VTS);
    }
};

void BM_ReadWorkbook(benchmark::State& state)
{
    TableFile file;
    for (auto _ : state) {
        grid::Workbook wb;
        wb.ReadWorkbook(file.path);
        benchmark::DoNotOptimize(wb.CellNumber(ROWS, COLS));
    }
}
BENCHMARK(BM_ReadWorkbook)->Unit(benchmark::kMillisecond);

void BM_ChangeOneCell(benchmark::State& state)
{
    grid::Workbook wb;
    buildTable(wb);
    double x = 0;
    for (auto _ : state) {
        wb.SetCellNumber(30, 20, ++x);
        benchmark::DoNotOptimize(wb.CellNumber(ROWS, COLS));
    }
}
BENCHMARK(BM_ChangeOneCell)->Unit(benchmark::kMicrosecond);

void BM_RecalcEverything(benchmark::State& state)
{
    grid::Workbook wb;
    buildTable(wb);
    for (auto _ : state) {
        wb.Recalc();
        benchmark::DoNotOptimize(wb.CellNumber(ROWS, COLS));
    }
}
BENCHMARK(BM_RecalcEverything)->Unit(benchmark::kMillisecond);

void BM_WriteWorkbook(benchmark::State& state)
{
    TableFile file;
    grid::Workbook wb;
    wb.ReadWorkbook(file.path);
    for (auto _ : state)
        wb.WriteWorkbook(file.path, grid::FILE_TYPE_VTS);
}
BENCHMARK(BM_WriteWorkbook)->Unit(benchmark::kMillisecond);

void BM_ExportXlsx(benchmark::State& state)
{
    TableFile file;
    grid::Workbook wb;
    wb.ReadWorkbook(file.path);
    const QString xlsx = file.dir.filePath(QStringLiteral("Tab.xlsx"));
    for (auto _ : state)
        wb.WriteWorkbook(xlsx, grid::FILE_TYPE_XLSX);
}
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond);

} // namespace
