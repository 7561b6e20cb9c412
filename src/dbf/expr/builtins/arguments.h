// SPDX-License-Identifier: MIT
// Typed access to the arguments of a built-in function, with the argument error on a mismatch.
#pragma once

#include "core/value.h"

#include <span>
#include <string>
#include <string_view>

namespace bora::dbf::expr::builtins {

// The longest text a function may build (SPACE, REPLICATE, PADR, STR...): a larger request is
// an argument error rather than an attempt to allocate it.
inline constexpr long kMaxTextLength = 65535;

// REQUIRES: index < args.size(). Each throws bora::Error (gencode::kArgument) naming
// `function` when the argument has another type.
const std::string& textArg(std::string_view function, std::span<const Value> args, std::size_t index);
double numberArg(std::string_view function, std::span<const Value> args, std::size_t index);
Date dateArg(std::string_view function, std::span<const Value> args, std::size_t index);

// An optional whole-number argument: `fallback` when absent or Nil; the number truncated
// toward zero otherwise (clamped to the range of long).
long countArg(std::string_view function, std::span<const Value> args, std::size_t index, long fallback);
// A required whole-number argument: Nil is an argument error.
long countArg(std::string_view function, std::span<const Value> args, std::size_t index);

// A length requested from a function: negative counts as 0; above kMaxTextLength throws.
std::size_t lengthArg(std::string_view function, long length);

} // namespace bora::dbf::expr::builtins
