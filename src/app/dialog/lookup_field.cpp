// SPDX-License-Identifier: MIT
// Lookup fields: read-only with Delete, F4 and F12 opening the list.
#include "app/dialog/lookup_field.h"

#include "kit/lookup/db_combo.h"

#include <QAbstractButton>

namespace bora::app {

void makeLookupField(kit::Control& field, kit::Control& button)
{
    field.setReadOnly(true);
    field.lDelete = true;
    // The earlier key handler is moved into the new one and is asked about every other key, so the
    // handlers chain instead of being replaced. button is captured by reference and must outlive
    // the field.
    field.onKeyDown = [&button, previous = std::move(field.onKeyDown)](kit::Control& self, int key) {
        if (key == Qt::Key_F4 || key == Qt::Key_F12) {
            // Completing the entry runs the field's lost-focus processing before the list opens.
            self.completeEntry();
            if (auto* push = qobject_cast<QAbstractButton*>(button.widget()))
                push->click();
            return true;
        }
        return previous && previous(self, key);
    };
}

void bindLookupList(kit::Dialog& dialog, kit::Control& field, const LookupList& list)
{
    kit::Control& button = dialog.define(list.button);
    // list is copied into the handler, but its string_views still point to the caller's text,
    // which must stay valid for as long as the button can be clicked.
    button.onClick = [&field, list](kit::Control& self) {
        kit::ComboArgs args;
        args.source.table = std::string(list.table);
        args.source.indexFile = std::string(list.index);
        args.source.fieldName = std::string(list.field);
        args.field = &field;
        args.button = self.widget();
        kit::DBCOMBO(args);
    };
    makeLookupField(field, button);
    // This is set after makeLookupField, which sets only lDelete, so Backspace clears the field
    // only when the list asks for it.
    field.lBackspace = list.backspaceClears;
}

} // namespace bora::app
