// SPDX-License-Identifier: MIT
// Validity rules of editor fields.
#include "common/validation/field_rules.h"

#include "common/validation/fiscal_codes.h"
#include "common/validation/text_checks.h"

#include <string_view>

namespace bora::common {
namespace {

std::string_view textOf(const bora::Value& value)
{
    // Any value that is not text reads as the empty text. The heading tests then pass it, and the
    // validators receive "".
    return value.isText() ? std::string_view(value.text()) : std::string_view();
}

} // namespace

bool isFilled(const bora::Value& value)
{
    return !value.isEmpty();
}

bool isItemName(const bora::Value& value)
{
    // An empty value fails. A non-empty number passes, because its text reads as empty.
    return !value.isEmpty() && !textOf(value).starts_with("---");
}

bool isPositive(const bora::Value& value)
{
    // A value that is not a number is refused. 0 fails and 0.5 passes.
    return value.isNumber() && value.number() > 0;
}

bool isNotNegative(const bora::Value& value)
{
    return value.isNumber() && value.number() >= 0;
}

bool isNotHeading(const bora::Value& value)
{
    return !textOf(value).starts_with("---");
}

bool isEmptyOrEmail(const bora::Value& value)
{
    // A non-empty value that is not text reaches ISEMAIL as "".
    return value.isEmpty() || ISEMAIL(textOf(value));
}

bool isEmptyOrVatNumber(const bora::Value& value)
{
    // A non-empty value that is not text reaches ISIVA as "", which fails the 11-character length
    // test.
    return value.isEmpty() || ISIVA(textOf(value));
}

bool isEmptyOrTaxCode(const bora::Value& value)
{
    // A value that is not text reaches ISCOD as "". That is not 16 characters long, so ISIVA
    // decides and refuses it.
    return value.isEmpty() || ISCOD(textOf(value));
}

} // namespace bora::common
