// SPDX-License-Identifier: MIT
// The handler behind the barrier between Qt and the program.
#include "kit/barrier/qt_barrier.h"

#include "core/error_handling.h"

namespace bora::kit {
namespace {

BarrierHandler defaultHandler()
{
    return [](const std::source_location& where) { (void)bora::handleCurrentException(where); };
}

BarrierHandler& installed()
{
    static BarrierHandler handler = defaultHandler();
    return handler;
}

} // namespace

BarrierHandler setBarrierHandler(BarrierHandler handler)
{
    BarrierHandler previous = std::move(installed());
    installed() = handler ? std::move(handler) : defaultHandler();
    return previous;
}

void handleAtBarrier(const std::source_location& where) noexcept
{
    try {
        installed()(where);
    } catch (...) {
        // The handler has ended what it could; Qt must not see the rest.
    }
}

} // namespace bora::kit
