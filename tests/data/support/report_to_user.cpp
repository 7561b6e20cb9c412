// SPDX-License-Identifier: MIT
// The data tests' error reporter.
#include "data/support/report_to_user.h"

#include "data/user/user_interface.h"

namespace bora::data::test {

ErrorOutcome reportToUser(const ErrorInfo& info, const std::source_location& where)
{
    // The message built here carries the source location of the call that reported the error. Only
    // the interrupting and fatal outcomes show it to the user, and every outcome is returned.
    const ErrorDecision decision = decideError(info, ERRORMESSAGE(info, where));
    if (decision.outcome == ErrorOutcome::Interrupt || decision.outcome == ErrorOutcome::Fatal)
        user().message(decision.message);
    return decision.outcome;
}

} // namespace bora::data::test
