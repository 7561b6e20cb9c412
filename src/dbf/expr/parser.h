// SPDX-License-Identifier: MIT
// Turns expression text into a tree, stopping at the first error.
#pragma once

#include "dbf/expr/ast.h"

#include <memory>
#include <string_view>

namespace bora::dbf::expr {

// Parses an expression, or a parameterless code block "{ || expression }", which stands for
// its expression. Operators from the loosest to the tightest binding:
//   .OR.                                  left to right
//   .AND.                                 left to right
//   .NOT. !                               prefix
//   = == != <> # < <= > >= $              left to right, one level
//   + -                                   left to right
//   * / %                                 left to right
//   unary - +                             prefix
//   literals, names, ALIAS -> name, calls, parentheses
// Names and keywords are case-insensitive; a name followed by "(" is a call, whose arguments
// may be left out ("F( a, , c )": the omitted one is a Nil node).
// Throws bora::Error (gencode::kSyntax) with the column and an "expected ... after ..."
// message.
std::unique_ptr<Node> parse(std::string_view text);

} // namespace bora::dbf::expr
