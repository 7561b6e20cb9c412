// SPDX-License-Identifier: MIT
// The paid column of the invoice lists, customers' and suppliers' alike.
#pragma once

#include "app/documents/document_windows.h"

namespace bora::app {

// Column "P": the bitmap "SELECT" for a paid invoice (PAGATO), "NOSELECT" for an unpaid one. A
// click calls toggle with the state the list showed, so that it asks for the opposite one.
[[nodiscard]] DocumentColumn paidColumn(void (*toggle)(bool shownPaid));

} // namespace bora::app
