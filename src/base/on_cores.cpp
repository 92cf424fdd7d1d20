#include "base/on_cores.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace base {

void forEachOnCores(qsizetype count, const std::function<void(qsizetype)>& task)
{
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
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
