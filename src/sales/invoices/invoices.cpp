// SPDX-License-Identifier: MIT
// The customer invoices described on the shared document windows.
#include "sales/invoices/invoices.h"

#include "app/action_registry.h"
#include "app/documents/paid_column.h"
#include "app/einvoice/einvoice_windows.h"
#include "common/lookups/expression_functions.h"
#include "app/master/grid_cells.h"
#include "common/lookups/lookup_support.h"
#include "core/ansi.h"
#include "data/access/current_workspace.h"
#include "data/schema/schema_names.h"
#include "data/user/user_interface.h"
#include "dbf/workspace/workspace.h"
#include "documents/row_save.h"
#include "sales/invoices/invoice_kind.h"

#include <QApplication>

namespace bora::sales::invoices {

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

std::string overdueClause(const bora::Value& given)
{
    // Search criterion 103 starts false. Only a logical true adds the overdue clause; false, or a
    // value that is not logical, gives an empty clause.
    if (!given.isLogical() || !given.logical())
        return {};
    // Overdue means not paid and today on or after the due date that SCADENZA() gives.
    return "!FIELD -> pagato .AND. DATE() >= SCADENZA()";
}

void transfer(const app::DocumentHeader& invoice, QWidget* parent)
{
    // The invoice header is checked first; when it is no longer stored, the message is shown and
    // no transfer list opens.
    if (!documents::documentStillStored(invoice.ref)) {
        data::user().message(bora::ansi(documents::kDocumentGone));
        return;
    }
    // ACCOMP is read from the stored header just before the transfer. The lambda captures the same
    // value, so the condition text and the one-pass list always agree on delivered or undelivered
    // rows.
    const bool accompanying = logicalOf(documents::headerArea(invoice.ref).fieldValue(fields::ACCOMP));
    app::runOrderTransfer(
        kInvoices, invoice, transferCondition(accompanying),
        [accompanying](std::string_view customer) { return transferList(customer, accompanying); }, parent);
}

} // namespace

const app::DocumentWindows& windows()
{
    // Built once as a function-local static. addOnly lists id 108, which in headerFields is
    // ACCOMP. DATAPAG is written only when changed, and the list adds the paid column, whose click
    // goes through togglePaid, next to the payment date. The e-invoice buttons get false where
    // credit notes pass true. The agent's row list (109) takes the same trailing true as the
    // carrier list of delivery notes.
    static const app::DocumentWindows invoices(app::DocumentWindowsSpec{
        .kind = kInvoices,
        .listResource = QStringLiteral("FATTCLI"),
        .headerResource = QStringLiteral("FATTCLI2"),
        .rowsResource = QStringLiteral("FATTCLID"),
        .rowResource = QStringLiteral("FATTCLID2"),
        .searchResource = QStringLiteral("RFATTCLI"),
        .listLabel = "Fatture clienti - ",
        .rowsLabel = "Fattura n. ",
        .lookups = {{tables::CLIENTI, common::lookup::kClientiAlias, indexes::CLIENTI},
                    {tables::LISTCLI, common::lookup::kListcliAlias, indexes::LISTCLI},
                    {tables::MAGAZZINO, common::lookup::kMagazzinoAlias, indexes::MAGAZZINO},
                    {tables::ORDICLID, "ORDICLID_", indexes::ORDICLID2}},
        .headerFields = {{.id = 106, .field = fields::DATAPAG},
                         {.id = 107, .field = fields::ALIQIVA, .picture = "@Z 99%"},
                         {.id = 108, .field = fields::ACCOMP},
                         {.id = 109, .field = fields::NOTE}},
        .printDocument = "Stampa lista fatture clienti",
        .printHeading = "LISTA FATTURE CLIENTI",
        .transfer = transfer,
        .columns = {app::paidColumn(togglePaid),
                    {.column = {"DATA PAG.", 0, Qt::AlignCenter, app::dateCell<fields::DATAPAG>}}},
        .listButtons = app::einvoiceButtons(kInvoices, false),
        .searchCriteria = {{.id = 103, .initial = bora::Value(false), .condition = overdueClause}},
        .rowFields = {{.id = 108, .field = fields::AGENTE,
                       .lookup = app::LookupList{109, tables::AGENTI, indexes::AGENTI, fields::AGENTE, true}}},
        .addOnly = {108},
        .writtenWhenChanged = {fields::DATAPAG},
        .documentPrint = app::DocumentPrintSpec{.jobName = "Stampa fattura cliente",
                                                .title = "FATTURA N. ",
                                                .totalLabel = "TOTALE FATTURA",
                                                .vatSummary = true,
                                                .dueDate = [] { return common::SCADENZA(); }},
    });
    return invoices;
}

void FATTCLI(QWidget* parent)
{
    // The parent may be null; it is passed on unchanged.
    windows().list(parent);
}

void registerInvoicesAction()
{
    // The active window is looked up only when the action runs, so the list is parented to the
    // window active at that moment.
    app::registerAction(app::MenuAction::CustomerInvoices, [] { FATTCLI(QApplication::activeWindow()); });
}

} // namespace bora::sales::invoices
