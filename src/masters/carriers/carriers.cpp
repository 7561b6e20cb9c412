// SPDX-License-Identifier: MIT
// The carrier file described on the master pattern.
#include "masters/carriers/carriers.h"

#include "app/action_registry.h"
#include "app/master/counterpart.h"
#include "data/schema/schema_names.h"

#include <QApplication>

namespace bora::masters::carriers {
namespace {

namespace fields = data::fields;
using app::EditorField;

// The carrier's own controls after the shared counterpart ones 101 to 115: bank as 116 and notes
// as 117.
const EditorField kOwnFields[] = {
    {.id = 116, .field = fields::BANCA},
    {.id = 117, .field = fields::NOTE},
};

// Built once at start-up from the shared counterpart layout, keyed on the carrier name.
const std::vector<app::PrintColumn> kPrintColumns = app::counterpartPrintColumns("VETTORE", fields::VETTORE);

// Shared by the list's print button and STAMPA.
const app::ListPrintSpec kPrint{"Stampa lista vettori", "LISTA VETTORI", kPrintColumns};

} // namespace

const app::MasterEditorSpec& editorSpec()
{
    // A static built on the first call, before spec, which is initialized from it; later calls
    // return the same description.
    static const std::vector<EditorField> editorFields = app::counterpartFields(fields::VETTORE, kOwnFields);
    static const app::MasterEditorSpec spec{
        .resource = QStringLiteral("VETTORE"),
        .table = data::tables::VETTORI,
        .fields = editorFields,
        .nameField = fields::VETTORE,
        .duplicates = {{"", "Vettore già presente."}},
    };
    return spec;
}

const app::MasterListSpec& listSpec()
{
    static const std::vector<kit::BrowseColumn> columns = app::counterpartColumns("VETTORE", fields::VETTORE);
    // No lookups, search, remove or extra entry are given, so the list opens only VETTORI and has
    // no search or extra button.
    static const app::MasterListSpec spec{
        .resource = QStringLiteral("VETTORI"),
        .label = "Vettori - ",
        .counts = app::TitleCounts::VisibleOnly,
        .shown = {data::tables::VETTORI, {}, data::indexes::VETTORI},
        .columns = columns,
        .edit = VETTORE,
        .print = kPrint,
    };
    return spec;
}

void VETTORI(QWidget* parent)
{
    // Edits go through listSpec's edit entry, that is VETTORE.
    app::runMasterList(listSpec(), parent);
}

bool VETTORE(bool add, QWidget* parent)
{
    // add picks a blank new record or the current one; true when runMasterEditor reports a write.
    return app::runMasterEditor(editorSpec(), add, parent);
}

void STAMPA(bool preview)
{
    // preview false sends the list straight to print.
    app::printList(kPrint, preview);
}

void registerCarriersAction()
{
    // The active window is read when the menu action fires and may be null.
    app::registerAction(app::MenuAction::Carriers, [] { VETTORI(QApplication::activeWindow()); });
}

} // namespace bora::masters::carriers
