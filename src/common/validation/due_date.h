// SPDX-License-Identifier: MIT
// The due date of an invoice from its payment terms and its date.
#pragma once

#include "core/date.h"

#include <string_view>

namespace bora::common {

// The due date of an invoice dated date with payment terms paymentTerms (Windows-1252 text, as
// stored): date plus n days, n being the number the text begins with (leading blanks skipped; 0
// when it begins with no digit, as "Rimessa diretta"); when the text, trailing blanks removed and
// in upper case, ends with "FM" (end of month), the last day of that date's month. The empty date
// gives the empty date. A day past 31/12/9999 gives 31/12/9999: such an invoice is never due.
// "30 giorni data fattura FM" from 15/01/2017 gives 28/02/2017.
[[nodiscard]] bora::Date dueDate(std::string_view paymentTerms, bora::Date date);

} // namespace bora::common
