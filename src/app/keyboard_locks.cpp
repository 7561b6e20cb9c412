// SPDX-License-Identifier: MIT
#include "app/keyboard_locks.h"

#include <QGuiApplication>

#include <xkbcommon/xkbcommon-x11.h>

namespace bora::app {

// Qt's X11 platform speaks to the server through xcb; the XKB extension holds the toggles.
// The keymap names the LEDs, so the answer does not depend on which modifier Num Lock uses.
struct KeyboardLocks::Xkb {
    // Borrowed from Qt's X11 connection; the destructor never closes it.
    xcb_connection_t* connection = nullptr;
    int32_t device = -1;
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;

    // Frees only the keymap and the context, skipping any that are still null; the state is made
    // and freed by each read.
    ~Xkb()
    {
        if (keymap)
            xkb_keymap_unref(keymap);
        if (context)
            xkb_context_unref(context);
    }

    bool open(xcb_connection_t* conn)
    {
        connection = conn;
        // If the server's XKB extension cannot be set up, open fails before any context is made.
        if (!xkb_x11_setup_xkb_extension(conn, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                         XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr,
                                         nullptr))
            return false;
        device = xkb_x11_get_core_keyboard_device_id(conn);
        // A negative device id leaves both the context and the keymap null, so open returns false.
        context = device < 0 ? nullptr : xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        keymap = context ? xkb_x11_keymap_new_from_device(context, conn, device, XKB_KEYMAP_COMPILE_NO_FLAGS)
                         : nullptr;
        return keymap != nullptr;
    }
};

KeyboardLocks::KeyboardLocks()
{
    // Without a Qt GUI application or an X11 native interface, m_xkb stays null and every read
    // returns nothing.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    auto xkb = std::make_unique<Xkb>();
    // The Xkb is kept only when open succeeds; otherwise the unique_ptr frees the partial one.
    if (xkb->open(x11->connection()))
        m_xkb = std::move(xkb);
}

KeyboardLocks::~KeyboardLocks() = default;

std::optional<LockState> KeyboardLocks::read()
{
    if (!m_xkb)
        return std::nullopt;
    // A fresh state on each call reflects the toggles at that moment; it is freed before
    // returning.
    xkb_state* state = xkb_x11_state_new_from_device(m_xkb->keymap, m_xkb->connection, m_xkb->device);
    if (!state)
        return std::nullopt;
    LockState locks;
    // A negative result, returned when the keymap has no LED of that name, counts as off, like
    // zero.
    locks.num = xkb_state_led_name_is_active(state, XKB_LED_NAME_NUM) > 0;
    locks.caps = xkb_state_led_name_is_active(state, XKB_LED_NAME_CAPS) > 0;
    xkb_state_unref(state);
    return locks;
}

} // namespace bora::app
