// SPDX-License-Identifier: MIT
#include "app/main_entry.h"

#include "app/background_area.h"
#include "app/main_window.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

namespace bora::app {

bool Lifecycle::runShownSteps() const
{
    for (const ShownStep& step : m_shown)
        if (!step())
            return false;
    return true;
}

void Lifecycle::runEndSteps() const
{
    for (const EndStep& step : m_end)
        step();
}

Lifecycle& lifecycle()
{
    static Lifecycle steps;
    return steps;
}

int MAIN(ActionRegistry& actions, const Lifecycle& steps)
{
    MainWindow window(actions);
    // The whole work area first, so that the window fills the screen also where no window
    // manager honours the maximised state (a bare X server).
    if (const QScreen* screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    // Queued, so that the window is on screen before the first step runs.
    QTimer::singleShot(0, &window, [&steps] {
        if (!steps.runShownSteps())
            QCoreApplication::exit(0);
    });
    const int code = QApplication::exec();
    window.backgroundArea()->releasePicture();
    steps.runEndSteps();
    return code;
}

} // namespace bora::app
