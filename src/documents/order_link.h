// SPDX-License-Identifier: MIT
// The link between a document row and the customer order row it was taken over from.
#pragma once

#include "documents/document_kind.h"

#include <string>
#include <string_view>

namespace bora::documents {

// The customer of the order whose CODICE is orderCode, read through a handle of its own on
// ORDICLI (index ORDICLI2); "" when there is no such order.
[[nodiscard]] std::string orderCustomer(std::string_view orderCode);

// AGGORD of the kinds that take over order rows: clears the kind's flag (kind.orderLink.flag) of
// the order row whose CODICE is orderRowCode, under the row's lock, when that row is still the
// one the document row came from: not deleted, naming product (compared without case and
// trailing blanks) in an order of customer. Codes of order rows come back once a pack has removed
// the rows they belonged to, so a row that only shares the code is left alone. A blank code or a
// row not found changes nothing. The order rows are read through a handle of their own (index
// ORDICLID2, then ORDICLID); the current work area stays. True when the flag was cleared.
bool clearOrderFlag(const DocumentKind& kind, std::string_view orderRowCode, std::string_view product,
                    std::string_view customer);

} // namespace bora::documents
