// SPDX-License-Identifier: MIT
// PAGATO: the paid flag of an invoice and its payment date, switched from the list.
#include "documents/paid_flag.h"

#include "common/lookups/lookup_support.h"
#include "core/ansi.h"
#include "data/access/current_workspace.h"
#include "data/access/drive_checks.h"
#include "data/access/table_access.h"
#include "data/schema/schema_names.h"
#include "data/user/user_interface.h"
#include "dbf/workspace/workspace.h"

namespace bora::documents {

namespace fields = data::fields;
using namespace common::lookup;
using dbf::workspace::WorkArea;

namespace {

// Moves to recno and confirms the record is not past the end, not deleted and still carries the
// CODICE read earlier, so a record that another workstation deleted or replaced is not mistaken
// for the invoice.
bool stillThere(WorkArea& area, std::uint32_t recno, const std::string& code)
{
    area.goTo(recno);
    return !area.eof() && !area.deleted() && textOf(area.fieldValue(fields::CODICE)) == code;
}

} // namespace

PaidSwitch switchPaid(bool shownPaid)
{
    WorkArea& area = data::workspace().currentArea();
    if (area.eof())
        return PaidSwitch::Gone;
    // The target is the opposite of what the column showed, not of what is stored: a column
    // showing paid asks for unpaid even if another workstation already cleared it, which later
    // yields AlreadySo.
    const bool wanted = !shownPaid;
    const std::uint32_t recno = area.recno();
    const std::string code = textOf(area.fieldValue(fields::CODICE));
    // Only clearing asks first, and the record is read before asking so no question appears for an
    // invoice already unpaid or gone.
    if (!wanted) {
        if (!stillThere(area, recno, code))
            return PaidSwitch::Gone;
        if (!logicalOf(area.fieldValue(fields::PAGATO)))
            return PaidSwitch::AlreadySo;
        if (!data::user().question(bora::ansi(kClearPaidQuestion), data::UserInterface::Question::OkCancel))
            return PaidSwitch::Cancelled;
    }
    const std::string drive = data::currentDrive();
    if (data::ISPROTECTED(drive) || data::ISFULL(drive))
        return PaidSwitch::Cancelled;
    // Back on the invoice before locking, since the checks above may have moved the pointer.
    area.goTo(recno);
    data::DBLOCK(true);
    try {
        PaidSwitch outcome = PaidSwitch::Switched;
        // Checked again under the lock, because the state may have changed between the first read
        // and the lock.
        if (!stillThere(area, recno, code))
            outcome = PaidSwitch::Gone;
        else if (logicalOf(area.fieldValue(fields::PAGATO)) == wanted)
            outcome = PaidSwitch::AlreadySo;
        else {
            area.putField(fields::PAGATO, bora::Value(wanted));
            area.putField(fields::DATAPAG, bora::Value(wanted ? bora::Date::today() : bora::Date()));
            area.commit();
            area.skip(0);
        }
        area.unlockAll();
        return outcome;
    } catch (...) {
        // A failing unlock is swallowed so the original exception is the one rethrown.
        try {
            area.unlockAll();
        } catch (...) {
        }
        throw;
    }
}

} // namespace bora::documents
