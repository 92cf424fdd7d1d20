#pragma once

#include <QtGlobal>
#include <functional>

namespace base {

/// Runs `task(i)` for every i from 0 to count - 1, on as many threads as the processor has
/// (the calling thread among them, never more threads than tasks), and returns once every
/// task has run. Where no further thread can be started, the threads there are share the
/// tasks. A task must not throw.
void forEachOnCores(qsizetype count, const std::function<void(qsizetype)>& task);

} // namespace base
