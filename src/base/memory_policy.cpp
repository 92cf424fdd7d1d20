#include "base/memory_policy.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace base {

void applyMemoryPolicy()
{
#if defined(__GLIBC__)
    // The largest threshold glibc accepts on 64-bit systems; larger blocks are still mapped.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
    mallopt(M_MXFAST, 0);
#endif
}

} // namespace base
