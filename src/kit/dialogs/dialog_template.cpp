// SPDX-License-Identifier: MIT
#include "kit/dialogs/dialog_template.h"

#include "core/error.h"
#include "kit/dialogs/dialog.h"
#include "kit/dialogs/dialog_font.h"

#include <QAbstractButton>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QUiLoader>

// The resources live in a library that the linker would drop when nothing refers to it; naming
// its initialiser here keeps the templates and bitmaps in every program that loads a dialog.
// (Q_INIT_RESOURCE must be used outside any namespace.)
static void registerBoraResources()
{
    Q_INIT_RESOURCE(bora_resources_rcc);
}

namespace bora::kit {
namespace {

[[noreturn]] void throwTemplateError(const QString& name, const char* what)
{
    bora::ErrorInfo info;
    info.subsystem = "BORA";
    info.genCode = bora::gencode::kOpen;
    info.description = what;
    info.fileName = name.toStdString();
    info.operation = "loadDialogTemplate";
    throw bora::Error(std::move(info));
}

// Builds the template's top-level dialog as our Dialog, so that every close passes its check.
class TemplateLoader : public QUiLoader {
public:
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override
    {
        if (!m_topBuilt && className == QLatin1String("QDialog")) {
            m_topBuilt = true;
            auto* dialog = new Dialog(parent);
            dialog->setObjectName(name);
            return dialog;
        }
        m_topBuilt = true;
        return QUiLoader::createWidget(className, parent, name);
    }

private:
    bool m_topBuilt = false;
};

// Puts the bitmap named by each control's "bitmap" property on it (labels and buttons); a button's
// "bitmapDisabled" names the bitmap it shows while disabled.
void applyBitmaps(QDialog& dialog)
{
    const auto children = dialog.findChildren<QWidget*>();
    for (QWidget* child : children) {
        const QString name = child->property(kBitmapProperty).toString();
        if (name.isEmpty())
            continue;
        const QPixmap pixmap = bitmapResource(name);
        if (auto* label = qobject_cast<QLabel*>(child))
            label->setPixmap(pixmap);
        else if (auto* button = qobject_cast<QAbstractButton*>(child)) {
            QIcon icon(pixmap);
            const QString disabled = child->property("bitmapDisabled").toString();
            if (!disabled.isEmpty())
                icon.addPixmap(bitmapResource(disabled), QIcon::Disabled);
            button->setIcon(icon);
            button->setIconSize(pixmap.size());
        }
    }
}

// The fonts a template names are drawn in a face that keeps its texts within the room the template
// (and the grids' column widths) give them, whatever faces this system has.
void fitFonts(QDialog& dialog)
{
    if (dialog.testAttribute(Qt::WA_SetFont))
        dialog.setFont(fittedDialogFont(dialog.font()));
    const auto children = dialog.findChildren<QWidget*>();
    for (QWidget* child : children)
        if (child->testAttribute(Qt::WA_SetFont))
            child->setFont(fittedDialogFont(child->font()));
}

void ensureResources()
{
    static const bool registered = [] {
        registerBoraResources();
        useDialogFaces();
        return true;
    }();
    (void)registered;
}

} // namespace

QPixmap bitmapResource(const QString& name)
{
    ensureResources();
    for (const char* suffix : {".svg", ".png", ".bmp"}) {
        const QString path = QStringLiteral(":/bitmaps/") + name + QLatin1String(suffix);
        if (QFile::exists(path))
            return QPixmap(path);
    }
    return {};
}

std::unique_ptr<QDialog> loadDialogTemplate(const QString& resourceName, QWidget* parent)
{
    ensureResources();
    QFile file(QStringLiteral(":/dialogs/%1.ui").arg(resourceName));
    if (!file.open(QIODevice::ReadOnly))
        throwTemplateError(resourceName, "dialog template not found");
    TemplateLoader loader;
    QWidget* widget = loader.load(&file, parent);
    auto* dialog = qobject_cast<QDialog*>(widget);
    if (!dialog) {
        delete widget;
        throwTemplateError(resourceName, "dialog template is not a dialog");
    }
    // The resource name identifies the dialog to the scripted user and in messages.
    dialog->setObjectName(resourceName);
    applyBitmaps(*dialog);
    fitFonts(*dialog);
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
