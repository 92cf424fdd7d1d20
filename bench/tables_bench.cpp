// What a user waits for in the table window on the largest table (Table 4, 57 rows by 47
// columns, frozen headings and labels): a full repaint of the grid, a scroll by one row
// with its repaint, and one typed value with the recalculation of its totals.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include "grid/workbook.h"
#include "run_benchmarks.h"
#include "sample_tables.h"
#include "tables/ui/sheet_model.h"
#include "tables/ui/sheet_view.h"

namespace {

struct Table4View
{
    grid::Workbook wb;
    tables::ui::SheetModel model{wb};
    tables::ui::SheetView view;
    QImage image{1300, 800, QImage::Format_ARGB32_Premultiplied};

    Table4View()
    {
        tabletest::buildSampleTab4(wb);
        wb.modifyView([](grid::SheetView &v) {
            v.FixedRow = 5;
            v.FixedRows = 6;
            v.FixedCols = 2;
            v.ShowRowHeading = false;
            v.ShowColHeading = false;
        });
        view.setModel(&model);
        view.resize(image.size());
        view.show();
        QApplication::processEvents();
    }

    void paint()
    {
        QPainter painter(&image);
        view.viewport()->render(&painter);
    }
};

void BM_PaintTable4(benchmark::State &state)
{
    Table4View t;
    for (auto _ : state)
        t.paint();
}
BENCHMARK(BM_PaintTable4)->Unit(benchmark::kMillisecond);

void BM_ScrollOneRowAndPaint(benchmark::State &state)
{
    Table4View t;
    QScrollBar *bar = t.view.verticalScrollBar();
    int step = bar->singleStep();
    for (auto _ : state) {
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0)
            step = -step;
        bar->setValue(bar->value() + step);
        t.paint();
    }
}
BENCHMARK(BM_ScrollOneRowAndPaint)->Unit(benchmark::kMillisecond);

void BM_TypeAValueAndRecalculate(benchmark::State &state)
{
    Table4View t;
    int n = 0;
    for (auto _ : state) {
        const int row = 10 + n % 44;
        const int col = 2 + n % 44;
        t.model.setData(t.model.index(row, col), QString::number(n % 9 + 1));
        ++n;
    }
}
BENCHMARK(BM_TypeAValueAndRecalculate)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
