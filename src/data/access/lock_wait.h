// SPDX-License-Identifier: MIT
// The clock and the pause of every wait for a lock or an opening, and the pacing of the attempts.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace bora::data {

using WaitClock = std::chrono::steady_clock;

// How long a waiting operation tries silently before it shows its box.
inline constexpr std::chrono::seconds kSilentWait{3};

// Where the waiting operations read the time and pause: the steady clock and a sleep of the
// thread, unless a test installs its own (an empty member keeps the real one). Returns what was
// installed before.
struct WaitTiming {
    std::function<WaitClock::time_point()> now;
    std::function<void(std::chrono::milliseconds)> sleep;
};
WaitTiming setWaitTiming(WaitTiming timing);

[[nodiscard]] WaitClock::time_point waitNow();
void waitSleep(std::chrono::milliseconds pause);

// The pauses between two attempts of one wait: 1, 2, 5, 10, 20, 50 ms, then 100 ms each time. A
// lock freed at once is seen at once; a long wait costs about ten attempts a second, not a core.
class Backoff {
public:
    [[nodiscard]] std::chrono::milliseconds next();

private:
    std::size_t m_step = 0;
};

} // namespace bora::data
