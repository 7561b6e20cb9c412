// SPDX-License-Identifier: MIT
#include "app/main_window.h"

#include "app/action_registry.h"
#include "app/errors/error_handler.h"
#include "app/message_bar.h"
#include "app/run_variables.h"
#include "kit/dialogs/modal.h"

#include <QApplication>
#include <QDate>
#include <QMouseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace bora::app;

namespace {

// Every menu action, registered with a function that counts its runs.
struct AllActions {
    // The registry gives each action a function that counts its calls in runs.
    ActionRegistry registry;
    std::map<MenuAction, int> runs;
    AllActions()
    {
        // This walks the integer values from Suppliers to About, so every enum value in that range
        // gets a function; runs gains an entry only on the first call.
        for (int a = static_cast<int>(MenuAction::Suppliers); a <= static_cast<int>(MenuAction::About); ++a) {
            const auto what = static_cast<MenuAction>(a);
            registry.set(what, [this, what] { ++runs[what]; });
        }
    }
};

// The title must match exactly, including any mnemonic ampersand; returns nullptr when no title
// matches.
QMenu* pulldown(const MainWindow& window, const QString& title)
{
    for (QAction* action : window.menuBar()->actions())
        if (action->text() == title)
            return action->menu();
    return nullptr;
}

// Opens the pull-down the way a click on its title does, so that its enabling runs.
void openAndClose(QMenu& menu)
{
    // popup emits aboutToShow, which is where enabling is recomputed; hiding at once means no menu
    // stays open for the next step.
    menu.popup(QPoint(0, 0));
    menu.hide();
}

// Moves the mouse over item of the open menu.
void hover(QMenu& menu, QAction& item)
{
    // Both the local and the global position of the item's centre are given, so the menu treats
    // the move as a real hover over that item.
    const QPoint local = menu.actionGeometry(&item).center();
    QMouseEvent move(QEvent::MouseMove, local, menu.mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&menu, &move);
}

// Resets the run variables, ACS_LEVEL among them, when the test ends, even after an ASSERT returns
// early.
class LevelGuard {
public:
    ~LevelGuard() { resetRunVariables(); }
};

} // namespace

TEST(MainWindow, MenuHasEveryItemMessageAndSeparatorInOrder)
{
    // Titles sit at column zero, and items are indented two spaces as text|status tip, with
    // separators as "  -"; the whole list is compared, so order counts.
    const QStringList expected = {
        "Modifica",
        "  Fornitori...|Gestione fornitori", "  Clienti...|Gestione clienti", "  Agenti...|Gestione agenti", "  -",
        "  Magazzino...|Gestione magazzino", "  Servizi...|Gestione servizi", "  -",
        "  Ordini fornitori...|Gestione ordini fornitori", "  DDT fornitori...|Gestione DDT fornitori",
        "  Fatture fornitori...|Gestione fatture fornitori", "  -",
        "  Ordini clienti...|Gestione ordini clienti", "  DDT clienti...|Gestione DDT clienti",
        "  Fatture clienti...|Gestione fatture clienti", "  Note di credito...|Gestione note di credito", "  -",
        "  Primanota varie...|Gestione primanota varie", "  -",
        "  Vettori...|Gestione vettori", "  -",
        "  Parametri...|Imposta parametri",
        "Visualizza",
        "  Stampa primanota...|Stampa primanota",
        "Servizio",
        "  Manutenzione archivi|Compatta gli archivi e ricostruisce gli indici", "  -",
        "  Imposta stampante...|Seleziona la stampante", "  -",
        "  Salvataggio dati...|Salva tutti gli archivi", "  Ripristino dati...|Ricarica tutti gli archivi",
        "?",
        "  Informazioni|Visualizza informazioni sul programma",
    };
    ActionRegistry registry;
    MainWindow window(registry);
    QStringList actual;
    // Builds the same format from the menu bar in its own order.
    for (QAction* title : window.menuBar()->actions()) {
        actual << title->text();
        for (QAction* item : title->menu()->actions())
            actual << (item->isSeparator() ? QStringLiteral("  -")
                                           : QStringLiteral("  %1|%2").arg(item->text(), item->statusTip()));
    }
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("BORA - Gestione Commerciale"));
    EXPECT_FALSE(window.windowIcon().isNull());
}

