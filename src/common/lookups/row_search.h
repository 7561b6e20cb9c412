// SPDX-License-Identifier: MIT
// INDETT: whether a document has a row with a given product or description text.
#pragma once

#include <string_view>

namespace bora::common {

// Opens the rows table rowsTable (ORDICLID, FATTFORD...) with the index file of the same name in
// a free work area, takes the rows of the header whose CODICE is headerCode, and is true at the
// first row whose upper-cased PRODOTTO begins with product (when product is not blank) or whose
// upper-cased DESCRIZ contains text (when text is not blank). product and text are compared in
// upper case. False when no row matches or neither is given. The current work area stays.
bool INDETT(std::string_view rowsTable, std::string_view headerCode, std::string_view product = {},
            std::string_view text = {});

} // namespace bora::common
