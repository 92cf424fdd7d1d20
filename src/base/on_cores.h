#pragma once

#include <QtGlobal>
#include <functional>

namespace base {

/// Runs `task(i)` for every i from 0 to count - 1, on as many threads as the processor has
/// (the calling thread among them, never more threads than tasks), and returns once every
/// task has run. Where no further thread can be started, the threads there are share the
/// tasks. A task must not throw.
/// On a thread that already shares the cores with others (marked by CoresShared, as the
/// batch pool's workers are when there are several, or a task of forEachOnCores itself),
/// every task runs on that thread.
void forEachOnCores(qsizetype count, const std::function<void(qsizetype)>& task);

/// Marks the calling thread, while it lives, as one of several threads that between them
/// keep every core busy: forEachOnCores then starts no further threads from it.
class CoresShared
{
public:
    CoresShared();
    ~CoresShared();
    CoresShared(const CoresShared&) = delete;
    CoresShared& operator=(const CoresShared&) = delete;
};

} // namespace base
