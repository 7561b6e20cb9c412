// SPDX-License-Identifier: MIT
// The state of the keyboard's Num Lock and Caps Lock toggles, read from the display server.
#pragma once

#include <memory>
#include <optional>

namespace bora::app {

struct LockState {
    bool num = false;
    bool caps = false;
};

class KeyboardLocks {
public:
    KeyboardLocks();
    ~KeyboardLocks();
    KeyboardLocks(const KeyboardLocks&) = delete;
    KeyboardLocks& operator=(const KeyboardLocks&) = delete;

    // The toggles' state now, or nothing when the platform cannot tell (no X11 display:
    // offscreen, Wayland without XWayland).
    std::optional<LockState> read();

private:
    struct Xkb;
    std::unique_ptr<Xkb> m_xkb;
};

} // namespace bora::app
