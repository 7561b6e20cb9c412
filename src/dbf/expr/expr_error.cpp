// SPDX-License-Identifier: MIT
// Compile errors carry the text and column so that a bad search text can be traced to its clause.
#include "dbf/expr/expr_error.h"

#include "core/error.h"

#include <algorithm>
#include <string>

namespace bora::dbf::expr {

namespace {

constexpr std::size_t kQuoted = 120;  // characters of a long text shown on each side of the column

}  // namespace

std::string excerpt(std::string_view text, int column)
{
    if (text.size() <= 2 * kQuoted)
        return std::string(text);
    const std::size_t at = column > 0 ? static_cast<std::size_t>(column - 1) : 0;
    if (at < 2 * kQuoted)
        return std::string(text.substr(0, 2 * kQuoted)) + "...";
    const std::size_t from = std::min(at - kQuoted / 2, text.size() - kQuoted);
    std::string out(text.substr(0, kQuoted / 2));
    out += "...";
    out += text.substr(from, kQuoted);
    if (from + kQuoted < text.size())
        out += "...";
    return out;
}

void throwCompileError(int genCode, std::string_view text, int column, std::string_view message,
                       std::source_location where)
{
    ErrorInfo info;
    info.subsystem = "EXPR";
    info.genCode = genCode;
    info.description = std::string(message) + " at column " + std::to_string(column) + " of \"" + excerpt(text, column) + "\"";
    info.operation = excerpt(text, column);
    throw Error(std::move(info), where);
}

} // namespace bora::dbf::expr
