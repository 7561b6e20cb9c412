// SPDX-License-Identifier: MIT
// Finding, binding and redisplaying controls; the modified flag of dialogs and folder pages.
#include "app/dialog/conventions.h"

#include "kit/dialogs/dialog_template.h"

#include <QStackedWidget>
#include <QTabWidget>

namespace bora::app {
namespace {

// Folder pages keep their modified flag as a dynamic property under this name, and UPDATEMODIFY
// reads it back.
constexpr char kPageModified[] = "lModify";

void markModified(kit::Dialog& dialog, const kit::Control& control)
{
    // A control on a folder page marks only its page, and any other control marks the dialog
    // itself.
    if (QWidget* page = folderPageOf(control))
        page->setProperty(kPageModified, true);
    else
        dialog.lModify = true;
}

} // namespace

kit::Control* ITEM(const kit::Dialog& dialog, int id)
{
    return kit::Control::of(kit::controlById(dialog, id));
}

kit::Control* CTL(const kit::Dialog& dialog, int position)
{
    // Positions are 1-based, so position 1 is aControls[0]; zero, negative values and positions
    // past the end give nullptr.
    if (position < 1 || std::size_t(position) > dialog.aControls.size())
        return nullptr;
    return dialog.aControls[std::size_t(position) - 1];
}

kit::Control* CTL(const kit::Dialog& dialog, std::string_view name)
{
    // Null entries are skipped, and when two controls share a name the first in creation order is
    // returned.
    for (const auto& control : dialog.aControls)
        if (control && control->cVarName == name)
            return control;
    return nullptr;
}

QWidget* folderPageOf(const kit::Control& control)
{
    // The walk goes up from the control's widget and stops at its window; a QTabWidget holds its
    // pages in a QStackedWidget, so the page is the ancestor whose parent is a stack inside a tab
    // widget.
    for (QWidget* w = control.widget(); w && !w->isWindow(); w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (stack && qobject_cast<QTabWidget*>(stack->parentWidget()))
            return w;
    }
    return nullptr;
}

kit::Control& bindField(kit::Dialog& dialog, int id, kit::Binding binding, FieldSpec spec)
{
    kit::Control& control = dialog.define(id);
    control.cVarName = std::move(spec.cVarName);
    control.Cargo = std::move(spec.valid);
    control.bWhen = std::move(spec.when);
    control.onLostFocus = std::move(spec.lostFocus);
    control.bind(std::move(binding));
    if (!spec.picture.empty())
        control.setPicture(spec.picture);
    if (spec.readOnly)
        control.setReadOnly(true);
    // The dialog is captured by reference, so it must outlive the control's callbacks. The
    // caller's change runs after the flag is set and before the enabling conditions are evaluated
    // again, so those conditions see its effects.
    control.onChange = [&dialog, change = std::move(spec.change)](kit::Control& changed) {
        markModified(dialog, changed);
        if (change)
            change(changed);
        applyWhens(dialog);
    };
    return control;
}

void defineConfirmCancel(kit::Dialog& dialog)
{
    // Cargo 1 makes VALID run the full check, and Cargo 2 makes it treat the close as a cancel.
    dialog.define(201).onClick = [&dialog](kit::Control&) {
        dialog.Cargo = 1;
        dialog.end(1);
    };
    dialog.define(202).onClick = [&dialog](kit::Control&) {
        dialog.Cargo = 2;
        dialog.end(0);
    };
}

void applyWhens(const kit::Dialog& dialog)
{
    for (const auto& control : dialog.aControls)
        if (control && control->bWhen)
            control->evaluateWhen();
}

void REFRESHALL(kit::Dialog& dialog)
{
    // The flag is static and shared by all dialogs, so a call made while any refresh is running
    // returns at once.
    static bool running = false;
    if (running)
        return;
    running = true;
    for (const auto& control : dialog.aControls)
        if (control && control->isBound() && control->kind() != kit::ControlKind::Browse && control->needsRefresh())
            control->refresh();
    running = false;
}

void UPDATEMODIFY(kit::Dialog& dialog)
{
    // This only ever sets lModify and never clears it, so a dialog that is already modified stays
    // modified.
    for (QTabWidget* folder : dialog.findChildren<QTabWidget*>())
        for (int i = 0; i < folder->count(); ++i)
            if (folder->widget(i)->property(kPageModified).toBool())
                dialog.lModify = true;
}

} // namespace bora::app
