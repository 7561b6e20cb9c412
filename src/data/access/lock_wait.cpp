// SPDX-License-Identifier: MIT
// The replaceable clock and sleep of the waiting operations, and their back-off.
#include "data/access/lock_wait.h"

#include <array>
#include <thread>

namespace bora::data {
namespace {

WaitTiming& installed()
{
    // A function-local static gives one timing for the process, made on first use.
    static WaitTiming timing;
    return timing;
}

constexpr std::array<int, 7> kPausesMs = {1, 2, 5, 10, 20, 50, 100};

} // namespace

WaitTiming setWaitTiming(WaitTiming timing)
{
    // The current timing is moved out and returned, so a test restores it by passing the returned
    // value back.
    WaitTiming previous = std::move(installed());
    installed() = std::move(timing);
    return previous;
}

WaitClock::time_point waitNow()
{
    const WaitTiming& timing = installed();
    // An empty now falls back to the steady clock, as an empty sleep falls back to sleep_for.
    return timing.now ? timing.now() : WaitClock::now();
}

void waitSleep(std::chrono::milliseconds pause)
{
    const WaitTiming& timing = installed();
    if (timing.sleep)
        timing.sleep(pause);
    else
        std::this_thread::sleep_for(pause);
}

std::chrono::milliseconds Backoff::next()
{
    // Successive calls give 1, 2, 5, 10, 20, 50 and then 100 ms; m_step stops at the last index,
    // so every call after the seventh gives 100.
    const int ms = kPausesMs[m_step];
    if (m_step + 1 < kPausesMs.size())
        ++m_step;
    return std::chrono::milliseconds(ms);
}

} // namespace bora::data
