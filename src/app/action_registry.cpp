// SPDX-License-Identifier: MIT
#include "app/action_registry.h"

namespace bora::app {

void ActionRegistry::set(MenuAction what, Action action)
{
    if (action)
        m_actions[what] = std::move(action);
    else
        m_actions.erase(what);
    emit changed();
}

bool ActionRegistry::has(MenuAction what) const
{
    return m_actions.contains(what);
}

void ActionRegistry::run(MenuAction what) const
{
    const auto it = m_actions.find(what);
    if (it == m_actions.end())
        return;
    // A copy, so that an action which re-registers itself does not destroy the running function.
    const Action action = it->second;
    action();
}

ActionRegistry& actionRegistry()
{
    static ActionRegistry registry;
    return registry;
}

void registerAction(MenuAction what, ActionRegistry::Action action)
{
    actionRegistry().set(what, std::move(action));
}

} // namespace bora::app
