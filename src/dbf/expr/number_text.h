// SPDX-License-Identifier: MIT
// The number a text begins with, as VAL() reads it and the schema upgrade converts text fields.
#pragma once

#include <optional>
#include <string_view>

namespace bora::dbf::expr {

// Leading blanks, an optional sign, digits and at most one decimal point; reading stops at the
// first other character; no number at all gives 0. Read without the C locale. nullopt when the
// number is too large for a double.
std::optional<double> leadingNumber(std::string_view text);

} // namespace bora::dbf::expr
