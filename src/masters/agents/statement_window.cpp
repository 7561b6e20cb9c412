// SPDX-License-Identifier: MIT
// ESTRATTO: the statement dialog, the wait while the entries are gathered, and the print.
#include "masters/agents/statement.h"

#include "app/dialog/conventions.h"
#include "app/dialog/editor.h"
#include "app/dialog/lookup_field.h"
#include "common/lookups/lookup_support.h"
#include "data/schema/schema_names.h"
#include "kit/dialogs/modal.h"
#include "kit/messages/popmsg.h"
#include "kit/messages/scoped_wait_box.h"

namespace bora::masters::agents {
namespace {

namespace fields = data::fields;

// Control ids of the ESTRATTO dialog template: the two dates, the agent field and its list button.
constexpr int kFrom = 101;
constexpr int kTo = 102;
constexpr int kAgent = 103;
constexpr int kAgentList = 104;

struct StatementRequest {
    bora::Date from;
    bora::Date to;
    // The agent starts as 35 blanks, the width bound to the control; ESTRATTO trims it before use.
    std::string agent = std::string(35, ' ');
};

void bindStatementDialog(kit::Dialog& d, StatementRequest& request)
{
    app::bindField(d, kFrom, kit::bindTo(request.from), {.cVarName = "dal"});
    app::bindField(d, kTo, kit::bindTo(request.to), {.cVarName = "al"});
    // The valid check refuses an empty agent, so a confirmed dialog always names one.
    kit::Control& agent = app::bindField(
        d, kAgent, kit::bindTo(request.agent),
        {.cVarName = "age", .valid = [](kit::Control& c) { return !c.value().isEmpty(); }});
    // Button 104 shows AGENTI in its index order and puts the chosen AGENTE into the agent
    // control.
    app::bindLookupList(d, agent, {kAgentList, data::tables::AGENTI, data::indexes::AGENTI, fields::AGENTE});
    app::defineConfirmCancel(d);
}

// Asks for the range and the agent; false when the dialog was not confirmed.
bool askStatement(StatementRequest& request, QWidget* parent)
{
    std::unique_ptr<kit::Dialog> dialog = kit::loadDialog(QStringLiteral("ESTRATTO"), parent);
    kit::Dialog& d = *dialog;
    bindStatementDialog(d, request);
    // The when-rules are applied before bValid is set, so they are in place when the dialog runs.
    app::applyWhens(d);
    // On confirm every control's valid check runs through VALID; a failure keeps the dialog open.
    d.bValid = [&d] { return app::VALID(d, false); };
    app::centreDialog(d, parent);
    // Only a result of 1 counts as confirmed; any other way out is treated as cancelled.
    return kit::runModal(d) == 1;
}

} // namespace

void ESTRATTO(QWidget* parent, bool preview)
{
    StatementRequest request;
    if (!askStatement(request, parent))
        return;
    // The padding is dropped so both the lookup of the commission and the printed header use the
    // bare name.
    const std::string agent = common::lookup::trimRight(request.agent);
    std::vector<StatementEntry> entries;
    {
        // The wait box lives for the block only: on no entries the message shows while it is still
        // up and the return closes it; otherwise it is gone before ESTRATTO2 prints.
        kit::ScopedWaitBox wait("Elaborazione in corso...");
        entries = statementEntries(agent, request.from, request.to);
        if (entries.empty()) {
            kit::POPMSG({.text = "Nessun dato da stampare nel periodo specificato.", .mode = 1});
            return;
        }
    }
    ESTRATTO2(agent, entries, preview);
}

} // namespace bora::masters::agents
