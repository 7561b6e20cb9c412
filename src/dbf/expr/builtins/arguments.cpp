// SPDX-License-Identifier: MIT
// Argument checks shared by the built-in functions.
#include "dbf/expr/builtins/arguments.h"

#include "dbf/expr/registry.h"

#include <cmath>
#include <limits>

namespace bora::dbf::expr::builtins {
namespace {

// Marked noreturn, so the typed getters below need no return after a failed check. The index is
// shown 1-based: index 0 is reported as "argument 1 must be …".
[[noreturn]] void wrongType(std::string_view function, std::size_t index, const char* expected, const Value& got)
{
    throwArgumentError(function, "argument " + std::to_string(index + 1) + " must be " + expected +
                                     ", not of type " + got.typeLetter());
}

} // namespace

// The returned reference points into `args`, so it stays valid only while the caller's argument
// values live.
const std::string& textArg(std::string_view function, std::span<const Value> args, std::size_t index)
{
    if (!args[index].isText())
        wrongType(function, index, "a text", args[index]);
    return args[index].text();
}

double numberArg(std::string_view function, std::span<const Value> args, std::size_t index)
{
    if (!args[index].isNumber())
        wrongType(function, index, "a number", args[index]);
    return args[index].number();
}

Date dateArg(std::string_view function, std::span<const Value> args, std::size_t index)
{
    if (!args[index].isDate())
        wrongType(function, index, "a date", args[index]);
    return args[index].date();
}

// A missing or Nil argument gives `fallback`. Any other value goes through the required form, so a
// non-number still throws.
long countArg(std::string_view function, std::span<const Value> args, std::size_t index, long fallback)
{
    if (index >= args.size() || args[index].isNil())
        return fallback;
    return countArg(function, args, index);
}

// Truncates toward zero (3.9 gives 3, -2.7 gives -2), then clamps to plus or minus half the long
// maximum. The sum of two clamped counts therefore cannot overflow long. A NaN fails `n > -kLimit`
// and so becomes -kLimit.
long countArg(std::string_view function, std::span<const Value> args, std::size_t index)
{
    const double n = std::trunc(numberArg(function, args, index));
    constexpr double kLimit = static_cast<double>(std::numeric_limits<long>::max() / 2);
    if (!(n > -kLimit))
        return static_cast<long>(-kLimit);
    return n < kLimit ? static_cast<long>(n) : static_cast<long>(kLimit);
}

// The upper limit is checked before the negative clamp. For example, -5 gives 0, 65535 is
// accepted, and 70000 throws.
std::size_t lengthArg(std::string_view function, long length)
{
    if (length > kMaxTextLength)
        throwArgumentError(function, "length " + std::to_string(length) + " is over the limit of " +
                                         std::to_string(kMaxTextLength));
    return length < 0 ? 0 : static_cast<std::size_t>(length);
}

} // namespace bora::dbf::expr::builtins
