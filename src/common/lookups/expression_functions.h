// SPDX-License-Identifier: MIT
// The lookups that condition texts call, made known to the expression engine.
#pragma once

#include "core/date.h"

namespace bora::common {

// The due date (dueDate) of the invoice on the current record of the current work area, from
// its PAGAMENTO and DATA; the empty date at end of file.
[[nodiscard]] bora::Date SCADENZA();

// Registers INDETT, HALISTCLI, HALISTFOR, CLIEORDC, SCADENZA and TIPOMAGA with the expression engine's
// function registry, so that view conditions written as text can call them. Called once at
// start-up; calling it again changes nothing.
void registerLookupFunctions();

} // namespace bora::common
