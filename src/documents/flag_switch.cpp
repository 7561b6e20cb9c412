// SPDX-License-Identifier: MIT
// A logical field switched by a click on its column (a supplier order row's EVASO).
#include "documents/flag_switch.h"

#include "common/lookups/lookup_support.h"
#include "data/access/current_workspace.h"
#include "data/access/drive_checks.h"
#include "data/access/table_access.h"
#include "data/schema/schema_names.h"
#include "dbf/workspace/workspace.h"

namespace bora::documents {

using namespace common::lookup;

// The click asks for the opposite of what the cell showed, not of what is stored now: a cell that
// showed true asks for false, and if another workstation has already stored false, the result is
// AlreadySo rather than a flip back to true.
FlagSwitch switchFlag(std::string_view field, bool shown)
{
    dbf::workspace::WorkArea& area = data::workspace().currentArea();
    if (area.eof())
        return FlagSwitch::Gone;
    const bool wanted = !shown;
    const std::uint32_t recno = area.recno();
    // CODICE is kept so that, once the record is locked and read again, a different code at the
    // same record number counts as Gone.
    const std::string code = textOf(area.fieldValue(data::fields::CODICE));
    const std::string drive = data::currentDrive();
    if (data::ISPROTECTED(drive) || data::ISFULL(drive))
        return FlagSwitch::Cancelled;
    area.goTo(recno);
    data::DBLOCK(true);
    try {
        FlagSwitch outcome = FlagSwitch::Switched;
        area.goTo(recno);
        if (area.eof() || area.deleted() || textOf(area.fieldValue(data::fields::CODICE)) != code)
            outcome = FlagSwitch::Gone;
        else if (logicalOf(area.fieldValue(field)) == wanted)
            outcome = FlagSwitch::AlreadySo;
        else {
            area.putField(field, bora::Value(wanted));
            area.commit();
            area.skip(0);
        }
        area.unlockAll();
        return outcome;
    } catch (...) {
        // An error while unlocking is swallowed, so the error that stopped the switch is the one
        // rethrown.
        try {
            area.unlockAll();
        } catch (...) {
        }
        throw;
    }
}

} // namespace bora::documents
