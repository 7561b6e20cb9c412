// SPDX-License-Identifier: MIT
// Reading the firm's options (the extension table OPZIONI).
#pragma once

namespace bora::data {

// Whether invoices and credit notes print their VAT summary (and invoices their due date): the
// first record's RIEPILOGO. Off when the table or its record is missing. The table is opened
// shared in a new work area and closed again; the current work area stays selected.
[[nodiscard]] bool invoiceSummariesOn();

} // namespace bora::data
