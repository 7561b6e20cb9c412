// SPDX-License-Identifier: MIT
// The main window: pull-down menu, button bar, message bar and background picture.
#pragma once

#include "app/menu_table.h"

#include <QMainWindow>
#include <map>

class QMenu;
class QToolBar;
class QToolButton;

namespace bora::app {

class ActionRegistry;
class BackgroundArea;
class MessageBar;

// Window title of the program.
inline constexpr char kMainTitle[] = "BORA - Gestione Commerciale";

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window on actions; the background picture is read from "BORA.BMP" in the
    // current folder.
    explicit MainWindow(ActionRegistry& actions, QWidget* parent = nullptr);

    QToolBar* buttonBarWidget() const { return m_buttonBar; }
    MessageBar* messageBar() const { return m_messageBar; }
    BackgroundArea* backgroundArea() const { return m_background; }
    // The menu item of what (nullptr for MenuAction::None).
    QAction* menuItem(MenuAction what) const;
    // The bar button of what; nullptr when it has none.
    QToolButton* barButton(MenuAction what) const;

    // Enables each item and button from the registry and, for the items, the access level.
    void refreshEnabled();
    // Runs the action of what as the menu and the buttons do, through the error handler.
    void start(MenuAction what);

private:
    void buildMenu();
    void buildButtonBar();
    void refreshMenu(const QMenu& menu);

    ActionRegistry& m_actions;
    QToolBar* m_buttonBar = nullptr;
    MessageBar* m_messageBar = nullptr;
    BackgroundArea* m_background = nullptr;
    std::map<QAction*, MenuItem> m_items;
    std::map<MenuAction, QAction*> m_itemByAction;
    std::map<MenuAction, QToolButton*> m_buttons;
};

} // namespace bora::app
