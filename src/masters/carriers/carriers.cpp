// SPDX-License-Identifier: MIT
// The carrier file described on the master pattern.
#include "masters/carriers/carriers.h"

#include "app/action_registry.h"
#include "app/master/grid_cells.h"
#include "common/lookups/fixed_lists.h"
#include "data/schema/schema_names.h"

#include <QApplication>

namespace bora::masters::carriers {
namespace {

namespace fields = data::fields;
using app::EditorField;

const kit::BrowseColumn kColumns[] = {
    {"VETTORE", 150, Qt::AlignLeft, app::textCell<fields::VETTORE>},
    {"INDIRIZZO", 150, Qt::AlignLeft, app::textCell<fields::INDIRIZZO>},
    {"CITTA'", 100, Qt::AlignLeft, app::textCell<fields::CITTA>},
    {"C.A.P.", 50, Qt::AlignLeft, app::textCell<fields::CAP>},
    {"PR.", 30, Qt::AlignLeft, app::textCell<fields::PROVINCIA>},
    {"TELEFONO", 150, Qt::AlignLeft, app::textCell<fields::TELEFONO>},
    {"REFERENTE", 0, Qt::AlignLeft, app::textCell<fields::REFERENTE>},
};

const EditorField kFields[] = {
    {.id = 101, .field = fields::VETTORE, .valid = common::isFilled, .fillsWhenEmpty = fields::RAGSOC1},
    {.id = 102, .field = fields::RAGSOC1},
    {.id = 103, .field = fields::RAGSOC2},
    {.id = 104, .field = fields::RAGSOC3},
    {.id = 105, .field = fields::TITOLO, .choices = common::ATITOLI},
    {.id = 106, .field = fields::INDIRIZZO},
    {.id = 107, .field = fields::CITTA},
    {.id = 108, .field = fields::CAP, .picture = "99999"},
    {.id = 109, .field = fields::PROVINCIA, .picture = "@! AA"},
    {.id = 110, .field = fields::TELEFONO},
    {.id = 111, .field = fields::EMAIL, .valid = common::isEmptyOrEmail},
    {.id = 112, .field = fields::PARTIVA, .picture = "99999999999", .valid = common::isEmptyOrVatNumber},
    {.id = 113, .field = fields::CODFISC, .picture = "@! AAAAAA99A99A999A", .valid = common::isEmptyOrTaxCode},
    {.id = 114, .field = fields::REFERENTE},
    {.id = 115, .field = fields::PAGAMENTO, .choices = common::APAGAMENTI},
    {.id = 116, .field = fields::BANCA},
    {.id = 117, .field = fields::NOTE},
};

const app::PrintColumn kPrintColumns[] = {
    {"VETTORE", fields::VETTORE, {}, 18},
    {"INDIRIZZO", fields::INDIRIZZO, {}, 18},
    {"CITTA'", fields::CITTA, {}, 13},
    {"C.A.P.", fields::CAP},
    {"PR.", fields::PROVINCIA},
    {"TELEFONO", fields::TELEFONO, {}, 13},
    {"REFERENTE", fields::REFERENTE},
};

const app::ListPrintSpec kPrint{"Stampa lista vettori", "LISTA VETTORI", kPrintColumns};

} // namespace

const app::MasterEditorSpec& editorSpec()
{
    static const app::MasterEditorSpec spec{
        .resource = QStringLiteral("VETTORE"),
        .table = data::tables::VETTORI,
        .fields = kFields,
        .nameField = fields::VETTORE,
        .duplicates = {{"", "Vettore già presente."}},
    };
    return spec;
}

const app::MasterListSpec& listSpec()
{
    static const app::MasterListSpec spec{
        .resource = QStringLiteral("VETTORI"),
        .label = "Vettori - ",
        .counts = app::TitleCounts::VisibleOnly,
        .shown = {data::tables::VETTORI, {}, data::indexes::VETTORI},
        .columns = kColumns,
        .edit = VETTORE,
        .print = kPrint,
    };
    return spec;
}

void VETTORI(QWidget* parent)
{
    app::runMasterList(listSpec(), parent);
}

bool VETTORE(bool add, QWidget* parent)
{
    return app::runMasterEditor(editorSpec(), add, parent);
}

void STAMPA(bool preview)
{
    app::printList(kPrint, preview);
}

void registerCarriersAction()
{
    app::registerAction(app::MenuAction::Carriers, [] { VETTORI(QApplication::activeWindow()); });
}

} // namespace bora::masters::carriers
