// The main() of the benchmark programs that need no set-up of their own.
#include "run_benchmarks.h"

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
