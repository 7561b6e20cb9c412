// SPDX-License-Identifier: MIT
// The data layer's user interface on the program's message and wait boxes (POPMSG).
#pragma once

#include "data/user/user_interface.h"

namespace bora::kit {

class PopMsgUserInterface final : public data::UserInterface {
public:
    void message(const std::string& text) override;
    bool question(const std::string& text, Question kind) override;
    void openWaitBox(const std::string& text, const std::optional<std::string>& title) override;
    void openBusyBox(const std::string& text, const std::optional<std::string>& title) override;
    void updateWaitBox(const std::string& text) override;
    void closeWaitBox() override;
    std::optional<std::string> waitBoxText() const override;
    void processPending() override;
    void beep(int frequency) override;
};

// Installs one PopMsgUserInterface for the whole run (start-up, and tests of the data layer
// that watch its boxes).
void installPopMsgUserInterface();

} // namespace bora::kit
