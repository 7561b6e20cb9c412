// SPDX-License-Identifier: MIT
#include "app/about_box.h"

#include "app/bitmaps.h"
#include "core/ansi.h"
#include "kit/dialogs/dialog_template.h"
#include "kit/dialogs/modal.h"
#include "kit/text/text_codec.h"

#include <QAbstractButton>
#include <QLabel>

namespace bora::app {
namespace {

// Skips silently when no control has that id or the control is not a QLabel. The text passes
// through kit::toQt.
void setLabel(QDialog& dialog, int id, const std::string& text)
{
    if (auto* label = qobject_cast<QLabel*>(kit::controlById(dialog, id)))
        label->setText(kit::toQt(text));
}

} // namespace

// The picture is scaled to the current size of label 101. Labels 102 to 104 take the product, the
// version and the year line. Button 201 accepts the dialog, and runModal shows it.
void INFOS(const std::string& product, const std::string& version, const std::string& year, QWidget* parent)
{
    const auto dialog = kit::loadDialogTemplate(QStringLiteral("INFOS"), parent);
    if (auto* picture = qobject_cast<QLabel*>(kit::controlById(*dialog, 101)))
        picture->setPixmap(bitmapPixmap("VASK", picture->size()));
    setLabel(*dialog, 102, product);
    setLabel(*dialog, 103, "Versione: " + version);
    setLabel(*dialog, 104, bora::ansi("© ") + year + " BORA developers");
    if (auto* close = qobject_cast<QAbstractButton*>(kit::controlById(*dialog, 201)))
        QObject::connect(close, &QAbstractButton::clicked, dialog.get(), &QDialog::accept);
    kit::runModal(*dialog);
}

} // namespace bora::app
