// SPDX-License-Identifier: MIT
// The barrier between Qt and the program: every call from Qt into program code passes here, so
// that no exception of ours ever unwinds through Qt's frames.
#pragma once

#include <functional>
#include <source_location>
#include <type_traits>
#include <utility>

namespace bora::kit {

// Handles the exception in flight (called from a catch block) for the code at where. The
// application's error handler installs its own; without one the silent handling of
// bora::handleCurrentException applies. Returns the previous handler; empty restores the default.
using BarrierHandler = std::function<void(const std::source_location& where)>;
BarrierHandler setBarrierHandler(BarrierHandler handler);

// Hands the exception in flight to the installed handler; an exception raised by the handler
// itself (a test's recorded end of the program) is swallowed: nothing leaves the barrier.
void handleAtBarrier(const std::source_location& where) noexcept;

// Runs call for Qt: its result, or fallback when it threw (after the handler has dealt with it).
//   QVariant data(...) const override { return guardedCall(QVariant(), [&] { return cell(index); }); }
template <class R, class F>
R guardedCall(R fallback, F&& call, std::source_location where = std::source_location::current()) noexcept
{
    try {
        return std::forward<F>(call)();
    } catch (...) {
        handleAtBarrier(where);
        return fallback;
    }
}

// guardedCall for calls without a result: true when call completed.
template <class F>
bool guardedCall(F&& call, std::source_location where = std::source_location::current()) noexcept
{
    try {
        std::forward<F>(call)();
        return true;
    } catch (...) {
        handleAtBarrier(where);
        return false;
    }
}

// A callback wrapped in the barrier, for connecting to Qt signals; it takes the signal's
// arguments when it can, else none:
//   connect(button, &QPushButton::clicked, guarded([this] { save(); }));
template <class F>
auto guarded(F call, std::source_location where = std::source_location::current())
{
    return [call = std::move(call), where](auto&&... args) mutable noexcept {
        (void)guardedCall(
            [&] {
                if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                    call(std::forward<decltype(args)>(args)...);
                else
                    call();
            },
            where);
    };
}

} // namespace bora::kit
