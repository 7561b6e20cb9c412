// SPDX-License-Identifier: MIT
// What the schema cannot check of an electronic invoice, checked before its file is written:
// the firm's data complete, the customer's recipient code or PEC, Natura on every 0 % line and
// nowhere else, texts the format accepts (Latin-1), summaries equal to the lines and the total
// equal to the summaries plus the stamp duty. Each problem is one line in Italian.
#pragma once

#include "documents/einvoice/einvoice_amounts.h"
#include "documents/einvoice/einvoice_document.h"

#include <string>
#include <vector>

namespace bora::documents::einvoice {

// Every problem found (UTF-8 texts), none when the document can be written.
[[nodiscard]] std::vector<std::string> checkDocument(const Firm& firm, const Document& document, const Amounts& amounts);

// The exemption codes a 0 % line may carry, in order.
[[nodiscard]] std::vector<std::string> natureCodes();

// Whether nature is one of N1, N2.1, N2.2, N3.1...N3.6, N4, N5, N6.1...N6.9, N7.
[[nodiscard]] bool validNature(const std::string& nature);

// The message of a refused document: its label and one line per problem.
[[nodiscard]] std::string refusalMessage(const Document& document, const std::vector<std::string>& problems);

} // namespace bora::documents::einvoice
