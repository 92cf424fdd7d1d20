#pragma once

namespace base {

/// Sets how the process's allocator keeps memory, once, at the start of main(), before
/// any thread starts. Does nothing where the C library has no such settings.
///
/// - Buffers of any size the program uses (a workbook file, a transmission file of a few
///   megabytes) come from the heap and stay there when freed, instead of being mapped
///   afresh and given back to the system each time, which costs a page fault for every
///   page touched again. Up to 128 MB freed at the top of the heap is kept for reuse.
/// - A small piece of memory freed is joined to its free neighbours at once, while it is
///   still in the processor's cache, instead of waiting in a list of its size (glibc's
///   "fast bins") for a later sweep over every such piece freed since. A large workbook
///   lets go of hundreds of thousands of small pieces together, and that sweep reached
///   memory long gone from the cache: letting a workbook of 100,000 formulas go took
///   twice as long. The per-thread cache in front of small allocations stays.
void applyMemoryPolicy();

} // namespace base
