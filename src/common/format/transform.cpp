// SPDX-License-Identifier: MIT
// Showing a value through a picture.
#include "common/format/transform.h"

#include "common/format/decimal_rounding.h"
#include "common/validation/text_rules.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace bora::common {
namespace {

// Templates are always written with ',' for thousands and '.' for decimals; E swaps the marks only
// in what is shown and read.
char thousandsMark(const Picture& p) { return p.european() ? '.' : ','; }
char decimalMark(const Picture& p) { return p.european() ? ',' : '.'; }

// The template with '*' in every digit position, separators as the picture shows them.
std::string overflowText(const Picture& p, std::string_view tmpl)
{
    // Example: "99,999.99" under E becomes "**.***,**", the same width as a fitting number.
    std::string out(tmpl);
    for (char& c : out) {
        if (c == '9')
            c = '*';
        else if (c == ',')
            c = thousandsMark(p);
        else if (c == '.')
            c = decimalMark(p);
    }
    return out;
}

// Fills the integer part of the template (before the first '.') from the right; nullopt when
// the digits or the sign find no room.
std::optional<std::string> fillInteger(std::string_view tmpl, const DecimalDigits& d, const Picture& p)
{
    std::string out(tmpl);
    std::string digits = d.integer;
    // A zero integer part still shows one "0" when the template has a digit position: 0.5 in
    // "999.99" gives "  0.50".
    if (digits.empty() && tmpl.find('9') != std::string_view::npos)
        digits = "0";
    auto next = digits.rbegin();
    bool signPending = d.negative;
    // Walks right to left, taking digits from the least significant one.
    for (auto i = out.size(); i-- > 0;) {
        const char c = out[i];
        if (c != '9' && c != ',')
            continue;  // a literal stays as it is
        // A ',' takes the thousands mark only while digits remain; the first free '9' or ',' after
        // them takes the minus, the rest become blanks. Example: -12 in "9,999" gives "  -12".
        if (c == '9' && next != digits.rend()) {
            out[i] = *next++;
        } else if (c == ',' && next != digits.rend()) {
            out[i] = thousandsMark(p);
        } else if (signPending) {
            out[i] = '-';
            signPending = false;
        } else {
            out[i] = ' ';
        }
    }
    // Digits or a sign left over mean the number does not fit, as 12345 in "999".
    if (next != digits.rend() || signPending)
        return std::nullopt;
    return out;
}

std::optional<std::string> numberText(double number, std::string_view tmpl, const Picture& p)
{
    if (!std::isfinite(number))
        return std::nullopt;
    // Only the first '.' splits the template; a later '.' stays a literal of the fraction part.
    const auto point = tmpl.find('.');
    const std::string_view integerPart = tmpl.substr(0, point);
    const std::string_view fractionPart = point == std::string_view::npos ? "" : tmpl.substr(point + 1);
    int decimals = 0;
    for (const char c : fractionPart)
        decimals += c == '9';
    // Rounded to as many decimals as the fraction part has '9's, so d.fraction holds exactly one
    // digit for each of them and next never runs past its end.
    const DecimalDigits d = roundHalfAwayFromZero(number, decimals);
    auto out = fillInteger(integerPart, d, p);
    if (!out)
        return std::nullopt;
    if (point == std::string_view::npos)
        return out;
    *out += decimalMark(p);
    auto next = d.fraction.begin();
    for (const char c : fractionPart)
        *out += c == '9' ? *next++ : c;
    return out;
}

// The template that stands for a numeric picture without one: no thousands separators, the
// field's own width and decimals, or 10 integer positions for a computed number.
std::string implicitNumberTemplate(const bora::Number& n)
{
    // Examples: a field 8 wide with 2 decimals gives "99999.99"; a computed 3.25 gives ten nines
    // and ".99"; a computed 3 gives ten nines.
    int integerWidth = 10;
    int decimals = 0;
    if (n.hasField()) {
        decimals = std::max(n.decimals, 0);
        integerWidth = decimals > 0 ? n.width - decimals - 1 : n.width;
    } else if (n.value != std::trunc(n.value)) {
        decimals = 2;
    }
    std::string tmpl(static_cast<std::size_t>(std::max(integerWidth, 0)), '9');
    if (decimals > 0)
        tmpl += '.' + std::string(static_cast<std::size_t>(decimals), '9');
    return tmpl;
}

std::string transformNumber(const bora::Number& n, const Picture& p)
{
    const std::string tmpl = p.hasTemplate() ? p.templateText() : implicitNumberTemplate(n);
    // Zero under Z gives as many blanks as the template is wide, before any rounding.
    if (p.blankZero() && n.value == 0.0)
        return std::string(tmpl.size(), ' ');
    // When the digits or the sign find no room, the template is shown with stars instead.
    return numberText(n.value, tmpl, p).value_or(overflowText(p, tmpl));
}

std::string transformText(const std::string& text, const Picture& picture)
{
    // The template is chosen by the text's first non-blank character before any position is
    // filled.
    const Picture p = picture.alternativeFor(text);
    if (!p.hasTemplate())
        return p.upperCase() ? upperAscii(text) : text;
    std::string out = p.templateText();
    // The text is read at the template's own positions, so it must carry the literals in place:
    // "12:30" with "99:99" stays "12:30", the ':' coming from the template; a shorter text is
    // padded with blanks, a longer one cut.
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!p.isEditable(i))
            continue;
        const char c = i < text.size() ? text[i] : ' ';
        out[i] = p.upperCase() ? upperAscii(c) : c;
    }
    return out;
}

} // namespace

std::string transform(const bora::Value& value, const Picture& picture)
{
    switch (value.type()) {
    case bora::Value::Type::Number: return transformNumber(value.numberInfo(), picture);
    case bora::Value::Type::Text: return transformText(value.text(), picture);
    // Dates and logicals ignore the picture; nil gives an empty text.
    case bora::Value::Type::Date: return value.date().toText();
    case bora::Value::Type::Logical: return value.logical() ? "T" : "F";
    case bora::Value::Type::Nil: break;
    }
    return {};
}

std::string transform(const bora::Value& value, std::string_view picture)
{
    // The picture text is parsed again on every call.
    return transform(value, Picture::parse(picture));
}

std::optional<double> readNumber(std::string_view text, const Picture& picture)
{
    // Under E, "1.234,50" becomes "1234.50": the decimal mark is tested first, digits and a
    // leading minus are kept, blanks, thousands marks and template characters are skipped, and any
    // other character refuses the text.
    std::string plain;
    for (const char c : text) {
        if (c == decimalMark(picture))
            plain += '.';
        else if (isAsciiDigit(c) || (c == '-' && plain.empty()))
            plain += c;
        else if (c != ' ' && c != thousandsMark(picture) && picture.templateText().find(c) == std::string::npos)
            return std::nullopt;
    }
    // A text with no digits, such as all blanks, reads as zero.
    if (plain.empty())
        return 0.0;
    double value = 0;
    const auto res = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // from_chars must consume the whole text: "1.2.3" stops after "1.2" and is refused.
    if (res.ec != std::errc() || res.ptr != plain.data() + plain.size())
        return std::nullopt;
    return value;
}

bool fitsPicture(double number, const Picture& picture)
{
    // True when the number's digits and sign find room in the template, the same test
    // transformNumber makes before falling back to stars.
    const std::string tmpl = picture.hasTemplate() ? picture.templateText() : implicitNumberTemplate({number});
    return numberText(number, tmpl, picture).has_value();
}

} // namespace bora::common
