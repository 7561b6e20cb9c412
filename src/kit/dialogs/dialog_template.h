// SPDX-License-Identifier: MIT
// Dialogs built from the templates in the resources, with controls addressed by numeric id.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <memory>

namespace bora::kit {

// Name of the dynamic property that carries a control's numeric id in a template.
inline constexpr char kControlIdProperty[] = "id";

// Name of the dynamic property that names a control's bitmap resource (":/bitmaps/<name>.svg|png|bmp").
inline constexpr char kBitmapProperty[] = "bitmap";

// The bitmap resource of that name, in the first of the formats svg, png, bmp that exists;
// a null pixmap when there is none.
QPixmap bitmapResource(const QString& name);

// Loads the template ":/dialogs/<resourceName>.ui" into a new dialog (a bora::kit::Dialog) whose
// objectName is resourceName;
// controls with a "bitmap" property show that bitmap.
// Throws bora::Error when the template is missing or is not a dialog (a programming error).
std::unique_ptr<QDialog> loadDialogTemplate(const QString& resourceName, QWidget* parent = nullptr);

// The control of the dialog whose id property equals id, searching nested pages too; nullptr when absent.
QWidget* controlById(const QWidget& dialog, int id);

// The control's numeric id, or 0 when it has none.
int controlId(const QWidget& control);

} // namespace bora::kit
