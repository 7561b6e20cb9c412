// SPDX-License-Identifier: MIT
// The life cycle of a record editor: open, bind, confirm or cancel, save, reopen after a refusal.
#pragma once

#include "kit/dialogs/dialog.h"

#include <QString>
#include <functional>

namespace bora::app {

struct EditorSpec {
    QString resource;                          // dialog template name
    bool newRecord = false;                    // title "Aggiungi", else "Modifica"
    std::function<void(kit::Dialog&)> setup;   // binds the controls to the caller's variables
    std::function<bool()> save;                // writes the variables; false on a save-time refusal
    QWidget* parent = nullptr;
};

// Runs the editor: the dialog (buttons 201 confirm and 202 cancel, closing check asking on a
// modified cancel) is shown centred; a cancelled dialog ends without saving; after a confirmed
// one save runs, and when it refuses the dialog opens again with the variables as the user left
// them. Returns true when saved.
bool runEditor(const EditorSpec& spec);

// Places dialog centred on the window parent belongs to, or on the screen without parent, as large
// as its controls need and at least as large as its template made it.
void centreDialog(QDialog& dialog, QWidget* parent);

} // namespace bora::app
