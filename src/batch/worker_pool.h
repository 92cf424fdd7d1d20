#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include <QStringList>

#include "batch/entity_result.h"

namespace batch {

/// The work a job does on one entity: fills the outcome, findings, files and reason of
/// `result` (folder, name and code are already set). Runs on a worker thread, once per
/// entity, each call with its own state; it may throw base::Error or any std::exception,
/// which marks the entity failed with the error's text.
using EntityJob = std::function<void(const QString& folder, EntityResult& result)>;

/// Where a run stands, for the progress display.
struct Progress
{
    int total = 0;
    int done = 0;
    int failed = 0;
    int running = 0;
    double elapsedSeconds = 0.0;
    /// The entity that has just finished, or nullptr for a tick of the clock.
    const EntityResult* finished = nullptr;
};

/// Runs a job over many entities with `workers` threads, each taking the next entity as
/// soon as it is free. One entity's failure never stops the others. Once `stop` becomes
/// true no entity is started any more; those running are finished, the rest stay
/// Outcome::NotRun. `progress` is called on the calling thread, after each entity and
/// about every `tickMs` milliseconds in between.
class WorkerPool
{
public:
    WorkerPool(int workers, EntityJob job);

    std::vector<EntityResult> run(std::vector<EntityResult> entities, const std::atomic<bool>& stop,
                                  const std::function<void(const Progress&)>& progress = {}, int tickMs = 200);

    /// The number of workers when none is asked for: the cores of the computer.
    static int defaultWorkers();

private:
    int m_workers;
    EntityJob m_job;
};

/// Reads ENTE and BELFIORE of a folder's Ente.ini without changing anything.
void readEntityNames(EntityResult& result);

} // namespace batch
