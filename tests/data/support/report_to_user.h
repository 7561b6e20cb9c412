// SPDX-License-Identifier: MIT
// An error reporter for data tests: the handler's messages reach the installed user interface
// of the data layer, as they reach the person in the program.
#pragma once

#include "core/error_handling.h"

namespace bora::data::test {

// Decides with the handler's table; the messages of the interrupting and fatal rows go to
// data::user().message. Nothing ends the program here.
ErrorOutcome reportToUser(const ErrorInfo& info, const std::source_location& where);

} // namespace bora::data::test
