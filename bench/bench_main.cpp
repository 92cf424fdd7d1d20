// The main() of the benchmark programs: the allocator is set up as the program's own
// main() sets it, so that what is measured is what a user runs.
#include <benchmark/benchmark.h>

#include "base/memory_policy.h"

int main(int argc, char** argv)
{
    base::keepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
