// SPDX-License-Identifier: MIT
// The application-wide filter that drops the person's input during a wait.
#include "kit/messages/input_block.h"

#include <QCoreApplication>
#include <QEvent>

namespace bora::kit {
namespace {

bool isUserInput(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
        return true;
    case QEvent::Close:
        // The window system's close button; the program's own closing is not input.
        return event.spontaneous();
    default:
        return false;
    }
}

class InputFilter : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!isUserInput(*event))
            return false;
        if (event->type() == QEvent::Close)
            event->ignore();
        return true;
    }
};

int g_depth = 0;
InputFilter* g_filter = nullptr;

} // namespace

UserInputBlock::UserInputBlock()
{
    if (g_depth++ == 0) {
        g_filter = new InputFilter;
        QCoreApplication::instance()->installEventFilter(g_filter);
    }
}

UserInputBlock::~UserInputBlock()
{
    if (--g_depth == 0) {
        // Input that arrived during the work is still queued: it is dropped before input flows again.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        delete g_filter; // removes itself from the application's filters
        g_filter = nullptr;
    }
}

bool UserInputBlock::active()
{
    return g_depth > 0;
}

} // namespace bora::kit
