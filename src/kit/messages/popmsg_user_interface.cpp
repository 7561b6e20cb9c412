// SPDX-License-Identifier: MIT
// The data layer's messages, questions and waits shown through POPMSG.
#include "kit/messages/popmsg_user_interface.h"

#include "kit/messages/popmsg.h"

#include <QApplication>

namespace bora::kit {

void PopMsgUserInterface::message(const std::string& text)
{
    POPMSG({.text = text, .mode = 1});
}

bool PopMsgUserInterface::question(const std::string& text, Question kind)
{
    return POPMSG({.text = text, .mode = kind == Question::YesNo ? 5 : 2});
}

void PopMsgUserInterface::openWaitBox(const std::string& text, const std::optional<std::string>& title)
{
    POPMSG({.text = text, .title = title});
}

void PopMsgUserInterface::openBusyBox(const std::string& text, const std::optional<std::string>& title)
{
    POPMSG({.text = text, .title = title, .busy = true});
}

void PopMsgUserInterface::updateWaitBox(const std::string& text)
{
    POPMSG({.text = text, .update = true});
}

void PopMsgUserInterface::closeWaitBox()
{
    if (waitBox())
        POPMSG();
}

std::optional<std::string> PopMsgUserInterface::waitBoxText() const
{
    if (!waitBox())
        return std::nullopt;
    return kit::waitBoxText();
}

void PopMsgUserInterface::processPending()
{
    QCoreApplication::processEvents();
}

void PopMsgUserInterface::beep(int)
{
    // The desktop's bell has no pitch: every tone of the program is the same short sound.
    QApplication::beep();
}

void installPopMsgUserInterface()
{
    static PopMsgUserInterface ui;
    data::installUserInterface(&ui);
}

} // namespace bora::kit
