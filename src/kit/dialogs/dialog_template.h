// SPDX-License-Identifier: MIT
// Dialogs built from the templates in the resources, with controls addressed by numeric id.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace bora::kit {

// Name of the dynamic property that carries a control's numeric id in a template.
inline constexpr char kControlIdProperty[] = "id";

// Loads the template ":/dialogs/<resourceName>.ui" into a new dialog whose objectName is resourceName.
// Throws bora::dbf::Error when the template is missing or is not a dialog (a programming error).
std::unique_ptr<QDialog> loadDialogTemplate(const QString& resourceName, QWidget* parent = nullptr);

// The control of the dialog whose id property equals id, searching nested pages too; nullptr when absent.
QWidget* controlById(const QWidget& dialog, int id);

// The control's numeric id, or 0 when it has none.
int controlId(const QWidget& control);

} // namespace bora::kit
