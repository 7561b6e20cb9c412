// SPDX-License-Identifier: MIT
// The operators of the expression language on values: arithmetic, joining texts, comparisons.
#pragma once

#include "core/value.h"
#include "dbf/expr/ast.h"

namespace bora::dbf::expr {

// Applies a binary operator other than .AND./.OR. (which the evaluator short-circuits).
//   +  numbers; texts (joined); date + number, number + date (days later)
//   -  numbers; texts (the trailing blanks of the left move to the end of the result);
//      date - number (days earlier); date - date (days between)
//   *  /  %  numbers; a division or remainder by zero yields 0
//   =  texts compared over the length of the right one (an empty right text matches anything,
//      a left text shorter than the right one does not match); other types by value
//   == exact: texts byte for byte with their lengths
//   != <> #  the negation of =
//   < <= > >=  texts byte-wise with the rule of =, numbers, dates (the empty date first),
//      logicals (.F. before .T.)
//   $  the left text occurs in the right one (an empty left text does not)
// Nil equals Nil and differs from anything else under = == !=.
// Throws bora::Error (subsystem "EXPR", gencode::kArgument) for operands of other types.
Value applyBinary(Op op, const Value& left, const Value& right);

// Unary minus and plus (numbers) and .NOT. (logicals). Throws as applyBinary.
Value applyUnary(Op op, const Value& operand);

// The logical value of an operand of .AND., .OR., .NOT. or IIF; throws as applyBinary.
bool requireLogical(const Value& value, std::string_view where);

// Throws the evaluation error for a type mismatch.
[[noreturn]] void throwTypeMismatch(std::string_view where, const Value& left, const Value* right = nullptr);

} // namespace bora::dbf::expr
