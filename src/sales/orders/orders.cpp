// SPDX-License-Identifier: MIT
// The customer orders described on the shared document windows.
#include "sales/orders/orders.h"

#include "app/action_registry.h"
#include "data/schema/schema_names.h"
#include "sales/orders/order_kind.h"

#include <QApplication>

namespace bora::sales::orders {

namespace fields = data::fields;
namespace tables = data::tables;
namespace indexes = data::indexes;

// Built once, on the first call, as a function-local static; every later call returns the same
// object, so ORDICLI and the tests share one description.
const app::DocumentWindows& windows()
{
    // Each lookup pairs a table with its prefix and index; the header editor adds the VAT rate,
    // shown through its picture, the agent, chosen from a lookup list on AGENTI, and the notes.
    static const app::DocumentWindows orders(app::DocumentWindowsSpec{
        .kind = kOrders,
        .listResource = QStringLiteral("ORDICLI"),
        .headerResource = QStringLiteral("ORDICLI2"),
        .rowsResource = QStringLiteral("ORDICLID"),
        .rowResource = QStringLiteral("ORDICLID2"),
        .searchResource = QStringLiteral("RORDICLI"),
        .listLabel = "Ordini clienti - ",
        .rowsLabel = "Ordine n. ",
        .lookups = {{tables::CLIENTI, "CLIENTI_", indexes::CLIENTI},
                    {tables::LISTCLI, "LISTCLI_", indexes::LISTCLI},
                    {tables::MAGAZZINO, "MAGAZZINO_", indexes::MAGAZZINO}},
        .headerFields = {{.id = 106, .field = fields::ALIQIVA, .picture = "@Z 99%"},
                         {.id = 107, .field = fields::AGENTE,
                          .lookup = app::LookupList{108, tables::AGENTI, indexes::AGENTI, fields::AGENTE, true}},
                         {.id = 109, .field = fields::NOTE}},
        .printDocument = "Stampa lista ordini clienti",
        .printHeading = "LISTA ORDINI CLIENTI",
        .documentPrint = app::DocumentPrintSpec{.jobName = "Stampa ordine cliente",
                                                .title = "ORDINE N. ",
                                                .totalLabel = "TOTALE ORDINE"},
    });
    return orders;
}

void ORDICLI(QWidget* parent)
{
    windows().list(parent);
}

void registerOrdersAction()
{
    // The parent is the window active when the action runs, not when it is registered, and is null
    // when no window is active.
    app::registerAction(app::MenuAction::CustomerOrders, [] { ORDICLI(QApplication::activeWindow()); });
}

} // namespace bora::sales::orders
