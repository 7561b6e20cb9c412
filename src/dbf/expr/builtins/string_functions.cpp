// SPDX-License-Identifier: MIT
// Text functions. Trimming removes blanks (0x20) only, the padding character of the tables.
#include "core/blanks.h"
#include "dbf/expr/builtins/arguments.h"
#include "dbf/expr/builtins/builtins.h"
#include "dbf/expr/registry.h"
#include "dbf/expr/text_case.h"

#include <algorithm>

namespace bora::dbf::expr::builtins {
namespace {

std::string ltrim(const std::string& s)
{
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

// The fill of PADL/PADR: the first byte of the third argument, a blank by default.
char padChar(std::string_view function, std::span<const Value> args)
{
    if (args.size() < 3 || args[2].isNil())
        return ' ';
    const std::string& fill = textArg(function, args, 2);
    return fill.empty() ? ' ' : fill[0];
}

} // namespace

Value fnUpper(Environment&, std::span<const Value> args)
{
    std::string s = textArg("UPPER", args, 0);
    upperAnsiInPlace(s);
    return s;
}

Value fnLower(Environment&, std::span<const Value> args)
{
    std::string s = textArg("LOWER", args, 0);
    lowerAnsiInPlace(s);
    return s;
}

Value fnRtrim(Environment&, std::span<const Value> args) { return std::string(trimRight(textArg("RTRIM", args, 0))); }
Value fnLtrim(Environment&, std::span<const Value> args) { return ltrim(textArg("LTRIM", args, 0)); }
Value fnAlltrim(Environment&, std::span<const Value> args) { return std::string(trimBlanks(textArg("ALLTRIM", args, 0))); }

// SUBSTR(text, start[, count]): start 1 is the first byte, 0 counts as 1, a negative start
// counts from the end (-1 is the last byte); a start past the end or a count <= 0 gives "".
Value fnSubstr(Environment&, std::span<const Value> args)
{
    const std::string& s = textArg("SUBSTR", args, 0);
    const long size = static_cast<long>(s.size());
    long start = countArg("SUBSTR", args, 1);
    if (start < 0)
        start = std::max(size + start + 1, 1L);
    else if (start == 0)
        start = 1;
    if (start > size)
        return std::string();
    const long count = countArg("SUBSTR", args, 2, size);
    if (count <= 0)
        return std::string();
    return s.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(std::min(count, size)));
}

Value fnLeft(Environment&, std::span<const Value> args)
{
    const std::string& s = textArg("LEFT", args, 0);
    const long n = countArg("LEFT", args, 1);
    return n <= 0 ? std::string() : s.substr(0, static_cast<std::size_t>(n));
}

Value fnRight(Environment&, std::span<const Value> args)
{
    const std::string& s = textArg("RIGHT", args, 0);
    const long n = std::min(countArg("RIGHT", args, 1), static_cast<long>(s.size()));
    return n <= 0 ? std::string() : s.substr(s.size() - static_cast<std::size_t>(n));
}

Value fnLen(Environment&, std::span<const Value> args)
{
    return static_cast<double>(textArg("LEN", args, 0).size());
}

// AT(needle, text): the 1-based position of needle in text, 0 when absent or empty.
Value fnAt(Environment&, std::span<const Value> args)
{
    const std::string& needle = textArg("AT", args, 0);
    const std::string& text = textArg("AT", args, 1);
    const std::size_t pos = needle.empty() ? std::string::npos : text.find(needle);
    return pos == std::string::npos ? 0.0 : static_cast<double>(pos + 1);
}

Value fnSpace(Environment&, std::span<const Value> args)
{
    return std::string(lengthArg("SPACE", countArg("SPACE", args, 0)), ' ');
}

Value fnReplicate(Environment&, std::span<const Value> args)
{
    const std::string& s = textArg("REPLICATE", args, 0);
    const long times = std::max(countArg("REPLICATE", args, 1), 0L);
    const long total = s.empty() ? 0 : (times > kMaxTextLength ? kMaxTextLength + 1 : times * static_cast<long>(s.size()));
    std::string out;
    out.reserve(lengthArg("REPLICATE", total));
    for (long i = 0; i < times && !s.empty(); ++i)
        out += s;
    return out;
}

// PADR/PADL(text, width[, fill]): cut to width, or filled on the right/left to width.
Value fnPadr(Environment&, std::span<const Value> args)
{
    std::string s = textArg("PADR", args, 0);
    s.resize(lengthArg("PADR", countArg("PADR", args, 1)), padChar("PADR", args));
    return s;
}

Value fnPadl(Environment&, std::span<const Value> args)
{
    const std::string& s = textArg("PADL", args, 0);
    const std::size_t width = lengthArg("PADL", countArg("PADL", args, 1));
    if (s.size() >= width)
        return s.substr(0, width);
    return std::string(width - s.size(), padChar("PADL", args)) + s;
}

} // namespace bora::dbf::expr::builtins
