// SPDX-License-Identifier: MIT
// Showing a value through a picture: the text of browse columns, printed fields and entry fields.
#pragma once

#include "common/format/picture.h"
#include "core/value.h"

#include <optional>
#include <string>
#include <string_view>

namespace bora::common {

// The value as the picture shows it.
// Numbers with a template: rounded half away from zero to the template's decimals, right-aligned,
//   ',' shown only with a digit on its left (else a blank), '-' in the position left of the first
//   digit, other characters unchanged; E swaps the separators; Z gives blanks of the template's
//   length for zero. A number that does not fit gives the template with '*' in every digit
//   position (the text then begins with '*' when the template begins with '9').
// Numbers without a template (function part only): the field's width and decimals when the
//   value was read from a field, else 10 integer positions and 2 decimals when it has a fraction.
// Texts: each template position shows the text's character at the same position ('9' and 'A'
//   positions) or the template's own character; the result has the template's length. Without
//   a template the whole text is shown. '!' upper-cases letters.
// Dates: "dd/mm/yyyy", the empty date "  /  /    ". Logicals: "T" or "F". Nil: "".
std::string transform(const bora::Value& value, const Picture& picture);
std::string transform(const bora::Value& value, std::string_view picture);

// Reads back a number shown or typed under the picture: blanks, thousands marks and the
// template's literal characters are skipped, the decimal mark ("," under E, else ".") is the
// point, and a leading '-' makes it negative. Blank text is 0; anything else is nullopt.
std::optional<double> readNumber(std::string_view text, const Picture& picture);

// Whether a number fits the picture's template (false when transform would show '*').
bool fitsPicture(double number, const Picture& picture);

} // namespace bora::common
