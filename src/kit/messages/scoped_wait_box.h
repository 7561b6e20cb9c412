// SPDX-License-Identifier: MIT
// The wait box of one piece of work, closed on every way out (an error unwinding included).
#pragma once

#include "kit/messages/popmsg.h"

#include <string>

namespace bora::kit {

class ScopedWaitBox {
public:
    // Opens the wait box with text (Windows-1252).
    explicit ScopedWaitBox(std::string text) { POPMSG({.text = std::move(text)}); }
    // Closes it unless a message box closed it meanwhile.
    ~ScopedWaitBox()
    {
        if (waitBox())
            POPMSG();
    }
    ScopedWaitBox(const ScopedWaitBox&) = delete;
    ScopedWaitBox& operator=(const ScopedWaitBox&) = delete;
};

} // namespace bora::kit
