// The batch check over 200 generated entities with one worker and with two, beside the
// single-folder check of one entity, all in one run. The counters give the ratios:
//   per_entity_vs_single  an entity's own check time inside the batch over the time of the
//                         single-folder command on one entity (near 1: workers do not wait
//                         on one another)
//   cpu_vs_single         the same for the processor time of the thread that checks the
//                         entity: the wall-clock ratio above also grows when the computer has
//                         fewer free cores than workers, this one only when workers contend
//   speedup               the batch's time with one worker over its time with this many
#include <numeric>

#include <time.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include "batch/worker_pool.h"
#include "cli/batch_jobs.h"
#include "cli/cli_app.h"
#include "support/entity_set.h"

namespace {

constexpr int ENTITIES = 200;

struct EntitySet
{
    EntitySet()
    {
        const std::vector<testsupport::EntityFault> faults(ENTITIES, testsupport::EntityFault::None);
        for (const testsupport::GeneratedEntity& e :
             testsupport::writeEntitySet(tmp.path(), faults, QStringLiteral(CA_BENCH_PROGRAM_DIR)))
            folders << QDir(e.folder).canonicalPath();
    }

    QTemporaryDir tmp;
    QStringList folders;
};

EntitySet& entitySet()
{
    static EntitySet set;
    return set;
}

double singleCheckSeconds = 0.0;
double singleCheckCpuSeconds = 0.0;
double oneWorkerSeconds = 0.0;

/// Processor time of the calling thread.
double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

/// The command as a user runs it on one folder: `contoannuale-cli --dir FOLDER check`.
void BM_SingleFolderCheck(benchmark::State& st)
{
    const QStringList& folders = entitySet().folders;
    int next = 0;
    double total = 0.0;
    double cpu = 0.0;
    for (auto _ : st) {
        QString out;
        QString err;
        QTextStream o(&out);
        QTextStream e(&err);
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadCpuSeconds();
        const int code = cli::runCli({QStringLiteral("--dir"), folders[next++ % folders.size()], QStringLiteral("check")},
                                     QStringLiteral(CA_BENCH_PROGRAM_DIR), o, e);
        total += static_cast<double>(timer.nsecsElapsed()) / 1e9;
        cpu += threadCpuSeconds() - cpuStart;
        if (code != cli::EXIT_DONE)
            st.SkipWithError("a generated entity without faults should have no finding");
    }
    singleCheckSeconds = total / static_cast<double>(st.iterations());
    singleCheckCpuSeconds = cpu / static_cast<double>(st.iterations());
}
BENCHMARK(BM_SingleFolderCheck)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BatchCheck(benchmark::State& st)
{
    const int workers = static_cast<int>(st.range(0));
    const cli::BatchJob* job = cli::findBatchJob(QStringLiteral("check"));
    const batch::EntityJob real = job->make({}, QStringLiteral(CA_BENCH_PROGRAM_DIR));
    std::vector<double> cpu(entitySet().folders.size());
    // The job as the batch runs it, with the processor time of its thread noted.
    const batch::EntityJob check = [&real, &cpu](const QString& folder, batch::EntityResult& r) {
        const double start = threadCpuSeconds();
        real(folder, r);
        cpu[static_cast<std::size_t>(entitySet().folders.indexOf(folder))] = threadCpuSeconds() - start;
    };
    double wall = 0.0;
    double perEntity = 0.0;
    for (auto _ : st) {
        std::vector<batch::EntityResult> entities;
        for (const QString& folder : entitySet().folders) {
            batch::EntityResult r;
            r.folder = folder;
            entities.push_back(r);
        }
        std::atomic<bool> stop{false};
        QElapsedTimer timer;
        timer.start();
        const auto results = batch::WorkerPool(workers, check).run(std::move(entities), stop);
        wall = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        if (batch::exitStatus(results) != 0)
            st.SkipWithError("a generated entity without faults should have no finding");
        perEntity = std::accumulate(results.begin(), results.end(), 0.0,
                                    [](double sum, const batch::EntityResult& r) { return sum + r.seconds; }) /
                    static_cast<double>(results.size());
    }
    if (workers == 1)
        oneWorkerSeconds = wall;
    st.counters["entities"] = ENTITIES;
    st.counters["per_entity_ms"] = perEntity * 1000.0;
    const double perEntityCpu = std::accumulate(cpu.begin(), cpu.end(), 0.0) / static_cast<double>(cpu.size());
    if (singleCheckSeconds > 0.0) {
        st.counters["per_entity_vs_single"] = perEntity / singleCheckSeconds;
        st.counters["cpu_vs_single"] = perEntityCpu / singleCheckCpuSeconds;
    }
    if (oneWorkerSeconds > 0.0)
        st.counters["speedup"] = oneWorkerSeconds / wall;
}
// One worker first: the two-worker run divides its time by that one.
BENCHMARK(BM_BatchCheck)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
