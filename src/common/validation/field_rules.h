// SPDX-License-Identifier: MIT
// Validity rules of editor fields over the value a field holds: plain functions the editors'
// field tables name.
#pragma once

#include "core/value.h"

namespace bora::common {

using FieldRule = bool (*)(const bora::Value& value);

// Not empty (a text of blanks is empty).
bool isFilled(const bora::Value& value);
// The name of a product, service or price-list row: not empty and not beginning with "---",
// the mark of the section headings in the product lists.
bool isItemName(const bora::Value& value);
// A number above 0 (a quantity: a minus sign typed into its field is refused).
bool isPositive(const bora::Value& value);
// A number of 0 or more (a count such as the packages: a minus sign typed into its field is
// refused).
bool isNotNegative(const bora::Value& value);

// Empty, or not a section heading (a search over the product lists may be left empty).
bool isNotHeading(const bora::Value& value);
// Empty, or a plausible e-mail address (ISEMAIL).
bool isEmptyOrEmail(const bora::Value& value);
// Empty, or a valid VAT number (ISIVA).
bool isEmptyOrVatNumber(const bora::Value& value);
// Empty, or a valid tax code (ISCOD).
bool isEmptyOrTaxCode(const bora::Value& value);

} // namespace bora::common
