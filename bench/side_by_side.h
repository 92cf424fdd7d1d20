#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

inline double median(std::vector<double> times)
{
    if (times.empty())
        return 0.0;
    std::sort(times.begin(), times.end());
    const std::size_t mid = times.size() / 2;
    return times.size() % 2 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
}

/// Runs `floor` and `work` alternately (one of each per iteration, the order swapped every
/// other iteration so that neither always finds the caches warm) and reports the median
/// time of each, in milliseconds, and `ratio`, the work's median over the floor's. Use
/// with ->UseManualTime(): the iteration time is the two together.
template <class Floor, class Work>
void sideBySide(benchmark::State& st, Floor&& floor, Work&& work)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> floorTimes;
    std::vector<double> workTimes;
    bool workFirst = false;
    for (auto _ : st) {
        double floorMs = 0;
        double workMs = 0;
        const auto timed = [](auto&& f) {
            const auto start = Clock::now();
            f();
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        };
        if (workFirst) {
            workMs = timed(work);
            floorMs = timed(floor);
        } else {
            floorMs = timed(floor);
            workMs = timed(work);
        }
        workFirst = !workFirst;
        floorTimes.push_back(floorMs);
        workTimes.push_back(workMs);
        st.SetIterationTime((floorMs + workMs) / 1000.0);
    }
    const double floorMedian = median(floorTimes);
    const double workMedian = median(workTimes);
    st.counters["floor_ms"] = floorMedian;
    st.counters["work_ms"] = workMedian;
    st.counters["ratio"] = floorMedian > 0 ? workMedian / floorMedian : 0.0;
}

} // namespace bench
