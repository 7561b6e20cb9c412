// SPDX-License-Identifier: MIT
// The registration table of the built-in functions, sorted by name.
#pragma once

#include "dbf/expr/builtins/builtins.h"

#include <span>
#include <string_view>

namespace bora::dbf::expr::builtins {

struct BuiltinRow {
    std::string_view name; // upper case
    int minArgs;
    int maxArgs;
    BuiltinFunction function;
};

// Sorted by name without duplicates (the registry searches it by bisection).
std::span<const BuiltinRow> builtinTable();

} // namespace bora::dbf::expr::builtins
