// SPDX-License-Identifier: MIT
// The place in the program that issued the table operation in progress, for the error report.
#pragma once

#include <optional>
#include <source_location>

namespace bora {

// Marks the run of a table operation, from its entry to its return, with the place in the
// program that called it (the operation's caller passes std::source_location::current() through
// a default argument). Nested operations keep the outermost mark, so that an error raised deep in
// the engine names the program routine that issued the operation, not one of the engine's
// helpers it went through. One mark per thread at a time.
class ProgramCallSite {
public:
    explicit ProgramCallSite(const std::source_location& caller);
    ~ProgramCallSite();
    ProgramCallSite(const ProgramCallSite&) = delete;
    ProgramCallSite& operator=(const ProgramCallSite&) = delete;

private:
    bool m_outermost;
};

// The caller of the outermost operation running on this thread, if any.
[[nodiscard]] std::optional<std::source_location> programCallSite();

} // namespace bora
