// SPDX-License-Identifier: MIT
// The xBase functions built into the expression language, under our own names.
#pragma once

#include "core/value.h"
#include "dbf/expr/environment.h"

#include <span>

namespace bora::dbf::expr::builtins {

using BuiltinFunction = Value (*)(Environment& env, std::span<const Value> args);

// Every function receives between its row's minimum and maximum number of arguments (the
// registry checks the count at compile time); an omitted optional argument is Nil.
// A wrong argument type throws bora::Error (subsystem "EXPR", gencode::kArgument).

// string_functions.cpp
Value fnAlltrim(Environment&, std::span<const Value>);
Value fnAt(Environment&, std::span<const Value>);
Value fnLeft(Environment&, std::span<const Value>);
Value fnLen(Environment&, std::span<const Value>);
Value fnLower(Environment&, std::span<const Value>);
Value fnLtrim(Environment&, std::span<const Value>);
Value fnPadl(Environment&, std::span<const Value>);
Value fnPadr(Environment&, std::span<const Value>);
Value fnReplicate(Environment&, std::span<const Value>);
Value fnRight(Environment&, std::span<const Value>);
Value fnRtrim(Environment&, std::span<const Value>);
Value fnSpace(Environment&, std::span<const Value>);
Value fnSubstr(Environment&, std::span<const Value>);
Value fnUpper(Environment&, std::span<const Value>);

// numeric_functions.cpp
Value fnAbs(Environment&, std::span<const Value>);
Value fnInt(Environment&, std::span<const Value>);
Value fnRound(Environment&, std::span<const Value>);
Value fnStr(Environment&, std::span<const Value>);
Value fnStrzero(Environment&, std::span<const Value>);
Value fnVal(Environment&, std::span<const Value>);

// date_functions.cpp
Value fnCtod(Environment&, std::span<const Value>);
Value fnDate(Environment&, std::span<const Value>);
Value fnDay(Environment&, std::span<const Value>);
Value fnDow(Environment&, std::span<const Value>);
Value fnDtoc(Environment&, std::span<const Value>);
Value fnDtos(Environment&, std::span<const Value>);
Value fnMonth(Environment&, std::span<const Value>);
Value fnYear(Environment&, std::span<const Value>);

// record_functions.cpp
Value fnDeleted(Environment&, std::span<const Value>);
Value fnEmpty(Environment&, std::span<const Value>);
Value fnIif(Environment&, std::span<const Value>);
Value fnRecno(Environment&, std::span<const Value>);

} // namespace bora::dbf::expr::builtins
