// SPDX-License-Identifier: MIT
// The picture notation of display and entry masks: "@<functions> <template>", for example
// "@EZ 99,999,999.99", "@! AA", "99:99" or "@Z" alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bora::common {

// What may be typed at one position of a text template.
enum class SlotKind {
    Digit,   // '9': only a digit
    Letter,  // 'A': only a letter (ASCII A to Z, either case)
    Any,     // no template: any character
    Literal, // any other template character: shown unchanged, skipped while typing
};

class Picture {
public:
    Picture() = default;  // no functions and no template: values are shown as they are

    // Reads a picture: an optional function part that begins with '@' (letters E, Z and !, in
    // any order and case; other letters are ignored), then, after one blank, the template.
    // A text without '@' is a template only. Never fails.
    static Picture parse(std::string_view text);

    bool european() const { return m_european; }  // E: "." for thousands and "," for decimals
    bool blankZero() const { return m_blankZero; } // Z: zero shown as blanks
    bool upperCase() const { return m_upperCase; } // !: letters upper case, typed and shown
    bool hasTemplate() const { return !m_template.empty(); }
    const std::string& templateText() const { return m_template; }

    // Entry side of a text picture. With a template, positions past its end take nothing
    // (Literal); without one every position is Any.
    SlotKind textSlot(std::size_t pos) const;
    bool isEditable(std::size_t pos) const;
    // The character to store when `typed` is typed at `pos`: upper-cased under '!', or nullopt
    // when the position refuses it.
    std::optional<char> acceptTyped(std::size_t pos, char typed) const;

    // Numeric side: the digit positions before and after the first '.' of the template.
    int integerDigits() const;
    int decimalDigits() const;

private:
    std::string m_template;
    bool m_european = false;
    bool m_blankZero = false;
    bool m_upperCase = false;
};

} // namespace bora::common
