// SPDX-License-Identifier: MIT
// The spaces around a text, as character fields are padded with them.
#pragma once

#include <string_view>

namespace bora {

// The text without its trailing spaces.
constexpr std::string_view trimRight(std::string_view text)
{
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// The text without its leading and trailing spaces.
constexpr std::string_view trimBlanks(std::string_view text)
{
    text = trimRight(text);
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

} // namespace bora
