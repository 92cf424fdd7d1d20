#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "base/on_cores.h"

namespace {

/// The threads the tasks of one forEachOnCores call ran on, and whether every task ran once.
struct Ran
{
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::vector<int> times;

    explicit Ran(int count)
        : times(static_cast<size_t>(count), 0)
    {
    }

    void task(qsizetype i)
    {
        const std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
        ++times[static_cast<size_t>(i)];
    }
};

} // namespace

// Every task runs once, wherever it runs. A thread marked as sharing the cores with others
// runs the tasks itself, and so does a task that asks for the cores again.
TEST(OnCores, EveryTaskRunsOnceAndSharedCoresStartNoFurtherThreads)
{
    Ran free(64);
    base::forEachOnCores(64, [&](qsizetype i) { free.task(i); });
    EXPECT_EQ(free.times, std::vector<int>(64, 1));
    EXPECT_LE(free.threads.size(), std::max(1u, std::thread::hardware_concurrency()));

    Ran shared(64);
    {
        const base::CoresShared sharing;
        base::forEachOnCores(64, [&](qsizetype i) { shared.task(i); });
    }
    EXPECT_EQ(shared.times, std::vector<int>(64, 1));
    EXPECT_EQ(shared.threads, std::set<std::thread::id>{std::this_thread::get_id()});

    std::mutex mutex;
    bool nestedStayed = true;
    base::forEachOnCores(8, [&](qsizetype) {
        Ran nested(16);
        base::forEachOnCores(16, [&](qsizetype j) { nested.task(j); });
        const std::lock_guard lock(mutex);
        nestedStayed = nestedStayed && nested.times == std::vector<int>(16, 1) &&
                       nested.threads == std::set<std::thread::id>{std::this_thread::get_id()};
    });
    EXPECT_TRUE(nestedStayed);

    // Outside the marked scope, the cores are the call's again.
    Ran after(64);
    base::forEachOnCores(64, [&](qsizetype i) { after.task(i); });
    EXPECT_EQ(after.times, std::vector<int>(64, 1));
}
