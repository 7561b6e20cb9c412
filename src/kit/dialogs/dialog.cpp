// SPDX-License-Identifier: MIT
// The editing dialog: controls by id in creation order and every close through the closing check.
#include "kit/dialogs/dialog.h"

#include "core/error.h"
#include "kit/barrier/qt_barrier.h"
#include "kit/dialogs/dialog_template.h"

namespace bora::kit {

Dialog::Dialog(QWidget* parent) : QDialog(parent) {}

Control& Dialog::define(int id)
{
    QWidget* widget = controlById(*this, id);
    if (!widget) {
        bora::ErrorInfo info;
        info.subsystem = "BORA";
        info.genCode = bora::gencode::kOpen;
        info.description = "dialog template has no control " + std::to_string(id);
        info.fileName = objectName().toStdString();
        info.operation = "Dialog::define";
        throw bora::Error(std::move(info));
    }
    // Defining a control again gives the same control, still at its first position.
    if (Control* existing = Control::of(widget))
        return *existing;
    auto* control = new Control(*widget, id);
    aControls.emplace_back(control);
    return *control;
}

void Dialog::done(int result)
{
    // Closing by button, Escape or the window's close box all arrive here, from Qt as often as
    // from the program: a closing check that fails keeps the dialog open.
    if (bValid && !guardedCall(false, [this] { return bValid(); }))
        return;
    nResult = result;
    QDialog::done(result);
}

void Dialog::setVisible(bool visible)
{
    if (visible && !m_sizeFixed) {
        m_sizeFixed = true;
        if (!testAttribute(Qt::WA_Resized))
            adjustSize();  // a template that gives no size: as large as its controls need
        setFixedSize(size().expandedTo(minimumSizeHint()));
    }
    QDialog::setVisible(visible);
}

std::unique_ptr<Dialog> loadDialog(const QString& resourceName, QWidget* parent)
{
    // Every template's top-level dialog is built as a Dialog.
    return std::unique_ptr<Dialog>(static_cast<Dialog*>(loadDialogTemplate(resourceName, parent).release()));
}

} // namespace bora::kit
