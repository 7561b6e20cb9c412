// SPDX-License-Identifier: MIT
// STAMPAPRI: the access check, the period dialog, the collection under the wait box and the
// print of the sorted lines.
#include "journal/journal_print.h"

#include "app/action_registry.h"
#include "app/dialog/conventions.h"
#include "app/dialog/editor.h"
#include "app/run_variables.h"
#include "core/ansi.h"
#include "core/error_handling.h"
#include "kit/dialogs/dialog.h"
#include "kit/dialogs/modal.h"
#include "kit/messages/popmsg.h"
#include "kit/messages/scoped_wait_box.h"

#include <QApplication>
#include <algorithm>

namespace bora::journal {
namespace {

constexpr int kFrom = 101;
constexpr int kTo = 102;

// Asks for the period; false when the dialog was not confirmed.
bool askPeriod(JournalPeriod& period, QWidget* parent)
{
    std::unique_ptr<kit::Dialog> dialog = kit::loadDialog(QStringLiteral("STAMPAPRI"), parent);
    kit::Dialog& d = *dialog;
    app::bindField(d, kFrom, kit::bindTo(period.from), {.cVarName = "dal"});
    app::bindField(d, kTo, kit::bindTo(period.to), {.cVarName = "al"});
    app::defineConfirmCancel(d);
    app::applyWhens(d);
    d.bValid = [&d] { return app::VALID(d, false); };
    app::centreDialog(d, parent);
    return kit::runModal(d) == 1;
}

} // namespace

void ESTRATTO2(const std::vector<print::MovementLine>& lines, bool preview)
{
    print::printMovements("Stampa primanota", "PRIMANOTA", lines, preview);
}

void STAMPAPRI(QWidget* parent, bool preview)
{
    // The menu item is greyed below level 1, but the button and any other way in reach here.
    if (app::ACS_LEVEL != 1) {
        kit::POPMSG({.text = "Operazione non consentita.", .mode = 1});
        return;
    }
    JournalPeriod period;
    if (!askPeriod(period, parent))
        return;
    std::vector<print::MovementLine> lines;
    {
        kit::ScopedWaitBox wait("Elaborazione in corso...");
        // The handler has shown the error; a part of the journal is not printed as the whole.
        if (!bora::recover([&] { lines = journalLines(period); }))
            return;
        if (lines.empty()) {
            kit::POPMSG({.text = "Nessun dato da stampare nel periodo specificato.", .mode = 1});
            return;
        }
        std::stable_sort(lines.begin(), lines.end(),
                         [](const print::MovementLine& a, const print::MovementLine& b) { return a.date < b.date; });
    }
    ESTRATTO2(lines, preview);
}

void registerJournalPrintAction()
{
    app::registerAction(app::MenuAction::JournalPrint, [] { STAMPAPRI(QApplication::activeWindow()); });
}

} // namespace bora::journal
