// SPDX-License-Identifier: MIT
// Number functions. Decimal text is written and read without the C locale, which a GUI
// process may have switched to one with a decimal comma.
#include "core/error.h"
#include "dbf/expr/builtins/arguments.h"
#include "dbf/expr/builtins/builtins.h"
#include "dbf/expr/number_text.h"
#include "dbf/expr/registry.h"

#include <array>
#include <charconv>
#include <cmath>

namespace bora::dbf::expr::builtins {
namespace {

constexpr int kDefaultWidth = 10;       // integer positions of a number without a field width
constexpr int kComputedDecimals = 2;    // decimals shown for a computed number with a fraction
constexpr int kMaxDecimals = 15;

// Half away from zero. The relative nudge of a few units in the last place makes 2.675 round
// to 2.68, as the decimal value that was written, rather than its binary neighbour 2.67499...
double roundHalfAway(double x, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::fabs(x) * scale;
    const double rounded = std::floor(scaled + 0.5 + scaled * 1e-15) / scale;
    return std::signbit(x) && rounded != 0.0 ? -rounded : rounded;
}

// The number in fixed notation with `decimals` decimals, or "" when it cannot be written.
std::string fixedText(double x, int decimals)
{
    std::array<char, 400> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), roundHalfAway(x, decimals),
                                         std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return {};
    return std::string(buf.data(), end);
}

// Right-aligned in `width`, or `width` asterisks when it does not fit.
std::string fitWidth(const std::string& text, std::size_t width, char fill)
{
    if (text.empty() || text.size() > width)
        return std::string(width, '*');
    return std::string(width - text.size(), fill) + text;
}

struct StrLayout {
    long width;
    int decimals;
};

// STR's width and decimals: given ones first; else those of the field the number came from;
// else 10 integer positions, with 2 decimals when the number has a fraction.
StrLayout strLayout(std::string_view function, std::span<const Value> args)
{
    const Number& n = args[0].numberInfo();
    const bool hasWidth = args.size() > 1 && !args[1].isNil();
    const bool hasDecimals = args.size() > 2 && !args[2].isNil();
    StrLayout layout{};
    if (hasWidth) {
        layout.width = countArg(function, args, 1, kDefaultWidth);
        layout.decimals = 0;
    } else if (n.hasField()) {
        layout = {n.width, std::max(n.decimals, 0)};
    } else {
        layout.decimals = n.value == std::trunc(n.value) ? 0 : kComputedDecimals;
        layout.width = kDefaultWidth + (layout.decimals ? layout.decimals + 1 : 0);
    }
    if (hasDecimals)
        layout.decimals = static_cast<int>(std::clamp(countArg(function, args, 2, 0), 0L, long{kMaxDecimals}));
    if (layout.width < 1)
        layout.width = kDefaultWidth;
    lengthArg(function, layout.width);
    return layout;
}

} // namespace

// STR(number[, width[, decimals]]): right-aligned, rounded half away from zero; a number
// that does not fit gives `width` asterisks.
Value fnStr(Environment&, std::span<const Value> args)
{
    numberArg("STR", args, 0);
    const StrLayout layout = strLayout("STR", args);
    return fitWidth(fixedText(args[0].number(), layout.decimals), static_cast<std::size_t>(layout.width), ' ');
}

// STRZERO: as STR, padded with zeros after the sign instead of blanks.
Value fnStrzero(Environment&, std::span<const Value> args)
{
    const double x = numberArg("STRZERO", args, 0);
    const StrLayout layout = strLayout("STRZERO", args);
    std::string digits = fixedText(std::fabs(x), layout.decimals);
    const bool negative = roundHalfAway(x, layout.decimals) < 0;
    const std::size_t width = static_cast<std::size_t>(layout.width);
    if (digits.empty() || digits.size() + (negative ? 1 : 0) > width)
        return std::string(width, '*');
    return (negative ? "-" : "") + fitWidth(digits, width - (negative ? 1 : 0), '0');
}

// VAL(text): leading blanks, an optional sign, digits and one decimal point; reading stops at
// the first other character; no number at all gives 0.
Value fnVal(Environment&, std::span<const Value> args)
{
    const std::string& s = textArg("VAL", args, 0);
    const std::optional<double> value = leadingNumber(s);
    if (!value)
        throwEngineArgument("VAL: the number in \"" + s.substr(0, 40) + (s.size() > 40 ? "...\"" : "\"") + " is too large");
    return *value;
}

Value fnInt(Environment&, std::span<const Value> args) { return std::trunc(numberArg("INT", args, 0)); }
Value fnAbs(Environment&, std::span<const Value> args) { return std::fabs(numberArg("ABS", args, 0)); }

Value fnRound(Environment&, std::span<const Value> args)
{
    const double x = numberArg("ROUND", args, 0);
    const long decimals = std::clamp(countArg("ROUND", args, 1), -15L, long{kMaxDecimals});
    if (decimals >= 0)
        return roundHalfAway(x, static_cast<int>(decimals));
    const double scale = std::pow(10.0, static_cast<double>(-decimals));
    return roundHalfAway(x / scale, 0) * scale;
}

} // namespace bora::dbf::expr::builtins
