// SPDX-License-Identifier: MIT
// Refusing values a record cannot hold before anything is written, and withdrawing a record
// whose write broke off.
#pragma once

#include "core/value.h"
#include "dbf/workspace/work_area.h"

#include <string_view>
#include <utility>
#include <vector>

namespace bora::documents {

// Whether every number among values fits its numeric field of area's table (its width with the
// sign and the decimals), so that the engine will not refuse it halfway through a write.
[[nodiscard]] bool fitFields(dbf::workspace::WorkArea& area,
                             const std::vector<std::pair<std::string_view, bora::Value>>& values);

// Marks the current record of area deleted (it holds the lock of the append that made it), so
// that a blank or half-written record neither counts nor shows. Errors are swallowed: the one
// that broke the write is the one reported.
void withdrawRecord(dbf::workspace::WorkArea& area) noexcept;

} // namespace bora::documents
