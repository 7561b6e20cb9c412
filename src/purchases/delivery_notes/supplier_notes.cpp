// SPDX-License-Identifier: MIT
// The supplier delivery notes described on the shared document windows.
#include "purchases/delivery_notes/supplier_notes.h"

#include "app/action_registry.h"
#include "common/lookups/lookup_support.h"
#include "data/schema/schema_names.h"
#include "purchases/delivery_notes/supplier_note_kind.h"

#include <QApplication>

namespace bora::purchases::delivery_notes {

namespace fields = data::fields;
namespace tables = data::tables;
namespace indexes = data::indexes;

// The description is built once, on the first call, and every later call (the list and the tests)
// gets that same object.
const app::DocumentWindows& windows()
{
    // Only products are offered on the rows and in the search, no amounts are shown, and the empty
    // print names leave the notes without a list print; NOTE is the only extra header field, on
    // control 105.
    static const app::DocumentWindows notes(app::DocumentWindowsSpec{
        .kind = kSupplierNotes,
        .listResource = QStringLiteral("DDTFOR"),
        .headerResource = QStringLiteral("DDTFOR2"),
        .rowsResource = QStringLiteral("DDTFORD"),
        .rowResource = QStringLiteral("DDTFORD2"),
        .searchResource = QStringLiteral("RDDTFOR"),
        .listLabel = "DDT fornitori - ",
        .rowsLabel = "DDT n. ",
        .lookups = {{tables::FORNITORI, common::lookup::kFornitoriAlias, indexes::FORNITORI},
                    {tables::LISTFOR, common::lookup::kListforAlias, indexes::LISTFOR},
                    {tables::MAGAZZINO, common::lookup::kMagazzinoAlias, indexes::MAGAZZINO}},
        .headerFields = {{.id = 105, .field = fields::NOTE}},
        .productsOnly = true,
        .amounts = false,
        .rowsJoin = " di ",
        .searchProductsOnly = true,
        .printDocument = {},
        .printHeading = {},
    });
    return notes;
}

void DDTFOR(QWidget* parent)
{
    // Each call opens a new list through the shared description; parent may be null.
    windows().list(parent);
}

void registerSupplierNotesAction()
{
    // The active window is read when the action fires, not when it is registered, so the list
    // belongs to whichever window has focus then, or to none.
    app::registerAction(app::MenuAction::SupplierDeliveryNotes, [] { DDTFOR(QApplication::activeWindow()); });
}

} // namespace bora::purchases::delivery_notes
