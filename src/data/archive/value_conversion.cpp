// SPDX-License-Identifier: MIT
// The conversion table of the schema upgrade, row by row.
#include "data/archive/value_conversion.h"

#include "core/blanks.h"
#include "dbf/expr/number_text.h"
#include "dbf/table/record_buffer.h"

#include <cctype>

namespace bora::data {
namespace {

using dbf::table::FieldDef;

// Character ('C') and memo ('M') fields both hold text, so the rows that read text accept either
// type.
bool isText(char type) { return type == 'C' || type == 'M'; }



// The number rounded to the field's decimals, or 0 (lost) when it does not fit the field's width.
ConvertedValue fitNumber(double number, const FieldDef& field)
{
    // The formatted text decides the fit. For example, 12345.678 with 2 decimals formats to eight
    // characters, so a field of length 7 gets 0. Lost is set only for a nonzero number, because
    // storing 0 for 0 loses nothing.
    const std::string text = dbf::table::formatNumber(number, field.decimals);
    if (text.size() > static_cast<std::size_t>(field.length))
        return {Value::fieldNumber(0.0, field.length, field.decimals), number != 0.0};
    // Read back without the C locale: a GUI process may have one with a decimal comma.
    return {Value::fieldNumber(dbf::expr::leadingNumber(text).value_or(0.0), field.length, field.decimals), false};
}

// A text that Date::fromText reads as a non-empty date wins. Otherwise the first eight trimmed
// characters are tried with Date::fromDtos, and an unreadable text gives the empty Date.
Date dateFromText(std::string_view text)
{
    const std::string_view trimmed = trimBlanks(text);
    if (const auto date = Date::fromText(trimmed); date && !date->isEmpty())
        return *date;
    return Date::fromDtos(trimmed.substr(0, 8)).value_or(Date());
}

// A blank text is false. Any other text is true unless its first three characters, upper-cased,
// are ".F.", so ".f." is false while "N" and "0" are true. The prefix is taken from the untrimmed
// text, so " .F." is true.
bool logicalFromText(std::string_view text)
{
    if (trimBlanks(text).empty())
        return false;
    std::string head(text.substr(0, 3));
    for (char& c : head)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return head != ".F.";
}

// A CR LF pair becomes a single space, and a lone CR or LF becomes one space too, so "a\r\nb\nc"
// gives "a b c".
std::string joinLines(const std::string& memo)
{
    std::string line;
    line.reserve(memo.size());
    for (std::size_t i = 0; i < memo.size(); ++i) {
        if (memo[i] == '\r' && i + 1 < memo.size() && memo[i + 1] == '\n')
            ++i;
        line += (memo[i] == '\r' || memo[i] == '\n') ? ' ' : memo[i];
    }
    return line;
}

// A number that carries its own field decimals keeps them. A bare number uses the decimals of the
// field it was read from.
int carriedDecimals(const Value& number, const FieldDef& oldField)
{
    const Number& info = number.numberInfo();
    return info.hasField() ? info.decimals : oldField.decimals;
}

// The rows of the table; the first whose types match decides.
ConvertedValue convertByRow(const Value& value, char from, const FieldDef& oldField, const FieldDef& to)
{
    // The order of the checks matters, because the first matching pair wins. For example, C to M
    // is caught here, before the general text rows below.
    const char into = to.type;
    if (from == 'C' && into == 'M')
        return {std::string(trimRight(value.text()))};
    if (isText(from) && into == 'D')
        return {dateFromText(value.text())};
    // ADJNUM runs first, so "1.234,50" is read as 1234.5. A text with no leading number gives 0,
    // which is then fitted like any other number.
    if (isText(from) && into == 'N')
        return fitNumber(dbf::expr::leadingNumber(ADJNUM(value.text())).value_or(0.0), to);
    if (isText(from) && into == 'L')
        return {logicalFromText(value.text())};
    if (from == 'D' && into == 'N') {
        const Date date = value.date();
        // The date becomes the number year*10000 + month*100 + day. An empty date becomes 0.
        return fitNumber(date.isEmpty() ? 0.0 : date.year() * 10000.0 + date.month() * 100.0 + date.day(), to);
    }
    if ((from == 'D' || from == 'N') && into == 'L')
        return {!value.isEmpty()};
    if (from == 'N' && into == 'N')
        return fitNumber(value.number(), to);
    if (from == 'M' && into == 'C')
        return {joinLines(value.text())};
    if (from == 'D' && isText(into))
        return {value.date().isEmpty() ? std::string(8, ' ') : value.date().toText()};
    if (from == 'N' && isText(into))
        return {value.number() == 0.0 ? std::string()
                                       : dbf::table::formatNumber(value.number(), carriedDecimals(value, oldField))};
    if (from == 'L' && isText(into))
        return {std::string(value.logical() ? ".T." : "")};
    if (from == 'N' && into == 'D') {
        // Only the first eight characters are read as a date, so decimals formatted after them are
        // dropped.
        const std::string digits = dbf::table::formatNumber(value.number(), carriedDecimals(value, oldField));
        return {Date::fromDtos(std::string_view(digits).substr(0, 8)).value_or(Date())};
    }
    if (from == 'L' && into == 'D')
        return {Date()};
    if (from == 'L' && into == 'N')
        return fitNumber(value.logical() ? 1.0 : 0.0, to);
    // Any pair with no row, such as C to C, D to D or L to L, keeps the value unchanged. Cutting
    // text to a character field's width happens afterwards in convertValue.
    return {value};
}

} // namespace

std::string ADJNUM(std::string_view text)
{
    std::string result(text);
    // Without a comma, dots are taken as decimal points, so "1.5" stays "1.5" while "1,5" becomes
    // "1.5".
    if (result.find(',') == std::string::npos)
        return result;
    std::erase(result, '.');
    for (char& c : result)
        if (c == ',')
            c = '.';
    return result;
}

ConvertedValue convertValue(const Value& value, const FieldDef& oldField, const FieldDef& newField)
{
    // Float ('F') sources use the numeric rows. The mapping applies to the old field's type only.
    const char from = oldField.type == 'F' ? 'N' : oldField.type;
    ConvertedValue converted = convertByRow(value, from, oldField, newField);
    if (newField.type == 'C' && converted.value.isText()) {
        const auto width = static_cast<std::size_t>(newField.length);
        const std::string& text = converted.value.text();
        if (text.size() > width) {
            // Lost is set only when non-blank characters are cut. For example, "AB  " into width 2
            // keeps "AB" with lost false, while "ABC" into width 2 sets lost.
            converted.lost = converted.lost || trimRight(text).size() > width;
            converted.value = text.substr(0, width);
        }
    }
    return converted;
}

Value CONVDATO(const Value& value, const FieldDef& oldField, const FieldDef& newField)
{
    // The lost flag is dropped here.
    return convertValue(value, oldField, newField).value;
}

} // namespace bora::data
