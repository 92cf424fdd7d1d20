#pragma once

namespace base {

/// Sets how the process's allocator keeps memory, once, at the start of main(): buffers
/// of any size the program uses (a workbook file, a transmission file of a few megabytes)
/// come from the heap and stay there when freed, instead of being mapped afresh and given
/// back to the system each time, which costs a page fault for every page touched again.
/// Up to 128 MB freed at the top of the heap is kept for reuse. Does nothing where the C
/// library has no such setting.
void keepFreedMemoryForReuse();

} // namespace base
