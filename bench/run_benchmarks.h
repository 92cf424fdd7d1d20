#pragma once

#include <benchmark/benchmark.h>

#include "base/memory_policy.h"

namespace bench {

/// What every benchmark program's main() does once its own set-up is done: the allocator
/// kept as the program's own main() keeps it, the benchmarks named on the command line run.
inline int runBenchmarks(int argc, char** argv)
{
    base::applyMemoryPolicy();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
