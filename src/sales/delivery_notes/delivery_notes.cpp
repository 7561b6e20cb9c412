// SPDX-License-Identifier: MIT
// The customer delivery notes described on the shared document windows.
#include "sales/delivery_notes/delivery_notes.h"

#include "app/action_registry.h"
#include "common/lookups/fixed_lists.h"
#include "common/lookups/lookup_support.h"
#include "common/validation/field_rules.h"
#include "data/schema/schema_names.h"
#include "sales/delivery_notes/delivery_note_kind.h"

#include <QApplication>

namespace bora::sales::delivery_notes {

namespace fields = data::fields;
namespace tables = data::tables;
namespace indexes = data::indexes;

namespace {

void pickupTimeAsStored(documents::HeaderEntry& entry)
{
    // Runs as beforeStore, before the header is written. Only an ORARIT entry holding text is
    // rewritten, so "  :  " goes to storage as five blanks; all other fields, and a non-text
    // ORARIT, stay as they are.
    for (auto& [field, value] : entry.fields)
        if (field == fields::ORARIT && value.isText())
            value = bora::Value(storedPickupTime(value.text()));
}

} // namespace

const app::DocumentWindows& windows()
{
    // Built once as a function-local static. The lookups also open ORDICLID as ORDICLID_ on index
    // ORDICLID2 for the order rows. In the header, transport must be filled and is picked from
    // ATRASPORTI. The carrier must pass isCarrierOrBlank and has its list (109) from VETTORI.
    // Packages (110) may not be negative, and the pickup time (113) is typed through "99:99" and
    // checked by isPickupTime. productsOnly keeps the rows to products, and the print adds the
    // transport block.
    static const app::DocumentWindows notes(app::DocumentWindowsSpec{
        .kind = kDeliveryNotes,
        .listResource = QStringLiteral("DDTCLI"),
        .headerResource = QStringLiteral("DDTCLI2"),
        .rowsResource = QStringLiteral("DDTCLID"),
        .rowResource = QStringLiteral("DDTCLID2"),
        .searchResource = QStringLiteral("RDDTCLI"),
        .listLabel = "DDT clienti - ",
        .rowsLabel = "DDT n. ",
        .lookups = {{tables::CLIENTI, common::lookup::kClientiAlias, indexes::CLIENTI},
                    {tables::LISTCLI, common::lookup::kListcliAlias, indexes::LISTCLI},
                    {tables::MAGAZZINO, common::lookup::kMagazzinoAlias, indexes::MAGAZZINO},
                    {tables::ORDICLID, "ORDICLID_", indexes::ORDICLID2}},
        .headerFields = {{.id = 106, .field = fields::ALIQIVA, .picture = "@Z 99%"},
                         {.id = 107, .field = fields::TRASPORTO, .valid = common::isFilled,
                          .choices = common::ATRASPORTI},
                         {.id = 108, .field = fields::VETTORE, .valid = isCarrierOrBlank,
                          .lookup = app::LookupList{109, tables::VETTORI, indexes::VETTORI, fields::VETTORE, true}},
                         {.id = 110, .field = fields::COLLI, .picture = "@Z 99", .valid = common::isNotNegative},
                         {.id = 111, .field = fields::PESO},
                         {.id = 112, .field = fields::DATARIT},
                         {.id = 113, .field = fields::ORARIT, .picture = "99:99", .valid = isPickupTime},
                         {.id = 114, .field = fields::NOTE}},
        .productsOnly = true,
        .printDocument = "Stampa lista DDT clienti",
        .printHeading = "LISTA DDT CLIENTI",
        .transfer =
            [](const app::DocumentHeader& note, QWidget* parent) {
                // The view text kTransferCondition and the one-pass builder transferList are
                // passed together; the shared transfer receives both along with the note header
                // shown.
                app::runOrderTransfer(kDeliveryNotes, note, std::string(kTransferCondition), transferList, parent);
            },
        .beforeStore = pickupTimeAsStored,
        .documentPrint = app::DocumentPrintSpec{.jobName = "Stampa DDT cliente",
                                                .title = "DDT N. ",
                                                .totalLabel = "TOTALE DDT",
                                                .transportBlock = true},
    });
    return notes;
}

void DDTCLI(QWidget* parent)
{
    // The parent may be null; the shared list opens with it as given.
    windows().list(parent);
}

void registerDeliveryNotesAction()
{
    // The active window is read when the action fires, so the list opens over whatever window is
    // active then.
    app::registerAction(app::MenuAction::CustomerDeliveryNotes, [] { DDTCLI(QApplication::activeWindow()); });
}

} // namespace bora::sales::delivery_notes
