// SPDX-License-Identifier: MIT
// Compile errors carry the text and column so that a bad search text can be traced to its clause.
#include "dbf/expr/expr_error.h"

#include "core/error.h"

#include <string>

namespace bora::dbf::expr {

void throwCompileError(int genCode, std::string_view text, int column, std::string_view message)
{
    ErrorInfo info;
    info.subsystem = "EXPR";
    info.genCode = genCode;
    info.description = std::string(message) + " at column " + std::to_string(column) + " of \"" + std::string(text) + "\"";
    info.operation = std::string(text);
    throw Error(std::move(info));
}

} // namespace bora::dbf::expr
