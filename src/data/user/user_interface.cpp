// SPDX-License-Identifier: MIT
// The installed user interface of the data layer and the unattended one used without it.
#include "data/user/user_interface.h"

namespace bora::data {
namespace {

// Nobody to ask: the safe answer to every question is the one that changes nothing.
class Unattended final : public UserInterface {
public:
    void message(const std::string&) override {}
    bool question(const std::string&, Question) override { return false; }
    void openWaitBox(const std::string& text, const std::optional<std::string>&) override
    {
        if (!m_text)
            m_text = text;
    }
    void updateWaitBox(const std::string& text) override
    {
        if (m_text)
            m_text = text;
    }
    void closeWaitBox() override { m_text.reset(); }
    std::optional<std::string> waitBoxText() const override { return m_text; }
    void processPending() override {}
    void beep(int) override {}

private:
    std::optional<std::string> m_text;
};

Unattended& unattended()
{
    static Unattended ui;
    return ui;
}

UserInterface* g_installed = nullptr;

} // namespace

UserInterface& user()
{
    return g_installed ? *g_installed : unattended();
}

UserInterface* installUserInterface(UserInterface* ui)
{
    UserInterface* previous = g_installed;
    g_installed = ui;
    return previous;
}

} // namespace bora::data
