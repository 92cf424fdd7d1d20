#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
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
/// time of each, in milliseconds, and `ratio`, the work's median over the floor's; the
/// same for the processor time of the process (`cpu_ratio`), which other programs on a
/// busy machine do not stretch (but which leaves out waiting for the disk and the time
/// of child processes). Use with ->UseManualTime(): the iteration time is the two
/// together.
template <class Floor, class Work>
void sideBySide(benchmark::State& st, Floor&& floor, Work&& work)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> floorTimes;
    std::vector<double> workTimes;
    std::vector<double> floorCpu;
    std::vector<double> workCpu;
    bool workFirst = false;
    const auto timed = [](auto&& f, std::vector<double>& wall, std::vector<double>& cpu) {
        const std::clock_t cpuStart = std::clock();
        const auto start = Clock::now();
        f();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        wall.push_back(ms);
        cpu.push_back(1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
        return ms;
    };
    for (auto _ : st) {
        double ms = 0;
        if (workFirst) {
            ms += timed(work, workTimes, workCpu);
            ms += timed(floor, floorTimes, floorCpu);
        } else {
            ms += timed(floor, floorTimes, floorCpu);
            ms += timed(work, workTimes, workCpu);
        }
        workFirst = !workFirst;
        st.SetIterationTime(ms / 1000.0);
    }
    const auto ratio = [](double numerator, double denominator) {
        return denominator > 0 ? numerator / denominator : 0.0;
    };
    st.counters["floor_ms"] = median(floorTimes);
    st.counters["work_ms"] = median(workTimes);
    st.counters["ratio"] = ratio(median(workTimes), median(floorTimes));
    st.counters["cpu_ratio"] = ratio(median(workCpu), median(floorCpu));
}

} // namespace bench
