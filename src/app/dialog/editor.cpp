// SPDX-License-Identifier: MIT
// The record editor's life cycle.
#include "app/dialog/editor.h"

#include "app/dialog/conventions.h"
#include "kit/dialogs/modal.h"

namespace bora::app {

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
        const int result = kit::runModal(d);
        if (result == 0 || result == 2)
            return false;
        if (spec.save())
            return true;
    }
}

} // namespace bora::app
