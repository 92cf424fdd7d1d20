/*
 * Runs one job per entity on a set of threads while the calling thread reports progress. Workers
 * claim indexes from a shared counter and hand them back through a queue; one mutex guards the
 * counter, the queue and the two activity counts. The calling thread sleeps on the condition
 * variable, drains the queue and calls the progress function with the lock released, so a slow
 * display does not hold up the workers. The loop ends once the last worker has left.
 */
#include "batch/worker_pool.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include <QDir>

#include "base/error.h"
#include "base/on_cores.h"
#include "store/entity_settings.h"
#include "store/ini_file.h"

namespace batch {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Turns whatever the job did into a recorded outcome: the two handlers keep a failure from leaving
// the worker thread, where an escaping exception would end the process.
void runOne(const EntityJob& job, EntityResult& result)
{
    const Clock::time_point start = Clock::now();
    try {
        job(result.folder, result);
    } catch (const base::Error& e) {
        result.outcome = Outcome::Failed;
        result.reason = e.userText();
    } catch (const std::exception& e) {
        result.outcome = Outcome::Failed;
        result.reason = QStringLiteral("Errore imprevisto: ") + QString::fromLocal8Bit(e.what());
    }
    // A job that returns without setting an outcome counts as failed, so NotRun in the results
    // means only that the entity was never started.
    if (result.outcome == Outcome::NotRun) {
        result.outcome = Outcome::Failed;
        result.reason = QStringLiteral("Il lavoro non ha dato un esito.");
    }
    result.seconds = secondsSince(start);
}

} // namespace

WorkerPool::WorkerPool(int workers, EntityJob job)
    : m_workers(std::max(1, workers))
    , m_job(std::move(job))
{
}

int WorkerPool::defaultWorkers()
{
    // hardware_concurrency may return 0 when the number is not known.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

std::vector<EntityResult> WorkerPool::run(std::vector<EntityResult> entities, const std::atomic<bool>& stop,
                                          const std::function<void(const Progress&)>& progress, int tickMs)
{
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::size_t> finished; // indexes not yet shown
    std::size_t next = 0;
    int running = 0;
    int activeWorkers = 0;

    // No more threads than entities: 8 workers for 3 entities give 3. An empty list still gets one
    // worker, which finds nothing to take and leaves at once.
    const int count = std::min<int>(m_workers, static_cast<int>(std::max<std::size_t>(entities.size(), 1)));
    const auto work = [&] {
        // Several workers keep the cores busy between them: an entity's own work (its
        // workbooks read side by side, its archive compressed side by side) stays on its
        // worker's thread.
        std::optional<base::CoresShared> sharing;
        if (count > 1)
            sharing.emplace();
        for (;;) {
            std::size_t index = 0;
            {
                std::lock_guard lock(mutex);
                if (next >= entities.size() || stop.load()) {
                    --activeWorkers;
                    changed.notify_all();
                    return;
                }
                index = next++;
                ++running;
            }
            // Each entity is only ever touched by the worker that took it until it is
            // handed back under the lock.
            runOne(m_job, entities[index]);
            std::lock_guard lock(mutex);
            --running;
            finished.push_back(index);
            changed.notify_all();
        }
    };

    const Clock::time_point start = Clock::now();
    // Set before any thread starts, because each worker lowers it on leaving and the loop below
    // takes 0 as the end.
    activeWorkers = count;
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        threads.emplace_back(work);

    Progress state;
    state.total = static_cast<int>(entities.size());
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait_for(lock, std::chrono::milliseconds(tickMs),
                         [&] { return !finished.empty() || activeWorkers == 0; });
        std::deque<std::size_t> shown;
        shown.swap(finished);
        // Read under the same lock as the swap. A worker queues its last entity before it lowers
        // activeWorkers, so when this is true the swapped queue holds all that was still to be
        // shown.
        const bool over = activeWorkers == 0;
        state.running = running;
        lock.unlock();
        state.elapsedSeconds = secondsSince(start);
        for (std::size_t index : shown) {
            ++state.done;
            if (entities[index].outcome == Outcome::Failed)
                ++state.failed;
            state.finished = &entities[index];
            if (progress)
                progress(state);
        }
        state.finished = nullptr;
        if (over)
            break;
        // Nothing finished within tickMs: report a tick, with no finished entity, so that the
        // elapsed time moves on.
        if (shown.empty() && progress)
            progress(state);
        lock.lock();
    }
    for (std::thread& t : threads)
        t.join();
    return entities;
}

void readEntityNames(EntityResult& result)
{
    try {
        const store::IniFile ini(QDir(result.folder).filePath(store::entitySettingsFileName()));
        const QString section = QStringLiteral("ENTEINI");
        result.entityName = ini.value(section, QStringLiteral("ENTE")).value_or(QString());
        result.entityCode = ini.value(section, QStringLiteral("BELFIORE")).value_or(QString());
    } catch (const base::Error&) {
        // The entity's own run reports the file it cannot read.
    }
}

} // namespace batch
