// SPDX-License-Identifier: MIT
#include "kit/dialogs/dialog_template.h"

#include "dbf/core/error.h"

#include <QFile>
#include <QUiLoader>

namespace bora::kit {
namespace {

[[noreturn]] void throwTemplateError(const QString& name, const char* what)
{
    dbf::ErrorInfo info;
    info.subsystem = "BORA";
    info.genCode = dbf::gencode::kOpen;
    info.description = what;
    info.fileName = name.toStdString();
    info.operation = "loadDialogTemplate";
    throw dbf::Error(std::move(info));
}

} // namespace

std::unique_ptr<QDialog> loadDialogTemplate(const QString& resourceName, QWidget* parent)
{
    QFile file(QStringLiteral(":/dialogs/%1.ui").arg(resourceName));
    if (!file.open(QIODevice::ReadOnly))
        throwTemplateError(resourceName, "dialog template not found");
    QUiLoader loader;
    QWidget* widget = loader.load(&file, parent);
    auto* dialog = qobject_cast<QDialog*>(widget);
    if (!dialog) {
        delete widget;
        throwTemplateError(resourceName, "dialog template is not a dialog");
    }
    // The resource name identifies the dialog to the scripted user and in messages.
    dialog->setObjectName(resourceName);
    if (parent)
        dialog->setWindowFlags(dialog->windowFlags() | Qt::Dialog);
    return std::unique_ptr<QDialog>(dialog);
}

int controlId(const QWidget& control)
{
    const QVariant id = control.property(kControlIdProperty);
    return id.isValid() ? id.toInt() : 0;
}

QWidget* controlById(const QWidget& dialog, int id)
{
    const auto children = dialog.findChildren<QWidget*>();
    for (QWidget* child : children)
        if (controlId(*child) == id)
            return child;
    return nullptr;
}

} // namespace bora::kit
