// SPDX-License-Identifier: MIT
// The process-wide switch that hides records marked deleted from navigation and counts.
#pragma once

namespace bora::dbf::workspace {

// Off at start. While on, goTop/goBottom/skip pass over deleted records and countVisible
// leaves them out; goTo still reaches any record by number.
void setDeletedHidden(bool hidden);
bool deletedHidden();

} // namespace bora::dbf::workspace
