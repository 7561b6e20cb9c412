// SPDX-License-Identifier: MIT
// Holding table files as an exclusive opening does, without reading them.
#pragma once

#include "dbf/io/file.h"

#include <memory>
#include <string>
#include <vector>

namespace bora::data {

// While alive, every table file given to hold is held as if opened exclusively: no other
// workstation can open it, shared or exclusive. Nothing of the file is read, so a damaged table
// (the reason for a restore, say) can be held too. Released on destruction.
class ExclusiveTables {
public:
    ExclusiveTables() = default;
    ExclusiveTables(const ExclusiveTables&) = delete;
    ExclusiveTables& operator=(const ExclusiveTables&) = delete;

    // Holds tableFile; while other workstations have it open, the wait box "Spegnere tutti i
    // terminali..." (title "Attenzione") stays and the attempt is repeated until it succeeds.
    // A file that cannot be opened throws bora::Error.
    void hold(const std::string& tableFile);

private:
    std::vector<std::unique_ptr<dbf::io::File>> m_files;
};

} // namespace bora::data
