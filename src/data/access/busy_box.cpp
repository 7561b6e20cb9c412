// SPDX-License-Identifier: MIT
// Showing and removing the busy box around a waiting operation.
#include "data/access/busy_box.h"

#include "kit/messages/popmsg.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <thread>

namespace bora::data {

BusyBox::BusyBox()
{
    if (kit::waitBox())
        m_remembered = kit::waitBoxText();
}

BusyBox::~BusyBox()
{
    if (!m_shown)
        return;
    kit::POPMSG();
    if (m_remembered)
        kit::POPMSG({.text = *m_remembered});
}

void BusyBox::show(const std::string& text, std::optional<std::string> title)
{
    if (m_shown)
        return;
    m_shown = true;
    if (kit::waitBox())
        kit::POPMSG();
    kit::POPMSG({.text = text, .title = std::move(title)});
}

void pauseBetweenAttempts(bool userInput)
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(userInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

} // namespace bora::data
