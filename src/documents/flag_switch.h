// SPDX-License-Identifier: MIT
// A logical field switched by a click on its column (a supplier order row's EVASO).
#pragma once

#include <string_view>

namespace bora::documents {

enum class FlagSwitch {
    Switched,   // the field now holds the state asked for
    AlreadySo,  // the record already had that state (another workstation set it): nothing written
    Cancelled,  // the drive check refused
    Gone        // the record was deleted meanwhile: nothing written, nothing recalled
};

// The click on the column of field of the current record of the current work area, whose cell
// showed shown: the click asks for the opposite state, whatever another workstation stored since.
// ISPROTECTED, ISFULL; the record is locked and read afresh: deleted (or another CODICE now) is
// Gone, already in that state AlreadySo; else the field is set, committed and unlocked.
[[nodiscard]] FlagSwitch switchFlag(std::string_view field, bool shown);

} // namespace bora::documents
