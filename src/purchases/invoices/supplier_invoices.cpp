// SPDX-License-Identifier: MIT
// The supplier invoices described on the shared document windows.
#include "purchases/invoices/supplier_invoices.h"

#include "app/action_registry.h"
#include "app/documents/paid_column.h"
#include "app/master/grid_cells.h"
#include "common/lookups/lookup_support.h"
#include "data/access/current_workspace.h"
#include "data/schema/schema_names.h"
#include "dbf/workspace/workspace.h"
#include "purchases/invoices/supplier_invoice_kind.h"

#include <QApplication>

namespace bora::purchases::invoices {

namespace fields = data::fields;
namespace tables = data::tables;
namespace indexes = data::indexes;
using common::lookup::logicalOf;

namespace {

// The paid column's click: the toggle's outcome is shown by the list's refresh.
void togglePaid(bool shownPaid)
{
    (void)PAGATO(shownPaid);
}

} // namespace

const app::DocumentWindows& windows()
{
    static const app::DocumentWindows invoices(app::DocumentWindowsSpec{
        .kind = kSupplierInvoices,
        .listResource = QStringLiteral("FATTFOR"),
        .headerResource = QStringLiteral("FATTFOR2"),
        .rowsResource = QStringLiteral("FATTFORD"),
        .rowResource = QStringLiteral("FATTFORD2"),
        .searchResource = QStringLiteral("RFATTFOR"),
        .listLabel = "Fatture fornitori - ",
        .rowsLabel = "Fattura n. ",
        .lookups = {{tables::FORNITORI, common::lookup::kFornitoriAlias, indexes::FORNITORI},
                    {tables::LISTFOR, common::lookup::kListforAlias, indexes::LISTFOR},
                    {tables::MAGAZZINO, common::lookup::kMagazzinoAlias, indexes::MAGAZZINO}},
        .headerFields = {{.id = 106, .field = fields::DATAPAG},
                         {.id = 107, .field = fields::ALIQIVA, .picture = "@Z 99%"},
                         {.id = 108, .field = fields::ACCOMP},
                         {.id = 109, .field = fields::NOTE}},
        .printDocument = "Stampa lista fatture fornitori",
        .printHeading = "LISTA FATTURE FORNITORI",
        .columns = {app::paidColumn(togglePaid),
                    {.column = {"DATA PAG.", 0, Qt::AlignCenter, app::dateCell<fields::DATAPAG>}}},
        // The paid toggle changes DATAPAG, another station's edit ACCOMP: an edit writes each only
        // when the person changed it, so that it does not undo the other's change.
        .writtenWhenChanged = {fields::DATAPAG, fields::ACCOMP},
    });
    return invoices;
}

void FATTFOR(QWidget* parent)
{
    windows().list(parent);
}

void registerSupplierInvoicesAction()
{
    app::registerAction(app::MenuAction::SupplierInvoices, [] { FATTFOR(QApplication::activeWindow()); });
}

} // namespace bora::purchases::invoices
