// SPDX-License-Identifier: MIT
// While the program works behind a wait box, the person's input is dropped, not kept for later.
#pragma once

#include <QObject>

namespace bora::kit {

// While alive, every keyboard, mouse, wheel, touch and tablet event and every close request
// from the window system is swallowed before it reaches any window of the program, the input
// that waited in the queue included. Blocks nest; input flows again when the last one ends.
// REQUIRES: a QApplication exists.
class UserInputBlock {
public:
    UserInputBlock();
    ~UserInputBlock();
    UserInputBlock(const UserInputBlock&) = delete;
    UserInputBlock& operator=(const UserInputBlock&) = delete;

    // Whether a block is in force.
    [[nodiscard]] static bool active();
};

} // namespace bora::kit
