// SPDX-License-Identifier: MIT
// How the data layer reaches the person at the workstation: messages, questions, the wait box,
// the pause between attempts and the beep. The GUI kit implements it; the application installs it.
#pragma once

#include <optional>
#include <string>

namespace bora::data {

class UserInterface {
public:
    enum class Question {
        OkCancel, // OK and Cancel: true for OK
        YesNo     // Yes and No, No the default: true for Yes
    };

    virtual ~UserInterface() = default;

    // An information box with text (Windows-1252, ';' breaks lines); returns when it is closed.
    virtual void message(const std::string& text) = 0;
    // A question; true for OK or Yes.
    virtual bool question(const std::string& text, Question kind) = 0;

    // Opens the wait box with text and title (default "Attendere"); nothing when one is open.
    virtual void openWaitBox(const std::string& text, const std::optional<std::string>& title = std::nullopt) = 0;
    // Opens the wait box as the busy box of a table operation waiting for other workstations
    // (a box like the wait box; an interface may tell the two apart).
    virtual void openBusyBox(const std::string& text, const std::optional<std::string>& title = std::nullopt)
    {
        openWaitBox(text, title);
    }
    // Replaces the text of the open wait box.
    virtual void updateWaitBox(const std::string& text) = 0;
    // Closes the wait box if one is open.
    virtual void closeWaitBox() = 0;
    // The text of the open wait box; nothing when none is open.
    [[nodiscard]] virtual std::optional<std::string> waitBoxText() const = 0;

    // Lets the interface handle what is pending (painting, timers) between two attempts of a
    // waiting operation. The person's input is never acted on while a wait box is open.
    virtual void processPending() = 0;
    // A short tone of frequency hertz.
    virtual void beep(int frequency) = 0;
};

// The installed interface; without one, an unattended interface: messages are dropped,
// questions are answered No/Cancel, the wait box is only remembered.
[[nodiscard]] UserInterface& user();
// Installs ui (nullptr: the unattended one) and returns the previous one (nullptr when it was
// the unattended one). REQUIRES: ui outlives its installation.
UserInterface* installUserInterface(UserInterface* ui);

} // namespace bora::data
