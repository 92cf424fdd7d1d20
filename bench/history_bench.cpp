// The save of Table 1 as the table window writes it (the workbook serialised and written
// atomically), with one cell changed each time, without the version history and with it
// keeping every save, side by side in one run ("ratio" is the second over the first):
//   build/release/RUOLA2016/history_bench
// A save with the history returns once the file is safe, and the recorder's thread stores
// the version meanwhile; each run of saves with the history also waits, at its end, for
// the versions still being stored. The "...WaitingForEachVersion" benchmark has every save
// wait for its version instead: the whole work of both, one after the other.
// The "storico_MB" counter is the size of the history after all the saves of a benchmark.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "base/program_folder.h"
#include "base/safe_file.h"
#include "base/save_observer.h"
#include "grid/vts_writer.h"
#include "grid/workbook.h"
#include "history/history_recorder.h"
#include "side_by_side.h"

namespace {

/// Saves between two switches of the history on or off.
constexpr int SAVES_PER_RUN = 50;
/// Rounds of the two runs: 1,000 saves with the history in all.
constexpr int ROUNDS = 20;

void saveWithAndWithoutHistory(benchmark::State& state, bool waitForEachVersion)
{
    QTemporaryDir dir;
    const base::ProgramFolder folder(dir.path());
    grid::Workbook table;
    table.ReadWorkbook(QStringLiteral(CA_BENCH_PROGRAM_DIR "/Tab1.vts"));
    auto recorder = std::make_unique<history::HistoryRecorder>(folder, history::HistoryRecorder::Options{});
    const QString path = folder.path(QStringLiteral("Tab1.vts"));
    int n = 0;
    const auto saves = [&] {
        for (int i = 0; i < SAVES_PER_RUN; ++i) {
            ++n;
            table.SetCellNumber(11 + n % 40, 3 + n % 8, n);
            base::writeFileAtomically(path, grid::serializeVts(table.data()));
            if (waitForEachVersion && base::isSaveObserver(recorder.get()))
                recorder->waitForPending();
        }
    };
    bench::sideBySide(
        state,
        [&] {
            base::removeSaveObserver(recorder.get());
            saves();
        },
        [&] {
            recorder->install();
            saves();
            recorder->waitForPending();
            base::removeSaveObserver(recorder.get());
        });
    const QString history = folder.path(QStringLiteral("Storico.db"));
    recorder.reset();
    state.counters["storico_MB"] =
        double(QFileInfo(history).size() + QFileInfo(history + QStringLiteral("-wal")).size()) / (1024.0 * 1024.0);
}

void BM_SaveTab1WithoutAndWithHistory(benchmark::State& state)
{
    saveWithAndWithoutHistory(state, false);
}
BENCHMARK(BM_SaveTab1WithoutAndWithHistory)->Iterations(ROUNDS)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SaveTab1WithoutAndWithHistoryWaitingForEachVersion(benchmark::State& state)
{
    saveWithAndWithoutHistory(state, true);
}
BENCHMARK(BM_SaveTab1WithoutAndWithHistoryWaitingForEachVersion)
    ->Iterations(ROUNDS)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
