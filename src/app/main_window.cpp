// SPDX-License-Identifier: MIT
#include "app/main_window.h"

#include "app/action_registry.h"
#include "app/background_area.h"
#include "app/bitmaps.h"
#include "app/errors/error_handler.h"
#include "app/message_bar.h"
#include "app/run_variables.h"
#include "kit/barrier/qt_barrier.h"
#include "kit/text/text_codec.h"

#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>

namespace bora::app {
namespace {

constexpr QSize kButtonSize(65, 55);
constexpr QSize kButtonBitmapSize(32, 28);
constexpr int kGroupGap = 8;

// Lets greyed items be highlighted too, so that every item shows its message in the message bar,
// and marks a highlighted greyed item with a faint band.
class PullDownStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_MenuItem && (option->state & State_Selected) && !(option->state & State_Enabled)) {
            QColor band = option->palette.color(QPalette::Active, QPalette::Highlight);
            band.setAlpha(50);
            painter->fillRect(option->rect, band);
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QWidget* makeGap(QWidget* parent)
{
    auto* gap = new QWidget(parent);
    gap->setFixedSize(kGroupGap, kButtonSize.height());
    return gap;
}

} // namespace

MainWindow::MainWindow(ActionRegistry& actions, QWidget* parent) : QMainWindow(parent), m_actions(actions)
{
    setWindowTitle(kit::toQt(kMainTitle));
    setWindowIcon(bitmapIcon("ICONA"));
    buildMenu();
    m_messageBar = new MessageBar(this);
    setStatusBar(m_messageBar);
    buildButtonBar();
    m_background = new BackgroundArea(this);
    m_background->setPicture(loadBackground(QString::fromLatin1(kBackgroundFile)));
    setCentralWidget(m_background);
    connect(&m_actions, &ActionRegistry::changed, this, kit::guarded([this] { refreshEnabled(); }));
    refreshEnabled();
}

void MainWindow::buildMenu()
{
    QMenuBar* bar = menuBar();
    // The menu belongs to the window on every desktop, never to a global menu bar.
    bar->setNativeMenuBar(false);
    auto* style = new PullDownStyle;
    style->setParent(this);
    for (const MenuPulldown& pulldown : mainMenu()) {
        QMenu* menu = bar->addMenu(kit::toQt(pulldown.title));
        menu->setStyle(style);
        for (const MenuItem& item : pulldown.items) {
            if (item.text.empty()) {
                menu->addSeparator();
                continue;
            }
            // Parented to the window, so that its message reaches the message bar.
            auto* action = new QAction(kit::toQt(item.text), this);
            action->setStatusTip(kit::toQt(item.message));
            const MenuAction what = item.action;
            connect(action, &QAction::triggered, this, kit::guarded([this, what] { start(what); }));
            menu->addAction(action);
            m_items.emplace(action, item);
            m_itemByAction.emplace(what, action);
        }
        // The level may change while the program runs: it is asked each time the menu opens.
        connect(menu, &QMenu::aboutToShow, this, kit::guarded([this, menu] { refreshMenu(*menu); }));
    }
}

void MainWindow::buildButtonBar()
{
    m_buttonBar = new QToolBar(this);
    m_buttonBar->setObjectName(QStringLiteral("buttonBar"));
    m_buttonBar->setMovable(false);
    m_buttonBar->setFloatable(false);
    m_buttonBar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_buttonBar->toggleViewAction()->setVisible(false);
    for (const BarButton& entry : buttonBar()) {
        if (entry.gap && !m_buttons.empty())
            m_buttonBar->addWidget(makeGap(m_buttonBar));
        auto* button = new QToolButton(m_buttonBar);
        button->setObjectName(kit::toQt(entry.bitmap));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIcon(bitmapIcon(entry.bitmap));
        button->setIconSize(kButtonBitmapSize);
        button->setText(kit::toQt(entry.caption));
        button->setToolTip(kit::toQt(entry.tooltip));
        button->setFixedSize(kButtonSize);
        button->setAutoRaise(true);
        const MenuAction what = entry.action;
        connect(button, &QToolButton::clicked, this, kit::guarded([this, what] { start(what); }));
        m_buttonBar->addWidget(button);
        m_buttons.emplace(what, button);
    }
    addToolBar(Qt::TopToolBarArea, m_buttonBar);
}

void MainWindow::start(MenuAction what)
{
    // The outermost recovery point: an error the module did not recover from interrupts the
    // module and the program returns to the idle main window; no exception crosses Qt's loop.
    recover([this, what] { m_actions.run(what); });
}

QAction* MainWindow::menuItem(MenuAction what) const
{
    const auto it = m_itemByAction.find(what);
    return it == m_itemByAction.end() ? nullptr : it->second;
}

QToolButton* MainWindow::barButton(MenuAction what) const
{
    const auto it = m_buttons.find(what);
    return it == m_buttons.end() ? nullptr : it->second;
}

void MainWindow::refreshMenu(const QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        const auto it = m_items.find(action);
        if (it == m_items.end())
            continue;
        const MenuItem& item = it->second;
        action->setEnabled(m_actions.has(item.action) && (!item.levelOneOnly || ACS_LEVEL == 1));
    }
}

void MainWindow::refreshEnabled()
{
    for (QAction* pulldown : menuBar()->actions())
        if (const QMenu* menu = pulldown->menu())
            refreshMenu(*menu);
    // The buttons have no level condition: a button works as soon as its module is there.
    for (const auto& [what, button] : m_buttons)
        button->setEnabled(m_actions.has(what));
}

} // namespace bora::app
