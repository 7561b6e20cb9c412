// SPDX-License-Identifier: MIT
// The files of the data folder that match name patterns.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace bora::utils {

// For each pattern in turn ("*" any text, "?" one character, case ignored as on the file systems
// the data folders came from), the names without folder of the data folder's regular files that
// match it, in directory order; hidden and read-only files included, folders not listed.
[[nodiscard]] std::vector<std::string> WILDEXP(std::initializer_list<const char*> patterns);

} // namespace bora::utils
