// SPDX-License-Identifier: MIT
// The dialog the program edits in: its controls in creation order, modified flag, close reason
// and closing check.
#pragma once

#include "kit/controls/control.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace bora::kit {

class Dialog : public QDialog {
    Q_OBJECT
public:
    explicit Dialog(QWidget* parent = nullptr);

    bool lModify = false;             // set by the change callbacks
    std::optional<int> Cargo;         // close reason: 1 confirm, 2 cancel, empty otherwise
    int nResult = 0;                  // the value the dialog was ended with
    std::function<bool()> bValid;     // closing check: false keeps the dialog open
    std::vector<QPointer<Control>> aControls; // controls in creation order

    // Gives the template control with that id its Control and appends it to aControls (a control
    // defined again is returned as it is).
    // Throws bora::Error when the template has no such control (a programming error).
    Control& define(int id);

    // Ends the dialog with result, subject to the closing check (as every close is).
    void end(int result) { done(result); }
    void done(int result) override;
    // The first time it is shown the dialog takes the size its template and its controls give it
    // for good: a dialog frame without a resize border, as the template draws it.
    void setVisible(bool visible) override;

private:
    bool m_sizeFixed = false;
};

// Loads the template ":/dialogs/<resourceName>.ui" as a Dialog.
// Throws bora::Error when the template is missing or is not a dialog.
std::unique_ptr<Dialog> loadDialog(const QString& resourceName, QWidget* parent = nullptr);

} // namespace bora::kit
