// SPDX-License-Identifier: MIT
// The outermost table operation's caller, kept per thread.
#include "core/call_site.h"

namespace bora {
namespace {

thread_local std::optional<std::source_location> t_caller;

} // namespace

ProgramCallSite::ProgramCallSite(const std::source_location& caller) : m_outermost(!t_caller)
{
    if (m_outermost)
        t_caller = caller;
}

ProgramCallSite::~ProgramCallSite()
{
    if (m_outermost)
        t_caller.reset();
}

std::optional<std::source_location> programCallSite()
{
    return t_caller;
}

} // namespace bora
