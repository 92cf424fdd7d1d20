#pragma once

#include <atomic>

namespace batch {

/// Ctrl+C during a batch: while an object lives, the first interrupt only sets the flag
/// (the workers finish the entity they are on and start no other); a second one ends the
/// process as an interrupt normally does. One object at a time.
class InterruptWatch
{
public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    /// Becomes true at the first interrupt.
    static const std::atomic<bool>& flag();
    /// What an interrupt does, for tests and for a stop asked by other means.
    static void request();
};

} // namespace batch
