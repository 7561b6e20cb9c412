// SPDX-License-Identifier: MIT
// The agent file described on the master pattern.
#include "masters/agents/agents.h"

#include "app/action_registry.h"
#include "app/master/counterpart.h"
#include "data/schema/schema_names.h"
#include "masters/agents/statement.h"

#include <QApplication>

namespace bora::masters::agents {
namespace {

namespace fields = data::fields;
using app::EditorField;

// A commission is a percentage of the sale: more than all of it is a typing error.
bool isCommission(const bora::Value& value)
{
    // A value that is not a number passes; a number passes only from 0 to 100 inclusive, so 100 is
    // accepted and 100.5 refused.
    return !value.isNumber() || (value.number() >= 0 && value.number() <= 100);
}

// The agent's own controls, numbered on from 116; editorSpec hands them to counterpartFields with
// the name field AGENTE.
const EditorField kOwnFields[] = {
    {.id = 116, .field = fields::PROVVIG, .picture = "@Z 999%", .valid = isCommission},
    {.id = 117, .field = fields::BANCA},
    {.id = 118, .field = fields::NOTE},
};

// Built once at start-up from the shared counterpart print layout, keyed on the agent name.
const std::vector<app::PrintColumn> kPrintColumns = app::counterpartPrintColumns("AGENTE", fields::AGENTE);

// One description serves both the list's print button (listSpec) and STAMPA, so the two always
// print alike.
const app::ListPrintSpec kPrint{"Stampa lista agenti", "LISTA AGENTI", kPrintColumns};

} // namespace

const app::MasterEditorSpec& editorSpec()
{
    // Function-local statics are built on the first call only, so the fields exist before spec is
    // initialized from them and every later call returns the same description.
    static const std::vector<EditorField> editorFields = app::counterpartFields(fields::AGENTE, kOwnFields);
    static const app::MasterEditorSpec spec{
        .resource = QStringLiteral("AGENTE"),
        .table = data::tables::AGENTI,
        .fields = editorFields,
        .nameField = fields::AGENTE,
        .duplicates = {{"", "Agente già presente."}},
    };
    return spec;
}

const app::MasterListSpec& listSpec()
{
    static const std::vector<kit::BrowseColumn> columns = app::counterpartColumns("AGENTE", fields::AGENTE);
    // The lookup opens AGENTI a second time as AGENTI_, which the commission statement reads;
    // extra runs ESTRATTO, which relies on that lookup being open.
    static const app::MasterListSpec spec{
        .resource = QStringLiteral("AGENTI"),
        .label = "Agenti - ",
        .counts = app::TitleCounts::VisibleOnly,
        .lookups = {{data::tables::AGENTI, "AGENTI_", data::indexes::AGENTI}},
        .shown = {data::tables::AGENTI, {}, data::indexes::AGENTI},
        .columns = columns,
        .edit = AGENTE,
        .print = kPrint,
        .extra = [](QWidget* parent) { ESTRATTO(parent); },
    };
    return spec;
}

void AGENTI(QWidget* parent)
{
    // The list window drives the editor through listSpec's edit entry, so it calls AGENTE for adds
    // and changes.
    app::runMasterList(listSpec(), parent);
}

bool AGENTE(bool add, QWidget* parent)
{
    // add chooses between a blank new record and the current one; the result is runMasterEditor's.
    return app::runMasterEditor(editorSpec(), add, parent);
}

void STAMPA(bool preview)
{
    // preview defaults to true in the header; false sends the list straight to print.
    app::printList(kPrint, preview);
}

void registerAgentsAction()
{
    // The active window is read when the action fires, not at registration, and may be null.
    app::registerAction(app::MenuAction::Agents, [] { AGENTI(QApplication::activeWindow()); });
}

} // namespace bora::masters::agents
