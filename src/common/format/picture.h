// SPDX-License-Identifier: MIT
// The picture notation of display and entry masks: "@<functions> <template>", for example
// "@EZ 99,999,999.99", "@! AA", "99:99" or "@Z" alone. A text template may offer alternatives
// separated by "|", chosen by the first character: "@! AAAAAA99A99A999A|99999999999" takes a
// person's tax code when it begins with a letter and a company's eleven digits when it begins
// with a digit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bora::common {

// The tax-code field: a person's sixteen characters (six letters, two digits, a letter, two
// digits, a letter, three digits, a letter) when it begins with a letter, a company's eleven
// digits (its VAT number) when it begins with a digit; letters upper case.
inline constexpr char kTaxCodePicture[] = "@! AAAAAA99A99A999A|99999999999";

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

    // Text templates with alternatives: the template in use is the first one (templateText).
    bool hasAlternatives() const { return m_alternatives.size() > 1; }
    // The picture with the one template that a text beginning with first takes: the first
    // alternative whose first editable position accepts first; nullopt when none does.
    std::optional<Picture> alternativeStartingWith(char first) const;
    // The picture with the one template that text follows: by its first non-blank character,
    // the first alternative when it is blank or no alternative takes it.
    Picture alternativeFor(std::string_view text) const;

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
    void setTemplates(std::string_view templates);

    std::string m_template;
    std::vector<std::string> m_alternatives;  // every template, the one in use first; empty without '|'
    bool m_european = false;
    bool m_blankZero = false;
    bool m_upperCase = false;
};

} // namespace bora::common
