// SPDX-License-Identifier: MIT
// Values written as the text of an expression that yields them, for search filters.
#pragma once

#include "core/value.h"

namespace bora::common {

// An empty value (empty or blank text, zero, false, empty date, nil) gives the empty literal
// "" (two double quotes). A text gives a double-quoted literal; its double quotes are written as
// bracket literals joined with " + " ("a" + ["] + "b"). A date gives CTOD( "dd/mm/yyyy" ); a number
// its decimal digits without leading blanks (with the field's decimals when read from a field).
// Any other value (true) is returned unchanged; every other result is a text.
bora::Value MKSTR(const bora::Value& value);

} // namespace bora::common
