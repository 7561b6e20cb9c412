// SPDX-License-Identifier: MIT
// The start-up check of the customer order rows' delivered and invoiced flags.
#pragma once

namespace bora::app {
class Lifecycle;
}

namespace bora::sales {

// Registers, as a step after the archive check, the clearing of order-row flags that a
// workstation stopped half-way through a transfer left without a document row (see
// documents::clearOrphanOrderFlags), over every kind that takes order rows over. Done only when
// no other workstation has the order rows open; an error is reported and the start goes on.
void registerOrderFlagCheck(app::Lifecycle& steps);

} // namespace bora::sales
