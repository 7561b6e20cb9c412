// SPDX-License-Identifier: MIT
// Numbers written the Italian way through pictures sized for the value.
#include "common/format/number_strings.h"

#include "common/format/transform.h"

#include <algorithm>

namespace bora::common {
namespace {

constexpr int kMaxDigits = 15;
constexpr int kComputedWidth = 10;

// 20 is the one width taken as the computed width; every other width passes through.
int normalisedWidth(int width) { return width == 20 ? kComputedWidth : width; }

int wholeNumberWidth(const bora::Value& value, std::optional<int> width)
{
    // An explicit width wins over the integer width the value carries.
    return normalisedWidth(width.value_or(integerWidth(value.numberInfo())));
}

} // namespace

std::string digitMask(int digits)
{
    digits = std::clamp(digits, 1, kMaxDigits);
    std::string mask;
    for (int i = digits; i > 0; --i) {
        mask += '9';
        // A comma follows every position whose remaining count is a multiple of three: for 5
        // digits, "99,999".
        if (i > 1 && (i - 1) % 3 == 0)
            mask += ',';
    }
    return mask;
}

int integerWidth(const bora::Number& number)
{
    if (!number.hasField())
        return kComputedWidth;
    // Example: a field 10 wide with 2 decimals has 10 - 2 - 1 = 7 integer positions.
    return number.decimals > 0 ? number.width - number.decimals - 1 : number.width;
}

std::string NSTR(const bora::Value& value, std::optional<int> width)
{
    return transform(value, "@E " + digitMask(wholeNumberWidth(value, width)));
}

std::string ZSTR(const bora::Value& value, std::optional<int> width)
{
    return transform(value, "@ZE " + digitMask(wholeNumberWidth(value, width)));
}

std::string ENSTR(const bora::Value& value, std::optional<int> width)
{
    int w;
    if (width) {
        w = *width;
    } else {
        const int integer = integerWidth(value.numberInfo());
        // Adding 2 here is undone by the "- 2" below: integer width 7 gives w = 9 and
        // digitMask(7). A computed value keeps w = 10, so digitMask(8) + ".99".
        w = integer == kComputedWidth ? kComputedWidth : integer + 2;
    }
    return transform(value, "@E " + digitMask(normalisedWidth(w) - 2) + ".99");
}

} // namespace bora::common
