// SPDX-License-Identifier: MIT
// Before the tests run: the program's message and wait boxes as the data layer's user interface,
// and the handler's messages shown through them.
#include "data/support/report_to_user.h"
#include "kit/messages/popmsg_user_interface.h"

namespace {

const bool g_installed = [] {
    bora::kit::installPopMsgUserInterface();
    bora::setErrorReporter(bora::data::test::reportToUser);
    return true;
}();

} // namespace
