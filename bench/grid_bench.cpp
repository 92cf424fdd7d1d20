// What a user waits for when a table opens, changes and is saved: reading, recalculating
// and writing a workbook of 60 rows by 47 columns with a SUM at the end of every row and
// at the bottom of every column.
#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "grid/vts_reader.h"
#include "grid/workbook.h"
#include "side_by_side.h"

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

/// A large table of `formulas` formulas, two a row: two inputs, the row's SUM and a
/// running total that chains every row to the one above.
class GeneratedTable
{
public:
    explicit GeneratedTable(int formulas)
        : m_path(m_dir.filePath(QStringLiteral("Generated%1.vts").arg(formulas)))
    {
        const int rows = formulas / 2;
        grid::Workbook wb;
        wb.SetAutoRecalc(false);
        for (int r = 1; r <= rows; ++r) {
            wb.SetCellNumber(r, 1, r);
            wb.SetCellNumber(r, 2, r % 7);
            wb.SetCellFormula(r, 3, QStringLiteral("SUM(A%1:B%1)").arg(r));
            wb.SetCellFormula(r, 4, r == 1 ? QStringLiteral("C1") : QStringLiteral("D%1+C%2").arg(r - 1).arg(r));
        }
        wb.SetMaxRow(rows);
        wb.SetMaxCol(4);
        wb.SetAutoRecalc(true);
        wb.WriteWorkbook(m_path, grid::FILE_TYPE_VTS);
        // For bench/against-libreoffice: the same workbook as LibreOffice reads it.
        const QByteArray xlsxDir = qgetenv("CA_BENCH_XLSX_DIR");
        if (!xlsxDir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(xlsxDir));
            wb.WriteWorkbook(QDir(QString::fromLocal8Bit(xlsxDir)).filePath(QStringLiteral("Generated%1.xlsx").arg(formulas)),
                             grid::FILE_TYPE_XLSX);
        }
    }

    const QString& path() const { return m_path; }

    void readAndCalculate() const
    {
        grid::Workbook wb;
        wb.ReadWorkbook(m_path);
        benchmark::DoNotOptimize(wb.CellNumber(1, 4));
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

const GeneratedTable& generatedTable(int formulas)
{
    static std::map<int, std::unique_ptr<GeneratedTable>> tables;
    auto& table = tables[formulas];
    if (!table)
        table = std::make_unique<GeneratedTable>(formulas);
    return *table;
}

// Growth with size: reading and calculating a table ten times larger, side by side with
// the smaller one (ratio 10 would be linear).
void BM_GrowthTenfold(benchmark::State& st)
{
    const GeneratedTable& small = generatedTable(static_cast<int>(st.range(0)));
    const GeneratedTable& large = generatedTable(static_cast<int>(st.range(0)) * 10);
    bench::sideBySide(st, [&] { small.readAndCalculate(); }, [&] { large.readAndCalculate(); });
}
// Enough rounds of each for a median, whatever the machine's load stretches the time to.
BENCHMARK(BM_GrowthTenfold)->Arg(1000)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowthTenfold)->Arg(10000)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

// Reading and calculating a generated table against only parsing its file.
void BM_GeneratedReadAgainstParse(benchmark::State& st)
{
    const GeneratedTable& table = generatedTable(static_cast<int>(st.range(0)));
    bench::sideBySide(
        st, [&] { benchmark::DoNotOptimize(grid::readVtsFile(table.path())); }, [&] { table.readAndCalculate(); });
}
BENCHMARK(BM_GeneratedReadAgainstParse)->Arg(1000)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneratedReadAgainstParse)->Arg(10000)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneratedReadAgainstParse)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

/// Medians, in milliseconds, of the three parts of reading and calculating a table.
struct Phases
{
    std::vector<double> parse;    ///< reading the file into cells, formulas checked
    std::vector<double> read;     ///< the same and putting it into a calculated workbook
    std::vector<double> teardown; ///< letting that workbook go

    void measure(const GeneratedTable& table)
    {
        using Clock = std::chrono::steady_clock;
        const auto ms = [](Clock::time_point from, Clock::time_point to) {
            return std::chrono::duration<double, std::milli>(to - from).count();
        };
        const auto start = Clock::now();
        benchmark::DoNotOptimize(grid::readVtsFile(table.path()));
        const auto parsed = Clock::now();
        auto wb = std::make_unique<grid::Workbook>();
        wb->ReadWorkbook(table.path());
        const auto loaded = Clock::now();
        wb.reset();
        const auto down = Clock::now();
        parse.push_back(ms(start, parsed));
        read.push_back(ms(parsed, loaded));
        teardown.push_back(ms(loaded, down));
    }
};

// Where the growth of BM_GrowthTenfold comes from: each part of the larger table's
// reading set against the same part of the smaller one's (10 would be linear), in one
// run. "read" is the reading without letting the workbook go; "formula" is the reading
// without its parse: the engine's model built and calculated.
void BM_GrowthTenfoldByPart(benchmark::State& st)
{
    const GeneratedTable& small = generatedTable(static_cast<int>(st.range(0)));
    const GeneratedTable& large = generatedTable(static_cast<int>(st.range(0)) * 10);
    Phases smallParts;
    Phases largeParts;
    for (auto _ : st) {
        smallParts.measure(small);
        largeParts.measure(large);
    }
    const auto growth = [](double tenfold, double base) { return base > 0 ? tenfold / base : 0.0; };
    const double smallParse = bench::median(smallParts.parse);
    const double largeParse = bench::median(largeParts.parse);
    const double smallRead = bench::median(smallParts.read);
    const double largeRead = bench::median(largeParts.read);
    const double smallDown = bench::median(smallParts.teardown);
    const double largeDown = bench::median(largeParts.teardown);
    st.counters["parse_growth"] = growth(largeParse, smallParse);
    st.counters["read_growth"] = growth(largeRead, smallRead);
    st.counters["formula_growth"] = growth(largeRead - largeParse, smallRead - smallParse);
    st.counters["teardown_growth"] = growth(largeDown, smallDown);
    st.counters["total_growth"] = growth(largeRead + largeDown, smallRead + smallDown);
    st.counters["large_teardown_ms"] = largeDown;
}
BENCHMARK(BM_GrowthTenfoldByPart)->Arg(10000)->Iterations(7)->Unit(benchmark::kMillisecond);

// What bench/against-libreoffice sets against LibreOffice: open, calculate, save as .xlsx.
void BM_GeneratedReadCalculateSaveXlsx(benchmark::State& st)
{
    const GeneratedTable& table = generatedTable(static_cast<int>(st.range(0)));
    QTemporaryDir out;
    const QString xlsx = out.filePath(QStringLiteral("out.xlsx"));
    for (auto _ : st) {
        grid::Workbook wb;
        wb.ReadWorkbook(table.path());
        wb.WriteWorkbook(xlsx, grid::FILE_TYPE_XLSX);
    }
}
BENCHMARK(BM_GeneratedReadCalculateSaveXlsx)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
