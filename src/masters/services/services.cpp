// SPDX-License-Identifier: MIT
// The service file described on the master pattern.
#include "masters/services/services.h"

#include "app/action_registry.h"
#include "app/master/grid_cells.h"
#include "data/schema/schema_names.h"

#include <QApplication>

namespace bora::masters::services {
namespace {

namespace fields = data::fields;
using app::EditorField;

// Same TIPO values as the product file with the roles swapped: kService scopes the list and is
// stamped on new records.
constexpr std::string_view kService = "S";
constexpr std::string_view kProduct = "P";

// Services show only name and price; they carry no unit, VAT rate or stock.
const kit::BrowseColumn kColumns[] = {
    {"PRODOTTO", 150, Qt::AlignLeft, app::textCell<fields::PRODOTTO>},
    {"PREZZO", 90, Qt::AlignRight, app::amountCell<fields::PREZZO>},
};

// Name, description and price; the name fills an empty description as in the product editor.
const EditorField kFields[] = {
    {.id = 101, .field = fields::PRODOTTO, .valid = common::isItemName, .fillsWhenEmpty = fields::DESCRIZ},
    {.id = 102, .field = fields::DESCRIZ, .valid = common::isFilled},
    {.id = 103, .field = fields::PREZZO, .picture = "@ZE 99,999,999.99"},
};

// Only the two contains criteria; there is no stock criterion for services.
const app::SearchCriterion kCriteria[] = {
    {101, bora::Value(std::string(35, ' ')),
     [](const bora::Value& v) { return app::containsCondition(v, "prodotto"); }},
    {102, bora::Value(std::string(35, ' ')),
     [](const bora::Value& v) { return app::containsCondition(v, "descriz"); }},
};

// The heading says SERVIZIO, but the column still reads the shared PRODOTTO field.
const app::PrintColumn kPrintColumns[] = {
    {"SERVIZIO", fields::PRODOTTO, {}, 20},
    {"PREZZO", fields::PREZZO, "@EZ 99,999,999.99", 10},
};

// No event factory, so the print adds no total after the last row.
const app::ListPrintSpec kPrint{"Stampa servizi", "LISTA SERVIZI", kPrintColumns};

// Only stamps TIPO "S" on a new record; the edited copies go unused because services keep no stock
// date.
void beforeWrite(dbf::workspace::WorkArea& area, app::MasterRecord&, bool isNew)
{
    if (isNew)
        area.putField(fields::TIPO, bora::Value(std::string(kService)));
}

} // namespace

// A name matching an "S" record is refused first as a duplicate service, one matching a "P" record
// as a product already in MAGAZZINO.
const app::MasterEditorSpec& editorSpec()
{
    // No defaults: a new service starts with no preset values.
    static const app::MasterEditorSpec spec{
        .resource = QStringLiteral("SERVIZIO"),
        .table = data::tables::MAGAZZINO,
        .fields = kFields,
        .nameField = fields::PRODOTTO,
        .duplicates = {{kService, "Servizio già presente."}, {kProduct, "Nome servizio già presente in magazzino."}},
        .beforeWrite = beforeWrite,
    };
    return spec;
}

const app::MasterListSpec& listSpec()
{
    // Scoped to TIPO "S", so the same MAGAZZINO table and index show only services here.
    static const app::MasterListSpec spec{
        .resource = QStringLiteral("SERVIZI"),
        .label = "Servizi - ",
        .shown = {data::tables::MAGAZZINO, {}, data::indexes::MAGAZZINO},
        .scope = std::string(kService),
        .columns = kColumns,
        .edit = SERVIZIO,
        .search = app::SearchSpec{QStringLiteral("RSERVIZI"), kCriteria},
        .print = kPrint,
    };
    return spec;
}

void SERVIZI(QWidget* parent)
{
    app::runMasterList(listSpec(), parent);
}

bool SERVIZIO(bool add, QWidget* parent)
{
    return app::runMasterEditor(editorSpec(), add, parent);
}

bool RICERCA(QWidget* parent)
{
    // The search is always set in listSpec, so dereferencing it is sound here.
    return app::runSearch(*listSpec().search, parent);
}

void STAMPA(bool preview)
{
    app::printList(kPrint, preview);
}

void registerServicesAction()
{
    // The active window is read when the action fires.
    app::registerAction(app::MenuAction::Services, [] { SERVIZI(QApplication::activeWindow()); });
}

} // namespace bora::masters::services
