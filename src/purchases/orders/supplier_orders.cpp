// SPDX-License-Identifier: MIT
// The supplier orders described on the shared document windows.
#include "purchases/orders/supplier_orders.h"

#include "app/action_registry.h"
#include "common/lookups/lookup_support.h"
#include "data/access/current_workspace.h"
#include "data/schema/schema_names.h"
#include "dbf/workspace/workspace.h"
#include "purchases/orders/supplier_order_kind.h"

#include <QApplication>

namespace bora::purchases::orders {

namespace fields = data::fields;
namespace tables = data::tables;
namespace indexes = data::indexes;
using common::lookup::logicalOf;

namespace {

// Bitmap names of the "E" cell; the cell shows no text, only one of them.
constexpr std::string_view kFulfilled = "SELECT";
constexpr std::string_view kOpen = "NOSELECT";

kit::BrowseCell fulfilledCell(dbf::workspace::WorkArea& area)
{
    // EVASO true shows kFulfilled, anything else kOpen.
    return {.text = {}, .bitmap = std::string(logicalOf(area.fieldValue(fields::EVASO)) ? kFulfilled : kOpen)};
}

// The click asks for the state opposite to the one the rows window showed.
void switchFulfilled(QWidget*, const kit::BrowseCell& shown)
{
    // A cell without a bitmap falls back to EVASO on the current record of the current work area;
    // otherwise only kFulfilled counts as fulfilled, e.g. "NOSELECT" gives false and the click
    // asks for fulfilled.
    const bool shownFulfilled = shown.bitmap.empty()
                                    ? logicalOf(data::workspace().currentArea().fieldValue(fields::EVASO))
                                    : shown.bitmap == kFulfilled;
    (void)EVASO(shownFulfilled);
}

} // namespace

const app::DocumentWindows& windows()
{
    // Unlike the notes and invoices, the orders add the "E" row column (width 16, centred, clicked
    // through switchFulfilled) and the printed order with its title and total label; the rate is
    // shown with the "@Z 99%" picture on control 106.
    static const app::DocumentWindows orders(app::DocumentWindowsSpec{
        .kind = kSupplierOrders,
        .listResource = QStringLiteral("ORDIFOR"),
        .headerResource = QStringLiteral("ORDIFOR2"),
        .rowsResource = QStringLiteral("ORDIFORD"),
        .rowResource = QStringLiteral("ORDIFORD2"),
        .searchResource = QStringLiteral("RORDIFOR"),
        .listLabel = "Ordini fornitori - ",
        .rowsLabel = "Ordine n. ",
        .lookups = {{tables::FORNITORI, common::lookup::kFornitoriAlias, indexes::FORNITORI},
                    {tables::LISTFOR, common::lookup::kListforAlias, indexes::LISTFOR},
                    {tables::MAGAZZINO, common::lookup::kMagazzinoAlias, indexes::MAGAZZINO}},
        .headerFields = {{.id = 106, .field = fields::ALIQIVA, .picture = "@Z 99%"},
                         {.id = 107, .field = fields::NOTE}},
        .printDocument = "Stampa lista ordini fornitori",
        .printHeading = "LISTA ORDINI FORNITORI",
        .rowColumns = {{.column = {"E", 16, Qt::AlignCenter, fulfilledCell}, .click = switchFulfilled}},
        .documentPrint = app::DocumentPrintSpec{.jobName = "Stampa ordine fornitore",
                                                .title = "ORDINE N. ",
                                                .totalLabel = "TOTALE ORDINE"},
    });
    // The same static object serves the list, the rows windows and the tests.
    return orders;
}

void ORDIFOR(QWidget* parent)
{
    // Each call opens a new list through the shared description.
    windows().list(parent);
}

void registerSupplierOrdersAction()
{
    // The active window is read when the action fires, so the list is parented to the window
    // focused then, possibly none.
    app::registerAction(app::MenuAction::SupplierOrders, [] { ORDIFOR(QApplication::activeWindow()); });
}

} // namespace bora::purchases::orders
