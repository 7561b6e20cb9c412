// SPDX-License-Identifier: MIT
// Values written as the text of an expression that yields them.
#include "common/format/expression_text.h"

#include <charconv>
#include <string>
#include <vector>

namespace bora::common {
namespace {

// A text beginning with quotes starts with a bracket piece: ""x gives [""] + "x", and a"b gives
// "a" + ["] + "b".
std::string textLiteral(const std::string& text)
{
    // Alternating pieces: plain runs in double quotes, runs of double quotes in brackets.
    std::vector<std::string> pieces;
    std::size_t i = 0;
    while (i < text.size()) {
        const bool quotes = text[i] == '"';
        // A run ends at the first character of the other kind, or at the end of the text (npos).
        const std::size_t end = quotes ? text.find_first_not_of('"', i) : text.find('"', i);
        const std::string run = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
        pieces.push_back(quotes ? "[" + run + "]" : "\"" + run + "\"");
        i = end == std::string::npos ? text.size() : end;
    }
    std::string out;
    for (const auto& piece : pieces)
        out += (out.empty() ? "" : " + ") + piece;
    return out;
}

std::string numberLiteral(const bora::Number& n)
{
    char buf[512];
    // A value read from a field with decimals keeps exactly that many: 3.5 in a field with 2
    // decimals gives "3.50"; otherwise to_chars writes the shortest fixed form, so 3.5 gives
    // "3.5".
    const auto res = n.hasField() && n.decimals > 0
        ? std::to_chars(buf, buf + sizeof buf, n.value, std::chars_format::fixed, n.decimals)
        : std::to_chars(buf, buf + sizeof buf, n.value, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

} // namespace

bora::Value MKSTR(const bora::Value& value)
{
    // Tested before the type, so a blank text, zero or an empty date yields "" rather than a
    // literal of its own type.
    if (value.isEmpty())
        return std::string("\"\"");
    switch (value.type()) {
    case bora::Value::Type::Text: return textLiteral(value.text());
    case bora::Value::Type::Date: return "CTOD( \"" + value.date().toText() + "\" )";
    case bora::Value::Type::Number: return numberLiteral(value.numberInfo());
    // Logical and nil values reach here and are returned as they are.
    default: return value;
    }
}

} // namespace bora::common
