// SPDX-License-Identifier: MIT
// Functions an expression may call: the built-ins and those the program registers by name.
#pragma once

#include "core/value.h"
#include "dbf/expr/environment.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace bora::dbf::expr {

// A function callable from expression text. It receives its arguments already evaluated, an
// omitted argument ("F( a, , c )") or one not given as Nil, and the environment of the call.
// It reports a wrong argument with throwArgumentError.
using Function = std::function<Value(Environment& env, std::span<const Value> args)>;

struct FunctionInfo {
    std::string_view name; // upper case
    int minArgs = 0;
    int maxArgs = 0;
    Function call;
    bool builtin = false; // one of the language's own functions, not the program's
};

// Registers a program function under `name` (any case; stored upper case), callable with
// minArgs..maxArgs arguments. A built-in name cannot be replaced; registering a program name
// again replaces the earlier function for expressions compiled afterwards.
// Throws std::invalid_argument for a built-in name, an empty name, an empty function or
// minArgs > maxArgs.
void registerFunction(std::string_view name, int minArgs, int maxArgs, Function function);

// The function called `name` (any case), built-in first, or nullptr. The entry stays valid for
// the life of the process.
const FunctionInfo* findFunction(std::string_view name);

// Throws the evaluation error for a bad argument: bora::Error, subsystem "EXPR",
// gencode::kArgument, with a description naming the function.
[[noreturn]] void throwArgumentError(std::string_view function, std::string_view what);

} // namespace bora::dbf::expr
