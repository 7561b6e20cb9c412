// SPDX-License-Identifier: MIT
// The journal's miscellaneous movements described on the master pattern.
#include "journal/journal_entries.h"

#include "app/action_registry.h"
#include "app/master/grid_cells.h"
#include "common/format/number_strings.h"
#include "common/lookups/document_totals.h"
#include "common/lookups/fixed_lists.h"
#include "common/lookups/lookup_support.h"
#include "common/lookups/product_lookups.h"
#include "common/validation/field_rules.h"
#include "data/access/current_workspace.h"
#include "data/schema/schema_names.h"

#include <QApplication>

namespace bora::journal {
namespace {

namespace fields = data::fields;
using app::EditorField;
using common::lookup::numberOf;
using dbf::workspace::WorkArea;

// VAT and total come from IMPONIB and ALIQIVA, not from stored fields, so the grid and the print
// show the same figures.
double vatOf(WorkArea& area)
{
    return common::IVA(numberOf(area.fieldValue(fields::IMPONIB)), numberOf(area.fieldValue(fields::ALIQIVA)));
}

double totalOf(WorkArea& area)
{
    return common::TOTALE(numberOf(area.fieldValue(fields::IMPONIB)), numberOf(area.fieldValue(fields::ALIQIVA)));
}

// IVA and TOTALE are worked out for each record shown; the other columns read stored fields.
const kit::BrowseColumn kColumns[] = {
    {"DATA", 70, Qt::AlignCenter, app::dateCell<fields::DATA>},
    {"CONTO", 60, Qt::AlignLeft, app::textCell<fields::CONTO>},
    {"DESCRIZIONE", 160, Qt::AlignLeft, app::textCell<fields::DESCRIZ>},
    {"IMPONIBILE", 100, Qt::AlignRight, app::amountCell<fields::IMPONIB>},
    {"IVA", 100, Qt::AlignRight, [](WorkArea& area) { return kit::BrowseCell{common::ENSTR(bora::Value(vatOf(area)))}; }},
    {"TOTALE", 0, Qt::AlignRight,
     [](WorkArea& area) { return kit::BrowseCell{common::ENSTR(bora::Value(totalOf(area)))}; }},
};

// A value that is not a number fails as well as zero.
bool isNotZero(const bora::Value& value)
{
    return value.isNumber() && value.number() != 0.0;
}

// Each id ties a field to its control in the editor resource; CONTO offers the choices of ACONTI.
const EditorField kFields[] = {
    {.id = 101, .field = fields::DATA, .valid = common::isFilled},
    {.id = 102, .field = fields::CONTO, .valid = common::isFilled, .choices = common::ACONTI},
    {.id = 103, .field = fields::DESCRIZ, .valid = common::isFilled},
    {.id = 104, .field = fields::IMPONIB, .picture = "@ZE 99,999,999.99", .valid = isNotZero},
    {.id = 105, .field = fields::ALIQIVA, .picture = "@Z 99%"},
    {.id = 106, .field = fields::NOTE},
};

// Criteria 101 and 102 start from empty dates and bound the date from and to; 103 starts from 35
// blanks and looks for the text inside descriz.
const app::SearchCriterion kCriteria[] = {
    {101, bora::Value(bora::Date()), app::fromDateCondition},
    {102, bora::Value(bora::Date()), app::toDateCondition},
    {103, bora::Value(std::string(35, ' ')),
     [](const bora::Value& given) { return app::containsCondition(given, "descriz"); }},
};

// Shared by the list window and RICERCA, so both search the same way.
const app::SearchSpec kSearch{QStringLiteral("RPRIMANOTA"), kCriteria};

constexpr std::string_view kAmountPicture = "@E 99,999,999.99";

// IVA and TOTALE are computed from the current record as each one prints; the three amount columns
// are summed under TOTALI.
const app::PrintColumn kPrintColumns[] = {
    {.title = "DATA", .field = fields::DATA, .align = "CENTER"},
    {.title = "CONTO", .field = fields::CONTO},
    {.title = "DESCRIZIONE", .field = fields::DESCRIZ},
    {.title = "IMPONIBILE", .field = fields::IMPONIB, .picture = kAmountPicture, .width = 10, .align = "RIGHT",
     .total = true},
    {.title = "IVA", .field = {}, .picture = kAmountPicture, .width = 10, .align = "RIGHT",
     .computed = [] { return bora::Value(vatOf(data::workspace().currentArea())); }, .total = true},
    {.title = "TOTALE", .field = {}, .picture = kAmountPicture, .width = 10, .align = "RIGHT",
     .computed = [] { return bora::Value(totalOf(data::workspace().currentArea())); }, .total = true},
};

const app::ListPrintSpec kPrint{
    .document = "Stampa lista primanota varie",
    .header = "LISTA PRIMANOTA VARIE",
    .columns = kPrintColumns,
    .totalsLabel = "TOTALI",
};

} // namespace

const app::MasterEditorSpec& editorSpec()
{
    // Built once on the first call; the returned reference stays valid for the program's life.
    static const app::MasterEditorSpec spec{
        .resource = QStringLiteral("PRIMANOTA2"),
        .table = data::tables::PRIMANOTA,
        .fields = kFields,
        .nameField = {},
        .defaults =
            [](app::MasterRecord& copies) {
                // Only a new movement gets these: today's date and the VAT rate from the
                // parameters.
                copies[fields::DATA] = bora::Value(bora::Date::today());
                copies[fields::ALIQIVA] = bora::Value(common::ALIQIVA());
            },
    };
    return spec;
}

const app::MasterListSpec& listSpec()
{
    // Editing from the list opens PRIMANOTA2; typing does not search, and delete stays enabled
    // even on an empty list.
    static const app::MasterListSpec spec{
        .resource = QStringLiteral("PRIMANOTA"),
        .label = "Primanota varie - ",
        .shown = {data::tables::PRIMANOTA, {}, data::indexes::PRIMANOTA},
        .columns = kColumns,
        .typingSearches = false,
        .edit = PRIMANOTA2,
        .deleteAlwaysEnabled = true,
        .search = kSearch,
        .print = kPrint,
    };
    return spec;
}

void PRIMANOTA(QWidget* parent)
{
    app::runMasterList(listSpec(), parent);
}

bool PRIMANOTA2(bool add, QWidget* parent)
{
    // Returns what the editor returns: true when the movement was written.
    return app::runMasterEditor(editorSpec(), add, parent);
}

bool RICERCA(QWidget* parent)
{
    // Runs the same search the list window uses.
    return app::runSearch(kSearch, parent);
}

void STAMPA(bool preview)
{
    app::printList(kPrint, preview);
}

void registerJournalEntriesAction()
{
    // The active window is looked up when the action runs, not when it is registered.
    app::registerAction(app::MenuAction::JournalEntries, [] { PRIMANOTA(QApplication::activeWindow()); });
}

} // namespace bora::journal
