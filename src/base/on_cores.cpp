#include "base/on_cores.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace base {

namespace {

/// How many CoresShared (or forEachOnCores calls) the thread is inside.
thread_local int t_sharing = 0;

} // namespace

CoresShared::CoresShared()
{
    ++t_sharing;
}

CoresShared::~CoresShared()
{
    --t_sharing;
}

void forEachOnCores(qsizetype count, const std::function<void(qsizetype)>& task)
{
    if (t_sharing > 0) {
        for (qsizetype i = 0; i < count; ++i)
            task(i);
        return;
    }
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        // A task that asks for the cores again runs its own tasks on this thread.
        const CoresShared sharing;
        for (qsizetype i = next++; i < count; i = next++)
            task(i);
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const qsizetype helpers = std::min<qsizetype>(static_cast<qsizetype>(cores) - 1, count - 1);
    std::vector<std::thread> threads;
    for (qsizetype t = 0; t < helpers; ++t) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& t : threads)
        t.join();
}

} // namespace base
