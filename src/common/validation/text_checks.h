// SPDX-License-Identifier: MIT
// Plausibility checks of e-mail addresses and times of day typed into entry fields.
#pragma once

#include <string_view>

namespace bora::common {

// True for a plausible e-mail address: after the trailing blanks are removed it holds no blank,
// does not end with '.', holds at least one '.' and one '@', and apart from blanks, points,
// at signs, '_', '-' and '\'' it is made only of ASCII letters and digits. Where the '@' and
// the points stand is not examined, and an empty address is not valid.
bool ISEMAIL(std::string_view address);

// True for a plausible time "hh:mm" or "hh:mm:ss": hours are read from characters 1-2, minutes
// from 4-5 and seconds from 7-8 as numbers (a missing part is 0, the separators are not looked
// at); false when the text holds a blank or hours > 23, minutes > 59 or seconds > 59.
bool ISTIME(std::string_view time);

} // namespace bora::common
