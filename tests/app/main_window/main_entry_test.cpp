// SPDX-License-Identifier: MIT
#include "app/main_entry.h"

#include "app/action_registry.h"
#include "app/main_window.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

using namespace bora::app;

namespace {

MainWindow* shownMainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<MainWindow*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

} // namespace

TEST(MAIN, ShownStepsRunOnTheMaximisedWindowAndAFailureEndsTheProgram)
{
    ActionRegistry registry;
    Lifecycle steps;
    QStringList trail;
    steps.addShownStep([&] {
        const MainWindow* window = shownMainWindow();
        trail << (window && window->isMaximized() ? "shown maximised" : "not shown");
        // Restored, the window's client area starts below the top of the work area: the title
        // bar above it stays on screen.
        if (window && window->normalGeometry().top() > window->screen()->availableGeometry().top())
            trail << "title bar on screen when restored";
        return true;
    });
    steps.addShownStep([&] {
        trail << "check failed";
        return false;
    });
    steps.addShownStep([&] {
        trail << "ran after a failure";
        return true;
    });
    steps.addEndStep([&] { trail << "end"; });
    // Bounds the run should the failed step not end it.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        trail << "guard";
        QCoreApplication::exit(1);
    });
    guard.start(20000);

    EXPECT_EQ(MAIN(registry, steps), 0);
    EXPECT_EQ(trail, QStringList({"shown maximised", "title bar on screen when restored", "check failed", "end"}));
}
