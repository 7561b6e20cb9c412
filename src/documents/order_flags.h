// SPDX-License-Identifier: MIT
// Order-row flags put right after a workstation stopped half-way through a transfer.
#pragma once

#include "documents/document_kind.h"

#include <optional>
#include <span>

namespace bora::documents {

// A transfer sets the order row's flag (DDT, FATTURA) and commits it before it appends the
// document row that takes the order row over, so that no two workstations take it over. A
// workstation stopped between the two leaves the order row flagged with no document row behind
// it, and it would never be offered again. While no other workstation has the order rows open,
// so that no transfer is under way anywhere, this clears every flag of kinds that no document
// row of a kind with that flag names in its link row field (ORDDETT). The count of flags
// cleared; nullopt, with nothing done, when another workstation had the order rows open.
std::optional<int> clearOrphanOrderFlags(std::span<const DocumentKind* const> kinds);

} // namespace bora::documents
