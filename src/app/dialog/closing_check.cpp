// SPDX-License-Identifier: MIT
// The closing check of dialogs and the validity check of their controls.
#include "app/dialog/conventions.h"

#include "core/ansi.h"
#include "kit/messages/popmsg.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTabWidget>

namespace bora::app {
namespace {

constexpr char kCheckRunning[] = "closingCheckRunning";
const QColor kFailureColour(255, 0, 0);  // colour 255: pure red

// The reason the control fails, or nullptr when it passes.
const char* failureOf(kit::Control& control)
{
    // Static and Other controls hold no input, so they always pass.
    if (control.kind() == kit::ControlKind::Static || control.kind() == kit::ControlKind::Other)
        return nullptr;
    // store() runs for a combo before any condition or rule is tested.
    if (control.kind() == kit::ControlKind::Combo)
        control.store();
    // A control whose enabling condition is false is not checked at all.
    if (control.bWhen && !control.bWhen())
        return nullptr;
    // The tests run in a fixed order (typed date, number size, the control's own rule), and the
    // first one that fails gives the message.
    if (control.typedDateInvalid())
        return "Data non valida.";
    if (control.numberTooBig())
        return "Numero troppo grande.";
    if (control.Cargo && !control.Cargo(control))
        return "Campo non valido.";
    return nullptr;
}

void showFailure(kit::Control& control, const char* message)
{
    // The control is focused and painted red around the message, then its background is restored
    // and the focus set again, because the message may have taken the focus.
    control.widget()->setFocus(Qt::OtherFocusReason);
    control.setBackground(kFailureColour);
    kit::POPMSG({.text = message, .mode = 1});
    control.setBackground(std::nullopt);
    control.widget()->setFocus(Qt::OtherFocusReason);
}

bool confirmCheck(kit::Dialog& dialog)
{
    // Clearing Cargo means a later close that does not come through button 201 is treated by VALID
    // as a cancel.
    dialog.Cargo.reset();
    // The focused control completes its entry first, so what was last typed in it is part of the
    // check.
    if (kit::Control* focused = kit::Control::of(dialog.focusWidget()))
        focused->completeEntry();
    if (!VALID2(dialog))
        return false;
    for (QTabWidget* folder : dialog.findChildren<QTabWidget*>()) {
        for (int i = 0; i < folder->count(); ++i) {
            // Each page is made current before its controls are checked, so a failing control is
            // visible when it is focused.
            folder->setCurrentIndex(i);
            if (!VALID2(dialog, folder->widget(i)))
                return false;
        }
    }
    return true;
}

} // namespace

bool VALID2(kit::Dialog& dialog, QWidget* page)
{
    for (const auto& control : dialog.aControls) {
        // Only controls of the requested page are checked; with page nullptr, only those outside
        // every folder page.
        if (!control || folderPageOf(*control) != page)
            continue;
        if (const char* message = failureOf(*control)) {
            showFailure(*control, message);
            return false;
        }
    }
    return true;
}

bool VALID(kit::Dialog& dialog, bool askOnCancel)
{
    // A click on "Annulla" moves the focus to the button: the place to return to is the control
    // the user left for it.
    QPointer<QWidget> focused = dialog.focusWidget();
    if (qobject_cast<QAbstractButton*>(focused.data()))
        if (kit::Control* left = kit::Control::lastLeft(dialog))
            focused = left->widget();
    // A close that arrives while a check is already running is refused; Release clears the flag on
    // every return path below.
    if (dialog.property(kCheckRunning).toBool())
        return false;
    dialog.setProperty(kCheckRunning, true);
    struct Release {
        kit::Dialog& d;
        ~Release() { d.setProperty(kCheckRunning, false); }
    } release{dialog};

    // No Cargo, or Cargo 2 from button 202, means a cancel; only Cargo 1 runs the full check.
    if (dialog.Cargo.value_or(2) == 2) {
        if (!askOnCancel)
            return true;
        // The folder pages' flags are folded into lModify before it is read.
        UPDATEMODIFY(dialog);
        if (!dialog.lModify)
            return true;
        // When POPMSG returns true the cancel goes ahead; otherwise the focus goes back to where
        // the user was and the dialog stays open.
        if (kit::POPMSG({.text = "Annullo le modifiche?", .mode = 5}))
            return true;
        if (focused)
            focused->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return confirmCheck(dialog);
}

} // namespace bora::app
