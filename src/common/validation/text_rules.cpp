// SPDX-License-Identifier: MIT
// Small character and text helpers shared by the checks and the picture code.
#include "common/validation/text_rules.h"

namespace bora::common {

std::string upperAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = upperAscii(c);
    return out;
}

std::string_view trimRight(std::string_view text)
{
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

} // namespace bora::common
