#include "batch/interrupt.h"

#include <csignal>

namespace batch {

namespace {

std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the interrupt flag is set inside a signal handler");

extern "C" void onInterrupt(int signalNumber)
{
    requested.store(true);
    // The next Ctrl+C is not waited for.
    std::signal(signalNumber, SIG_DFL);
}

} // namespace

InterruptWatch::InterruptWatch()
{
    requested.store(false);
    std::signal(SIGINT, onInterrupt);
}

InterruptWatch::~InterruptWatch()
{
    std::signal(SIGINT, SIG_DFL);
}

const std::atomic<bool>& InterruptWatch::flag()
{
    return requested;
}

void InterruptWatch::request()
{
    requested.store(true);
}

} // namespace batch
