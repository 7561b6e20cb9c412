// SPDX-License-Identifier: MIT
// The editing conventions every dialog of the program follows: finding controls, binding them to
// variables with the modified flag, redisplaying, and the closing and validity checks.
#pragma once

#include "kit/dialogs/dialog.h"

#include <functional>
#include <string>
#include <string_view>

namespace bora::app {

// ITEM: the control with that template id (inside folder pages too); nullptr when absent or
// when the program has not defined it.
kit::Control* ITEM(const kit::Dialog& dialog, int id);
// CTL: the control at 1-based position in aControls, or the control whose cVarName is name.
kit::Control* CTL(const kit::Dialog& dialog, int position);
kit::Control* CTL(const kit::Dialog& dialog, std::string_view name);

// How a field is bound (every member may be left out).
struct FieldSpec {
    std::string_view picture{};
    std::string cVarName{};
    std::function<bool(kit::Control&)> valid{};  // becomes the control's Cargo
    std::function<bool()> when{};                // becomes bWhen
    std::function<void(kit::Control&)> change{}; // runs after the modified flag is set
    std::function<void(kit::Control&)> lostFocus{};
    bool readOnly = false;
};

// Defines control id, binds it to the variable and gives it the change callback that marks the
// dialog (or its folder page) modified and re-evaluates every enabling condition.
kit::Control& bindField(kit::Dialog& dialog, int id, kit::Binding binding, FieldSpec spec = {});

// Buttons 201 (Cargo 1, end with 1) and 202 (Cargo 2, end) of an editor.
void defineConfirmCancel(kit::Dialog& dialog);

// Enables or disables every control by its enabling condition.
void applyWhens(const kit::Dialog& dialog);

// REFRESHALL: redisplays every bound control that no longer shows its variable.
void REFRESHALL(kit::Dialog& dialog);

// __VALID: the closing check (kept under a name the language allows). askOnCancel: record
// editors ask "Annullo le modifiche?" when cancelled after a change; list windows do not.
bool VALID(kit::Dialog& dialog, bool askOnCancel);

// __VALID2: checks the controls of the dialog outside folders (page == nullptr) or of one folder
// page, in creation order; the first failure is shown, focused and painted red, and stops it.
bool VALID2(kit::Dialog& dialog, QWidget* page = nullptr);

// UPDATEMODIFY: the dialog is modified when any of its folder pages is.
void UPDATEMODIFY(kit::Dialog& dialog);

// The folder page (a QTabWidget page) holding the control, or nullptr.
QWidget* folderPageOf(const kit::Control& control);

} // namespace bora::app
