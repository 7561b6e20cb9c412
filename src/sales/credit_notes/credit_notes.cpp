// SPDX-License-Identifier: MIT
// The credit notes described on the shared document windows.
#include "sales/credit_notes/credit_notes.h"

#include "app/action_registry.h"
#include "app/einvoice/einvoice_windows.h"
#include "common/lookups/expression_functions.h"
#include "common/lookups/lookup_support.h"
#include "data/schema/schema_names.h"
#include "sales/credit_notes/credit_note_kind.h"

#include <QApplication>

namespace bora::sales::credit_notes {

namespace fields = data::fields;
namespace tables = data::tables;
namespace indexes = data::indexes;

// Built once, on the first call, as a function-local static; every later call returns the same
// object, so NOTECLI and the tests drive the very same windows.
const app::DocumentWindows& windows()
{
    // Unlike delivery notes and invoices, the spec has no transfer, since a credit note takes
    // nothing over. The header editor gets the VAT rate (id 106, shown through "@Z 99%") and the
    // notes (107). The row editor gets the agent (108) with its list (109) from AGENTI. The due
    // date is wrapped in a lambda, so SCADENZA runs each time the print asks for it rather than
    // once when the static is built.
    static const app::DocumentWindows notes(app::DocumentWindowsSpec{
        .kind = kCreditNotes,
        .listResource = QStringLiteral("NOTECLI"),
        .headerResource = QStringLiteral("NOTECLI2"),
        .rowsResource = QStringLiteral("NOTECLID"),
        .rowResource = QStringLiteral("NOTECLID2"),
        .searchResource = QStringLiteral("RNOTECLI"),
        .listLabel = "Note di credito - ",
        .rowsLabel = "Nota di credito n. ",
        .lookups = {{tables::CLIENTI, common::lookup::kClientiAlias, indexes::CLIENTI},
                    {tables::LISTCLI, common::lookup::kListcliAlias, indexes::LISTCLI},
                    {tables::MAGAZZINO, common::lookup::kMagazzinoAlias, indexes::MAGAZZINO}},
        .headerFields = {{.id = 106, .field = fields::ALIQIVA, .picture = "@Z 99%"},
                         {.id = 107, .field = fields::NOTE}},
        .printDocument = "Stampa lista note di credito",
        .printHeading = "LISTA NOTE DI CREDITO",
        .listButtons = app::einvoiceButtons(kCreditNotes, true),
        .rowFields = {{.id = 108, .field = fields::AGENTE,
                       .lookup = app::LookupList{109, tables::AGENTI, indexes::AGENTI, fields::AGENTE}}},
        .documentPrint = app::DocumentPrintSpec{.jobName = "Stampa nota di credito",
                                                .title = "NOTA DI CREDITO N. ",
                                                .totalLabel = "TOTALE NOTA DI CREDITO",
                                                .vatSummary = true,
                                                .dueDate = [] { return common::SCADENZA(); }},
    });
    return notes;
}

void NOTECLI(QWidget* parent)
{
    // The parent may be null; it is handed unchanged to the shared list.
    windows().list(parent);
}

void registerCreditNotesAction()
{
    // QApplication::activeWindow() is read inside the lambda, so the list is parented to the
    // window active when the action fires, not at registration; it may be null when no window is
    // active.
    app::registerAction(app::MenuAction::CreditNotes, [] { NOTECLI(QApplication::activeWindow()); });
}

} // namespace bora::sales::credit_notes
