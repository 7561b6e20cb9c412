// SPDX-License-Identifier: MIT
// PAGATO: the paid flag of an invoice and its payment date, switched from the list.
#pragma once

#include <string_view>

namespace bora::documents {

// Asked before a paid invoice goes back to unpaid (UTF-8).
inline constexpr std::string_view kClearPaidQuestion =
    "Confermi l'eliminazione del pagato? La data di pagamento sarà persa.";

enum class PaidSwitch {
    Switched,   // the flag now holds the state asked for, DATAPAG today or empty
    AlreadySo,  // the invoice already had that state (another workstation set it): nothing written
    Cancelled,  // the person kept the payment, or the drive check refused
    Gone        // the invoice was deleted meanwhile: nothing written, nothing recalled
};

// The click on the paid column of the current invoice (current record of the current work area,
// a header table with PAGATO and DATAPAG), whose column showed shownPaid: the click asks for the
// opposite state, whatever another workstation stored since the list was drawn.
// Clearing: the invoice is read afresh; only when it is still paid is kClearPaidQuestion asked.
// Then ISPROTECTED, ISFULL; the record is locked and read afresh: when deleted (or another
// record now) it is Gone, when it already holds the state it is AlreadySo; else PAGATO is set,
// DATAPAG to today when paid and to the empty date when not, committed and unlocked.
[[nodiscard]] PaidSwitch switchPaid(bool shownPaid);

} // namespace bora::documents
