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


} // namespace bora::common
