// SPDX-License-Identifier: MIT
// Showing and removing the busy box around a waiting operation.
#include "data/access/busy_box.h"

#include "data/access/lock_wait.h"
#include "data/user/user_interface.h"

namespace bora::data {

BusyBox::BusyBox() : m_remembered(user().waitBoxText())
{
}

BusyBox::~BusyBox()
{
    if (!m_shown)
        return;
    user().closeWaitBox();
    if (m_remembered)
        user().openWaitBox(*m_remembered);
}

void BusyBox::show(const std::string& text, std::optional<std::string> title)
{
    if (m_shown)
        return;
    m_shown = true;
    user().closeWaitBox();
    user().openBusyBox(text, title);
}

void pauseBetweenAttempts(std::chrono::milliseconds pause)
{
    user().processPending();
    waitSleep(pause);
}

} // namespace bora::data
