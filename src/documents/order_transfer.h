// SPDX-License-Identifier: MIT
// Taking a customer order row over into a document (SINGOLO, and each row of TUTTI).
#pragma once

#include "data/views/views.h"
#include "documents/document_kind.h"
#include "documents/document_ref.h"

#include <functional>
#include <string_view>

namespace bora::documents {

enum class Transfer {
    Done,     // the row is in the document, the order row flagged, the stock moved
    Gone,     // the order row no longer qualifies (another workstation took it, or changed it)
    Refused   // the stock check refused, or the person cancelled its question
};

// Transfers the order row current in orderRows (the transfer list's area, standing on it) into
// document, a document of kind, whose row table is the current work area.
// 1. The stock check of the kind's rule, on the order row as listed: asked (quiet false) it
//    shows "Giacenza insufficiente." or asks "Scorta insufficiente. Proseguo ugualmente?";
//    quiet (TUTTI), a row whose stock would fall below 0 or below the reorder level is Refused
//    without a word.
// 2. The order row is locked and read afresh; unless it still satisfies stillListed (the
//    transfer list's condition, evaluated with orderRows current and the header standing on the
//    document) and still holds what was checked, it is Gone. Its flag (kind.orderLink.flag) is
//    set and committed first, so that no other workstation can take it over as well.
// 3. The document row is appended (DBAPP); under its lock the document must still be stored. Its
//    CODICE from NEXTCODE, the link field, QUANTITA, PRODOTTO, DESCRIZ, UNITA, PREZZO, SCONTO,
//    ALIQIVA copied, the order row's CODICE in the link row field. When this step fails (the
//    document went, an error) the appended record is withdrawn and the flag cleared again.
// 4. The stock moves by the kind's rule.
// Errors propagate as bora::Error after the locks are released; the current work area stays.
[[nodiscard]] Transfer transferOrderRow(const DocumentKind& kind, const DocumentRef& document,
                                        dbf::workspace::WorkArea& orderRows, const data::ViewCondition& stillListed,
                                        bool quiet);

// The transfer list's condition "CLIEORDC( FIELD -> ordine ) = <customer> .AND. <rowTest>" in a
// form that builds the list in one pass over the order rows: the codes of the customer's orders
// are read first, in one pass over ORDICLI (a handle of its own), so that no row seeks its order.
// Evaluated with the order rows current; rowTest reads the current order row.
[[nodiscard]] data::ViewCondition rowsOfCustomerOrders(std::string_view customer,
                                                       std::function<bool(dbf::workspace::WorkArea& row)> rowTest);

} // namespace bora::documents
