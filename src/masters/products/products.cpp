// SPDX-License-Identifier: MIT
// The product file described on the master pattern: columns, fields, checks, search, print.
#include "masters/products/products.h"

#include "app/action_registry.h"
#include "app/master/grid_cells.h"
#include "common/format/number_strings.h"
#include "common/lookups/product_lookups.h"
#include "data/access/current_workspace.h"
#include "data/schema/schema_names.h"

#include <QApplication>
#include <memory>

namespace bora::masters::products {
namespace {

namespace fields = data::fields;
using app::EditorField;
using dbf::workspace::WorkArea;

// TIPO values that split the shared MAGAZZINO table: kProduct scopes this list and is stamped on
// new records, and both key the duplicate-name checks of the editor.
constexpr std::string_view kProduct = "P";
constexpr std::string_view kService = "S";

// Each grid column pairs a heading, a width, an alignment and a cell function that reads one field
// of the current record.
const kit::BrowseColumn kColumns[] = {
    {"PRODOTTO", 150, Qt::AlignLeft, app::textCell<fields::PRODOTTO>},
    {"UNITA'", 50, Qt::AlignHCenter, app::textCell<fields::UNITA>},
    {"PREZZO", 90, Qt::AlignRight, app::amountCell<fields::PREZZO>},
    {"IVA%", 40, Qt::AlignRight, app::blankZeroCell<fields::ALIQIVA>},
    {"GIACENZA", 70, Qt::AlignRight, app::quantityCell<fields::GIACENZA>},
    {"SCORTA", 70, Qt::AlignRight, app::blankZeroCell<fields::SCORTA>},
    {"AGG.GIAC.", 0, Qt::AlignHCenter, app::dateCell<fields::AGGGIA>},
};

// Editor controls by dialog id; AGGGIA is shown but disabled because beforeWrite sets it whenever
// the stock changes, and the name fills DESCRIZ when the description is left empty.
const EditorField kFields[] = {
    {.id = 101, .field = fields::PRODOTTO, .valid = common::isItemName, .fillsWhenEmpty = fields::DESCRIZ},
    {.id = 102, .field = fields::DESCRIZ, .valid = common::isFilled},
    {.id = 103, .field = fields::UNITA},
    {.id = 104, .field = fields::PREZZO, .picture = "@ZE 99,999,999.99"},
    {.id = 105, .field = fields::ALIQIVA, .picture = "@Z 99%"},
    {.id = 106, .field = fields::GIACENZA, .picture = "@Z 99999"},
    {.id = 107, .field = fields::SCORTA, .picture = "@Z 99999"},
    {.id = 108, .field = fields::AGGGIA, .disabled = true},
};

// Search controls 101 and 102 start as 35 blanks and each turns its text into a contains condition
// on its own field; control 103 starts unchecked.
const app::SearchCriterion kCriteria[] = {
    {101, bora::Value(std::string(35, ' ')),
     [](const bora::Value& v) { return app::containsCondition(v, "prodotto"); }},
    {102, bora::Value(std::string(35, ' ')),
     [](const bora::Value& v) { return app::containsCondition(v, "descriz"); }},
    {103, bora::Value(false),
     [](const bora::Value& v) {
         // Only a checked logical box yields the stock-below-minimum condition; an unchecked or
         // non-logical value yields an empty condition.
         return std::string(v.isLogical() && v.logical() ? "FIELD -> giacenza < FIELD -> scorta" : "");
     }},
};

// Print columns: heading, field, then the optional picture, width and alignment.
const app::PrintColumn kPrintColumns[] = {
    {"PRODOTTO", fields::PRODOTTO, {}, 20},
    {"UNITA'", fields::UNITA, {}, {}, "CENTER"},
    {"PREZZO", fields::PREZZO, "@EZ 99,999,999.99", 10},
    {"IVA%", fields::ALIQIVA, "@Z"},
    {"GIACENZA", fields::GIACENZA},
    {"SCORTA", fields::SCORTA},
    {"AGG.GIAC.", fields::AGGGIA, {}, {}, "CENTER"},
};

// The value of the printed stock: price x stock added before each row, "Valore: " after the last.
print::ReportEvents stockValue(print::TReport& report)
{
    // The running total sits behind a shared pointer so both event lambdas see the same value
    // after this function returns; each call to stockValue starts a fresh total at 0.
    auto value = std::make_shared<double>(0.0);
    print::ReportEvents events;
    // Runs before each printed row on the current area, so it relies on the report positioning
    // that area on the row being printed; a price of 2.50 with a stock of 4 adds 10.
    events.bStartLine = [value] {
        WorkArea& area = data::workspace().currentArea();
        *value += area.fieldValue(fields::PREZZO).number() * area.fieldValue(fields::GIACENZA).number();
    };
    // The report is captured by reference, so it must outlive these events.
    events.bEnd = [&report, value] {
        std::string amount = common::ENSTR(bora::Value(*value));
        // Drops the leading blanks of the formatted amount so it follows the label directly; an
        // all-blank string is cleared entirely.
        amount.erase(0, amount.find_first_not_of(' '));
        // Closes the last row's line and opens a new one so the total prints on its own line, in
        // style 2, which movement_report names bold.
        report.EndLine();
        report.StartLine();
        report.Say(1, "Valore: " + amount, 2);
        report.EndLine();
    };
    return events;
}

// Document name, page header, columns and the event factory that adds the stock value at the end.
const app::ListPrintSpec kPrint{"Stampa magazzino", "LISTA PRODOTTI DI MAGAZZINO", kPrintColumns, stockValue};

// Defaults for a new product: unit "Pz" and the VAT rate from common::ALIQIVA().
void newProduct(app::MasterRecord& copies)
{
    copies[fields::UNITA] = bora::Value(std::string("Pz"));
    copies[fields::ALIQIVA] = bora::Value(common::ALIQIVA());
}

// The type goes straight onto the area, not into the edited copies, so a new record always lands
// in the product scope.
void beforeWrite(WorkArea& area, app::MasterRecord& copies, bool isNew)
{
    if (isNew)
        area.putField(fields::TIPO, bora::Value(std::string(kProduct)));
    // The copies hold the edited values while the area still holds the stored ones: stored 10 and
    // edited 12 dates the stock today, while an equal stock keeps the old date.
    if (copies[fields::GIACENZA].number() != area.fieldValue(fields::GIACENZA).number())
        copies[fields::AGGGIA] = bora::Value(bora::Date::today());
}

} // namespace

// Built once on first call; a name matching a "P" record is refused with the first message, one
// matching an "S" record with the second.
const app::MasterEditorSpec& editorSpec()
{
    static const app::MasterEditorSpec spec{
        .resource = QStringLiteral("MAGAZZINO2"),
        .table = data::tables::MAGAZZINO,
        .fields = kFields,
        .nameField = fields::PRODOTTO,
        .duplicates = {{kProduct, "Prodotto già presente."}, {kService, "Nome prodotto già presente nei servizi."}},
        .defaults = newProduct,
        .beforeWrite = beforeWrite,
    };
    return spec;
}

// The scope keeps the window on TIPO "P" records of MAGAZZINO, while services live in the same
// table under "S".
const app::MasterListSpec& listSpec()
{
    static const app::MasterListSpec spec{
        .resource = QStringLiteral("MAGAZZINO"),
        .label = "Magazzino - ",
        .shown = {data::tables::MAGAZZINO, {}, data::indexes::MAGAZZINO},
        .scope = std::string(kProduct),
        .columns = kColumns,
        .edit = MAGAZZINO2,
        .search = app::SearchSpec{QStringLiteral("RMAGAZZINO"), kCriteria},
        .print = kPrint,
    };
    return spec;
}

void MAGAZZINO(QWidget* parent)
{
    // Runs the generic list window over the product description.
    app::runMasterList(listSpec(), parent);
}

bool MAGAZZINO2(bool add, QWidget* parent)
{
    // Opens the generic editor on the product description; true when the record was written.
    return app::runMasterEditor(editorSpec(), add, parent);
}

bool RICERCA(QWidget* parent)
{
    // The search is always set in listSpec, so dereferencing it is sound here.
    return app::runSearch(*listSpec().search, parent);
}

void STAMPA(bool preview)
{
    // Prints with kPrint, so the stock value follows the last row.
    app::printList(kPrint, preview);
}

void registerProductsAction()
{
    // The active window is read when the action fires, not when it is registered.
    app::registerAction(app::MenuAction::Products, [] { MAGAZZINO(QApplication::activeWindow()); });
}

} // namespace bora::masters::products
