// SPDX-License-Identifier: MIT
// What each menu item and button does: modules register their actions here, and an item or
// button whose action nobody has registered is shown greyed.
#pragma once

#include "app/menu_table.h"

#include <QObject>
#include <functional>
#include <map>

namespace bora::app {

class ActionRegistry : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    // Makes action the one started by the menu item and button of what; replaces an earlier one.
    // An empty function removes it.
    void set(MenuAction what, Action action);
    bool has(MenuAction what) const;
    // Starts the action of what; nothing happens when none is registered.
    void run(MenuAction what) const;

signals:
    void changed();

private:
    std::map<MenuAction, Action> m_actions;
};

// The registry of the program run, used by the main window that MAIN builds.
ActionRegistry& actionRegistry();

// Registers action in the registry of the program run.
void registerAction(MenuAction what, ActionRegistry::Action action);

} // namespace bora::app
