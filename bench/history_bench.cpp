// The save of Table 1 as the table window writes it (the workbook serialised and written
// atomically), with one cell changed each time: without the version history, and with it
// keeping every save. Run both side by side and compare:
//   build/release/RUOLA2016/history_bench
// The "storico_MB" counter is the size of the history after the run's saves.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "base/program_folder.h"
#include "base/safe_file.h"
#include "grid/vts_writer.h"
#include "grid/workbook.h"
#include "history/history_recorder.h"

namespace {

void saveTab1(benchmark::State& state)
{
    const bool withHistory = state.range(0) != 0;
    QTemporaryDir dir;
    const base::ProgramFolder folder(dir.path());
    grid::Workbook table;
    table.ReadWorkbook(QStringLiteral(CA_BENCH_PROGRAM_DIR "/Tab1.vts"));
    std::unique_ptr<history::HistoryRecorder> recorder;
    if (withHistory) {
        recorder = std::make_unique<history::HistoryRecorder>(folder, history::HistoryRecorder::Options{});
        recorder->install();
    }
    const QString path = folder.path(QStringLiteral("Tab1.vts"));
    int n = 0;
    for (auto _ : state) {
        ++n;
        table.SetCellNumber(11 + n % 40, 3 + n % 8, n);
        base::writeFileAtomically(path, grid::serializeVts(table.data()));
    }
    const QString history = folder.path(QStringLiteral("Storico.db"));
    recorder.reset();
    state.counters["storico_MB"] =
        double(QFileInfo(history).size() + QFileInfo(history + QStringLiteral("-wal")).size()) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(saveTab1)->ArgName("storico")->Arg(0)->Arg(1)->Iterations(1000)->Unit(benchmark::kMillisecond);