TEST(MainWindow, ButtonBarHasCaptionedBitmapButtonsInGroups)
{
    // Each button is object name|caption|tool tip, and "gap" stands for any action without a tool
    // button.
    const QStringList expected = {
        "FORNITORI|Fornitori|Gestione fornitori", "CLIENTI|Clienti|Gestione clienti",
        "AGENTI|Agenti|Gestione agenti", "gap",
        "MAGAZZINO|Magazzino|Gestione magazzino", "SERVIZI|Servizi|Gestione servizi", "gap",
        "ORDIFOR|Ordini F|Gestione ordini fornitori", "DDTFOR|DDT F|Gestione DDT fornitori",
        "FATTFOR|Fatture F|Gestione fatture fornitori", "gap",
        "ORDICLI|Ordini C|Gestione ordini clienti", "DDTCLI|DDT C|Gestione DDT clienti",
        "FATTCLI|Fatture C|Gestione fatture clienti", "NOTECLI|Note cred.|Gestione note di credito", "gap",
        "PRIMANOTA|Primanota|Gestione primanota varie", "gap",
        "STAMPAPRI|Primanota|Stampa primanota",
    };
    ActionRegistry registry;
    MainWindow window(registry);
    QToolBar* bar = window.buttonBarWidget();
    EXPECT_EQ(window.toolBarArea(bar), Qt::TopToolBarArea);
    QStringList actual;
    for (QAction* action : bar->actions()) {
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        // Separator actions have no QToolButton, so the cast yields null and they are recorded as
        // gap.
        if (!button) {
            actual << QStringLiteral("gap");
            continue;
        }
        actual << QStringLiteral("%1|%2|%3").arg(button->objectName(), button->text(), button->toolTip());
        SCOPED_TRACE(button->objectName().toStdString());
        // Every button must be 65 by 55, with its caption under an icon that renders.
        EXPECT_EQ(button->size(), QSize(65, 55));
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_FALSE(button->icon().pixmap(button->iconSize()).isNull());
    }
    EXPECT_EQ(actual, expected);
}

TEST(MainWindow, ItemsAndButtonsWithoutActionsAreGreyed)
{
    ActionRegistry registry;
    // Only About has a function, so after each pulldown opens only Informazioni may be enabled.
    registry.set(MenuAction::About, [] {});
    MainWindow window(registry);
    for (QAction* title : window.menuBar()->actions()) {
        openAndClose(*title->menu());
        for (QAction* item : title->menu()->actions()) {
            if (item->isSeparator())
                continue;
            SCOPED_TRACE(item->text().toStdString());
            EXPECT_EQ(item->isEnabled(), item->text() == QStringLiteral("Informazioni"));
        }
    }
    // No button in the bar runs About, so each one must be disabled.
    for (const BarButton& entry : buttonBar())
        EXPECT_FALSE(window.barButton(entry.action)->isEnabled()) << entry.bitmap;

    // A module that registers later enables its item and its button at once.
    registry.set(MenuAction::Customers, [] {});
    // Reopening Modifica recomputes its items; after that, both the Customers item and its button
    // must be enabled.
    openAndClose(*pulldown(window, "Modifica"));
    EXPECT_TRUE(window.menuItem(MenuAction::Customers)->isEnabled());
    EXPECT_TRUE(window.barButton(MenuAction::Customers)->isEnabled());
}

TEST(MainWindow, LevelIsAskedEachTimeTheMenuOpens)
{
    LevelGuard guard;
    AllActions all;
    MainWindow window(all.registry);
    // These items need level 1, and isLevelOne tests membership in this list.
    const MenuAction levelOne[] = {MenuAction::Parameters, MenuAction::JournalPrint, MenuAction::Restore};
    const auto isLevelOne = [&](MenuAction what) { return std::ranges::find(levelOne, what) != std::end(levelOne); };
    const auto openAll = [&] {
        for (QAction* title : window.menuBar()->actions())
            openAndClose(*title->menu());
    };

    // Level 2, then 3, then 1. Level-one items are enabled only at level 1, and every other item
    // is enabled at each level. Ending on 1 checks that an earlier greying is undone.
    for (const int level : {2, 3, 1}) {
        SCOPED_TRACE(level);
        ACS_LEVEL = level;
        openAll();
        for (int a = static_cast<int>(MenuAction::Suppliers); a <= static_cast<int>(MenuAction::About); ++a) {
            const auto what = static_cast<MenuAction>(a);
            // Example: at level 2, Parameters gives false || !true, so it is expected greyed;
            // Customers gives false || !false, so it is enabled.
            EXPECT_EQ(window.menuItem(what)->isEnabled(), level == 1 || !isLevelOne(what)) << a;
        }
        // The journal-print button has no level condition, unlike its menu item.
        EXPECT_TRUE(window.barButton(MenuAction::JournalPrint)->isEnabled());
    }
    // At level 2 the journal-print button still runs its function, once, and triggering an
    // ordinary item runs its own function.
    ACS_LEVEL = 2;
    window.barButton(MenuAction::JournalPrint)->click();
    EXPECT_EQ(all.runs[MenuAction::JournalPrint], 1);
    window.menuItem(MenuAction::Customers)->trigger();
    EXPECT_EQ(all.runs[MenuAction::Customers], 1);
}

