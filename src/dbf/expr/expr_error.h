// SPDX-License-Identifier: MIT
// Builds the errors of the expression compiler, which name the text and the column.
#pragma once

#include <source_location>
#include <string>
#include <string_view>

namespace bora::dbf::expr {

// Throws bora::Error with subsystem "EXPR", the given general code and the description
// "<message> at column <column> of \"<text>\""; the text is also the error's operation.
// The error names the routine that called this one.
[[noreturn]] void throwCompileError(int genCode, std::string_view text, int column, std::string_view message,
                                    std::source_location where = std::source_location::current());

// The text as an error names it: whole when short; else its start and the part around the
// column (1-based, 0 = none), "..." marking what is left out, so that a report stays readable.
std::string excerpt(std::string_view text, int column = 0);

} // namespace bora::dbf::expr
