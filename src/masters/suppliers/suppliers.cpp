// SPDX-License-Identifier: MIT
// The supplier file and the suppliers' price lists described on the master pattern.
#include "masters/suppliers/suppliers.h"

#include "app/action_registry.h"
#include "app/master/counterpart.h"
#include "app/master/delete_with_rows.h"
#include "common/lookups/choice_lists.h"
#include "common/lookups/product_lookups.h"
#include "data/schema/schema_names.h"
#include "masters/shared/price_list_layout.h"

#include <QApplication>

namespace bora::masters::suppliers {
namespace {

namespace fields = data::fields;
namespace tables = data::tables;
namespace indexes = data::indexes;
using app::EditorField;

// Supplier-only controls 116 and 117, appended after the shared counterpart fields.
const EditorField kOwnFields[] = {
    {.id = 116, .field = fields::BANCA},
    {.id = 117, .field = fields::NOTE},
};

// Built once; the static vector keeps the fields alive for editorSpec, which holds them for the
// life of the program.
const std::vector<EditorField>& supplierFields()
{
    static const std::vector<EditorField> all = app::counterpartFields(fields::FORNITORE, kOwnFields);
    return all;
}

// The product text starts as 35 blanks and becomes a condition on suppliers owning a row with that
// product; the choices come from common::ALISTFOR() and must pass common::isNotHeading.
const app::SearchCriterion kCriteria[] = {
    {101, bora::Value(std::string(35, ' ')),
     [](const bora::Value& v) { return app::ownsRowCondition(v, "HALISTFOR", 35); }, common::isNotHeading,
     [] { return common::ALISTFOR(); }},
};

// Every row value is typed, SERVIZIO included, and the product is not checked against the product
// file.
const EditorField kRowFields[] = {
    {.id = 101, .field = fields::PRODOTTO, .valid = common::isItemName, .fillsWhenEmpty = fields::DESCRIZ},
    {.id = 102, .field = fields::DESCRIZ, .valid = common::isFilled},
    {.id = 103, .field = fields::UNITA},
    {.id = 104, .field = fields::PREZZO, .picture = "@ZE 99,999,999.99"},
    {.id = 105, .field = fields::SCONTO, .picture = "@Z 99%"},
    {.id = 106, .field = fields::ALIQIVA, .picture = "@Z 99%"},
    {.id = 107, .field = fields::SERVIZIO},
};

// Same defaults as a new product: unit "Pz" and the VAT rate from common::ALIQIVA().
void newRow(app::MasterRecord& copies)
{
    copies[fields::UNITA] = bora::Value(std::string("Pz"));
    copies[fields::ALIQIVA] = bora::Value(common::ALIQIVA());
}

// A single duplicate rule with an empty type key, so any row with the same product in the list is
// refused; there is no beforeWrite hook.
const app::MasterEditorSpec& rowEditorSpec()
{
    static const app::MasterEditorSpec spec{
        .resource = QStringLiteral("LISTFOR2"),
        .table = tables::LISTFOR,
        .fields = kRowFields,
        .nameField = fields::PRODOTTO,
        .duplicates = {{"", "Prodotto già presente."}},
        .defaults = newRow,
    };
    return spec;
}

// The extra list button opens the price list of the supplier under the cursor, the owner being
// read from the FORNITORE field.
void openPriceList(QWidget* parent)
{
    LISTFOR(app::currentOwner(fields::FORNITORE), parent);
}

} // namespace

const app::MasterEditorSpec& editorSpec()
{
    // Its fields come from supplierFields, so the counterpart fields and the two own fields are
    // shared with no copy made here.
    static const app::MasterEditorSpec spec{
        .resource = QStringLiteral("FORNITORE"),
        .table = tables::FORNITORI,
        .fields = supplierFields(),
        .nameField = fields::FORNITORE,
        .duplicates = {{"", "Fornitore già presente."}},
    };
    return spec;
}

const app::MasterListSpec& listSpec()
{
    // Static vectors so the spec's columns stay valid after this function returns; both are built
    // from the shared counterpart layout under the FORNITORE heading.
    static const std::vector<kit::BrowseColumn> columns = app::counterpartColumns("FORNITORE", fields::FORNITORE);
    static const std::vector<app::PrintColumn> printColumns =
        app::counterpartPrintColumns("FORNITORE", fields::FORNITORE);
    // LISTFOR is opened as LISTFOR_ before FORNITORI for the search; deleting goes through ELIMINA
    // and the extra button through openPriceList.
    static const app::MasterListSpec spec{
        .resource = QStringLiteral("FORNITORI"),
        .label = "Fornitori - ",
        .lookups = {{tables::LISTFOR, "LISTFOR_", indexes::LISTFOR}},
        .shown = {tables::FORNITORI, {}, indexes::FORNITORI},
        .columns = columns,
        .edit = FORNITORE,
        .remove = ELIMINA,
        .search = app::SearchSpec{QStringLiteral("RFORNITORI"), kCriteria},
        .print = {.document = "Stampa lista fornitori", .header = "LISTA FORNITORI", .columns = printColumns},
        .extra = openPriceList,
    };
    return spec;
}

const app::OwnedRowsSpec& priceListSpec()
{
    // Rows are tied to their supplier through ownerField; ownerGone is the message when the owner
    // no longer exists, and the editor is fetched through rowEditorSpec.
    static const app::OwnedRowsSpec spec{
        .resource = QStringLiteral("LISTFOR"),
        .shown = {tables::LISTFOR, {}, indexes::LISTFOR},
        .ownerField = fields::FORNITORE,
        .title = "Listino di ",
        .columns = priceListColumns(),
        .editor = rowEditorSpec,
        .ownerGone = "Fornitore non più presente.",
        .document = "Stampa listino fornitore",
        .header = "LISTINO DI ",
        .printColumns = priceListPrintColumns(),
    };
    return spec;
}

void FORNITORI(QWidget* parent)
{
    app::runMasterList(listSpec(), parent);
}

bool FORNITORE(bool add, QWidget* parent)
{
    return app::runMasterEditor(editorSpec(), add, parent);
}

bool ELIMINA()
{
    // Deletes the current supplier together with the LISTFOR rows found through its index.
    return app::deleteWithRows({tables::LISTFOR, indexes::LISTFOR});
}

bool RICERCA(QWidget* parent)
{
    return app::runSearch(*listSpec().search, parent);
}

void STAMPA(bool preview)
{
    // Prints with the list description built in listSpec.
    app::printList(listSpec().print, preview);
}

void LISTFOR(const app::RowOwner& owner, QWidget* parent)
{
    app::runOwnedRows(priceListSpec(), owner, parent);
}

bool LISTFOR2(const app::RowOwner& owner, bool add, QWidget* parent)
{
    // Each call derives the row editor from the price-list description and the given owner.
    return app::runMasterEditor(app::ownedRowEditor(priceListSpec(), owner), add, parent);
}

void registerSuppliersAction()
{
    // The active window is read when the action fires.
    app::registerAction(app::MenuAction::Suppliers, [] { FORNITORI(QApplication::activeWindow()); });
}

} // namespace bora::masters::suppliers
