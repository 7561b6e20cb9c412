// SPDX-License-Identifier: MIT
// The customer file and the customers' price lists described on the master pattern.
#include "masters/customers/customers.h"

#include "app/action_registry.h"
#include "app/master/counterpart.h"
#include "app/master/delete_with_rows.h"
#include "common/lookups/choice_lists.h"
#include "common/lookups/product_lookups.h"
#include "masters/customers/customer_einvoice.h"
#include "data/schema/schema_names.h"
#include "masters/shared/price_list_layout.h"

#include <QApplication>

namespace bora::masters::customers {
namespace {

namespace fields = data::fields;
namespace tables = data::tables;
namespace indexes = data::indexes;
using app::EditorField;

// The customer's own controls 116 and 117, after the shared counterpart controls.
const EditorField kOwnFields[] = {
    {.id = 116, .field = fields::LISTESC},
    {.id = 117, .field = fields::NOTE},
};

const std::vector<EditorField>& customerFields()
{
    // Built once on the first call; editorSpec uses this same vector each time.
    static const std::vector<EditorField> all = app::counterpartFields(fields::CLIENTE, kOwnFields);
    return all;
}

// Control 101 starts as 35 blanks; the condition comes from ownsRowCondition with "HALISTCLI" and
// width 35, the entry is checked by isNotHeading and offers the AMAGAZZINO choices.
const app::SearchCriterion kCriteria[] = {
    {101, bora::Value(std::string(35, ' ')),
     [](const bora::Value& v) { return app::ownsRowCondition(v, "HALISTCLI", 35); }, common::isNotHeading,
     common::AMAGAZZINO},
};

// Choosing a product takes its description, unit, price and VAT rate from the product file.
void loadProduct(app::MasterRecord& copies)
{
    // The product name is trimmed of padding before the lookups, which take the bare name.
    const std::string product = copies.trimmed(fields::PRODOTTO);
    copies[fields::DESCRIZ] = bora::Value(common::DESCMAGA(product));
    copies[fields::UNITA] = bora::Value(common::UNITMAGA(product));
    copies[fields::PREZZO] = bora::Value(common::PREZMAGA(product));
    // The discount goes back to 0, so one typed for the product chosen before does not carry over.
    copies[fields::SCONTO] = bora::Value(0.0);
    copies[fields::ALIQIVA] = bora::Value(common::IVAMAGA(product));
}

// The description is read-only yet must be filled, so only a chosen product (through loadProduct)
// can fill it; unit and VAT rate are disabled and also come from the product.
const EditorField kRowFields[] = {
    {.id = 101, .field = fields::PRODOTTO, .valid = common::isItemName, .choices = common::AMAGAZZINO,
     .changed = loadProduct},
    {.id = 102, .field = fields::DESCRIZ, .valid = common::isFilled, .readOnly = true},
    {.id = 103, .field = fields::UNITA, .disabled = true},
    {.id = 104, .field = fields::PREZZO, .picture = "@ZE 99,999,999.99"},
    {.id = 105, .field = fields::SCONTO, .picture = "@Z 99%"},
    {.id = 106, .field = fields::ALIQIVA, .picture = "@Z 99%", .disabled = true},
};

void newRow(app::MasterRecord& copies)
{
    // A new row starts with unit "Pz" and the rate ALIQIVA gives until a product is chosen.
    copies[fields::UNITA] = bora::Value(std::string("Pz"));
    copies[fields::ALIQIVA] = bora::Value(common::ALIQIVA());
}

void markService(dbf::workspace::WorkArea& area, app::MasterRecord& copies, bool)
{
    // SERVIZIO is true only when the product's type is "S"; the new-record flag is ignored, so it
    // is set again on every write.
    area.putField(fields::SERVIZIO, bora::Value(common::TIPOMAGA(copies.trimmed(fields::PRODOTTO)) == "S"));
}

const app::MasterEditorSpec& rowEditorSpec()
{
    // The row editor refuses a product already on the price list with "Prodotto già presente.".
    static const app::MasterEditorSpec spec{
        .resource = QStringLiteral("LISTCLI2"),
        .table = tables::LISTCLI,
        .fields = kRowFields,
        .nameField = fields::PRODOTTO,
        .duplicates = {{"", "Prodotto già presente."}},
        .defaults = newRow,
        .beforeWrite = markService,
    };
    return spec;
}

void openPriceList(QWidget* parent)
{
    // Opens the price list of the customer current in the list window.
    LISTCLI(app::currentOwner(fields::CLIENTE), parent);
}

} // namespace

const app::MasterEditorSpec& editorSpec()
{
    static const app::MasterEditorSpec spec{
        .resource = QStringLiteral("CLIENTE"),
        .table = tables::CLIENTI,
        .fields = customerFields(),
        .nameField = fields::CLIENTE,
        .duplicates = {{"", "Cliente già presente."}},
        // A renamed customer keeps its electronic-invoice data, kept by code and name.
        .beforeWrite =
            [](dbf::workspace::WorkArea& stored, app::MasterRecord& copies, bool isNew) {
                // Only an existing customer can be renamed; the new name goes padded, and
                // renameEinvoiceData leaves everything as it is when it equals the stored name.
                if (!isNew)
                    renameEinvoiceData(stored.fieldValue(fields::CODICE).text(),
                                       stored.fieldValue(fields::CLIENTE).text(), copies.padded(fields::CLIENTE));
            },
        .buttons = {{203, [](dbf::workspace::WorkArea& stored, QWidget* dialog) { CLIENTEFE(stored, dialog); }}},
    };
    return spec;
}

const app::MasterListSpec& listSpec()
{
    static const std::vector<kit::BrowseColumn> columns = app::counterpartColumns("CLIENTE", fields::CLIENTE);
    static const std::vector<app::PrintColumn> printColumns = app::counterpartPrintColumns("CLIENTE", fields::CLIENTE);
    // MAGAZZINO_ and LISTCLI_ are opened as lookups with the list; delete runs ELIMINA, search
    // uses the RCLIENTI dialog with kCriteria, and the extra button opens the current customer's
    // price list.
    static const app::MasterListSpec spec{
        .resource = QStringLiteral("CLIENTI"),
        .label = "Clienti - ",
        .lookups = {{tables::MAGAZZINO, "MAGAZZINO_", indexes::MAGAZZINO},
                    {tables::LISTCLI, "LISTCLI_", indexes::LISTCLI}},
        .shown = {tables::CLIENTI, {}, indexes::CLIENTI},
        .columns = columns,
        .edit = CLIENTE,
        .remove = ELIMINA,
        .search = app::SearchSpec{QStringLiteral("RCLIENTI"), kCriteria},
        .print = {.document = "Stampa lista clienti", .header = "LISTA CLIENTI", .columns = printColumns},
        .extra = openPriceList,
    };
    return spec;
}

const app::OwnedRowsSpec& priceListSpec()
{
    // The editor is given as a function, so rowEditorSpec builds its spec on first use; ownerGone
    // is the message when the owning customer is no longer there.
    static const app::OwnedRowsSpec spec{
        .resource = QStringLiteral("LISTCLI"),
        .shown = {tables::LISTCLI, {}, indexes::LISTCLI},
        .ownerField = fields::CLIENTE,
        .title = "Listino di ",
        .columns = priceListColumns(),
        .editor = rowEditorSpec,
        .ownerGone = "Cliente non più presente.",
        .document = "Stampa listino cliente",
        .header = "LISTINO DI ",
        .printColumns = priceListPrintColumns(),
    };
    return spec;
}

void CLIENTI(QWidget* parent)
{
    app::runMasterList(listSpec(), parent);
}

bool CLIENTE(bool add, QWidget* parent)
{
    return app::runMasterEditor(editorSpec(), add, parent);
}

bool ELIMINA()
{
    // Deletes the customer together with its LISTCLI rows, found through the LISTCLI index.
    return app::deleteWithRows({tables::LISTCLI, indexes::LISTCLI});
}

bool RICERCA(QWidget* parent)
{
    // search is always set in listSpec, so the dereference has a value.
    return app::runSearch(*listSpec().search, parent);
}

void STAMPA(bool preview)
{
    // Prints with the same description as the list's print button.
    app::printList(listSpec().print, preview);
}

void LISTCLI(const app::RowOwner& owner, QWidget* parent)
{
    // owner names the customer whose LISTCLI rows are shown.
    app::runOwnedRows(priceListSpec(), owner, parent);
}

bool LISTCLI2(const app::RowOwner& owner, bool add, QWidget* parent)
{
    // ownedRowEditor derives the row editor for this owner from priceListSpec; true when a row was
    // written.
    return app::runMasterEditor(app::ownedRowEditor(priceListSpec(), owner), add, parent);
}

void registerCustomersAction()
{
    // The active window is read when the action fires and may be null.
    app::registerAction(app::MenuAction::Customers, [] { CLIENTI(QApplication::activeWindow()); });
}

} // namespace bora::masters::customers
