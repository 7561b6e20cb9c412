// SPDX-License-Identifier: MIT
// The fixed choice lists of the program: payment terms, forms of address, transport, journal accounts.
#pragma once

#include <string>
#include <vector>

namespace bora::common {

// Each list begins with an empty entry (no value chosen); the chosen entry is stored as its
// text in the document or master field (PAGAMENTO, TITOLO, TRASPORTO, CONTO).
std::vector<std::string> APAGAMENTI();
std::vector<std::string> ATITOLI();
std::vector<std::string> ATRASPORTI();
std::vector<std::string> ACONTI();

} // namespace bora::common