TEST(MainWindow, MessageBarShowsTheHighlightedItemsMessage)
{
    ActionRegistry registry;
    registry.set(MenuAction::PrinterSetup, [] {});
    MainWindow window(registry);
    // The window is shown so that its pulldown can open and become visible.
    window.show();
    QMenu* service = pulldown(window, "Servizio");
    // Making the title active opens Servizio the way a click on it would.
    window.menuBar()->setActiveAction(service->menuAction());
    ASSERT_TRUE(service->isVisible());
    // A greyed item shows its message as well as a usable one.
    const std::pair<MenuAction, QString> cases[] = {
        {MenuAction::PrinterSetup, "Seleziona la stampante"},
        {MenuAction::ArchiveMaintenance, "Compatta gli archivi e ricostruisce gli indici"},
    };
    for (const auto& [what, message] : cases) {
        // ArchiveMaintenance has no function and is greyed, yet hovering still makes it active and
        // shows its message.
        hover(*service, *window.menuItem(what));
        EXPECT_EQ(service->activeAction(), window.menuItem(what));
        EXPECT_EQ(window.messageBar()->currentMessage(), message);
    }
    // Closing the pulldown clears the message bar.
    service->hide();
    EXPECT_EQ(window.messageBar()->currentMessage(), QString());
}

TEST(MainWindow, MessageBarEndsWithLockDateAndTimeIndicators)
{
    // The date is read before and after construction, so a day change during construction still
    // matches one of the two.
    const QDate before = QDate::currentDate();
    ActionRegistry registry;
    MainWindow window(registry);
    const QDate after = QDate::currentDate();
    const auto* date = window.messageBar()->findChild<QLabel*>(MessageBar::kDateName);
    const auto* time = window.messageBar()->findChild<QLabel*>(MessageBar::kTimeName);
    const auto* num = window.messageBar()->findChild<QLabel*>(MessageBar::kNumName);
    const auto* caps = window.messageBar()->findChild<QLabel*>(MessageBar::kCapsName);
    ASSERT_TRUE(date && time && num && caps);
    EXPECT_TRUE(date->text() == before.toString("dd/MM/yyyy") || date->text() == after.toString("dd/MM/yyyy"))
        << date->text().toStdString();
    // The time must be exactly two digits each for hours, minutes and seconds.
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(time->text()).hasMatch());
    EXPECT_EQ(num->text(), "Num");
    EXPECT_EQ(caps->text(), "Caps");
    // The offscreen platform cannot tell the toggles: they stay unlit.
    EXPECT_FALSE(num->isEnabled());
    EXPECT_FALSE(caps->isEnabled());
}

namespace {

// Answers every box with its cancelling button and remembers what the boxes said.
class Dismisser : public bora::kit::ModalUser {
public:
    // Records the text of each box and closes it through reject, the cancelling path.
    void act(QDialog& dialog, const bora::kit::ModalEvent& event) override
    {
        texts << event.text;
        dialog.reject();
    }
    QString chooseFile(const bora::kit::ModalEvent&) override { return {}; }
    void leftOpen(const bora::kit::ModalEvent& event) override { ADD_FAILURE() << event.name.toStdString(); }
    QStringList texts;
};

} // namespace

TEST(MainWindow, AnErrorEscapingAModuleGoesToTheErrorHandler)
{
    ActionRegistry registry;
    registry.set(MenuAction::Customers, [] { throw std::runtime_error("module fault"); });
    // The handler is installed before the window is built, and the click's exception must reach
    // it.
    installErrorHandler();
    MainWindow window(registry);
    Dismisser person;
    bora::kit::ModalUser* previousUser = bora::kit::setModalUser(&person);
    int ends = 0;
    // The counter replaces the program end, so the handler's ending neither leaves the test nor
    // goes unnoticed; the previous end is restored afterwards.
    bora::ProgramEnd previousEnd = bora::setProgramEnd([&] { ++ends; });

    // The exception must not escape the click; exactly one box, holding its message, and one
    // program end must follow.
    EXPECT_NO_THROW(window.barButton(MenuAction::Customers)->click());

    bora::setProgramEnd(previousEnd);
    bora::kit::setModalUser(previousUser);
    ASSERT_EQ(person.texts.size(), 1);
    EXPECT_TRUE(person.texts.front().contains("module fault")) << person.texts.front().toStdString();
    EXPECT_EQ(ends, 1);
}
