// SPDX-License-Identifier: MIT
// The record editor's life cycle.
#include "app/dialog/editor.h"

#include "app/dialog/conventions.h"
#include "kit/dialogs/modal.h"

#include <QGuiApplication>
#include <QScreen>

namespace bora::app {
void centreDialog(QDialog& dialog, QWidget* parent)
{
    // A template that gives its window a size (a list window's grid and buttons) keeps at least
    // that size; one that gives none is made as large as its controls need.
    const bool sized = dialog.testAttribute(Qt::WA_Resized);
    const QSize given = dialog.size();
    dialog.adjustSize();
    if (sized)
        dialog.resize(dialog.size().expandedTo(given));
    QRect area;
    if (parent)
        area = parent->window()->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        dialog.move(area.center() - dialog.rect().center());
}

bool runEditor(const EditorSpec& spec)
{
    for (;;) {
        std::unique_ptr<kit::Dialog> dialog = kit::loadDialog(spec.resource, spec.parent);
        dialog->setWindowTitle(spec.newRecord ? QStringLiteral("Aggiungi") : QStringLiteral("Modifica"));
        dialog->lModify = false;
        spec.setup(*dialog);
        defineConfirmCancel(*dialog);
        applyWhens(*dialog);
        kit::Dialog& d = *dialog;
        d.bValid = [&d] { return VALID(d, true); };
        centreDialog(d, spec.parent);
        const int result = kit::runModal(d);
        if (result == 0 || result == 2)
            return false;
        if (spec.save())
            return true;
    }
}

} // namespace bora::app
