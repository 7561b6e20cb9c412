// SPDX-License-Identifier: MIT
#include "app/main_entry.h"

#include "app/background_area.h"
#include "app/main_window.h"
#include "kit/barrier/qt_barrier.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <optional>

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
    // The restored window fills the work area with its frame, so that restoring a maximised
    // window leaves its title bar on screen, and a bare X server (no window manager to honour
    // the maximised state) still shows a full window. The frame is not known before the window
    // manager has decorated the window: the style's title bar height stands for it.
    if (const QScreen* screen = window.screen()) {
        const int border = window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
        window.setGeometry(screen->availableGeometry().adjusted(border, title + border, -border, -border));
    }
    window.showMaximized();
    // Queued, so that the window is on screen before the first step runs.
    QTimer::singleShot(0, &window, [&steps] {
        // Empty when a step failed: the handler has reported it and the run cannot go on.
        const std::optional<bool> goOn =
            kit::guardedCall(std::optional<bool>(), [&] { return std::optional<bool>(steps.runShownSteps()); });
        if (!goOn.value_or(false))
            QCoreApplication::exit(goOn ? 0 : 1);
    });
    const int code = QApplication::exec();
    window.backgroundArea()->releasePicture();
    steps.runEndSteps();
    return code;
}

} // namespace bora::app
