// SPDX-License-Identifier: MIT
// Reads the crash tests' table, memo file and index files byte by byte from their layouts,
// without the engine, so that the engine's own code is not what judges its files.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bora::dbf::crash {

struct RawRecord {
    bool deleted = false;
    std::map<std::string, std::string> fields;  // by name; memo fields hold the memo text
};

// Every record of the table (throws std::runtime_error on a layout that does not add up).
std::vector<RawRecord> readRawTable(const std::string& dbfPath, const std::string& memoPath);

// Every (key, record number) of a one-tag index file in leaf order, from the root down the
// first children and then along the right siblings.
std::vector<std::pair<std::string, std::uint32_t>> readRawIndex(const std::string& path);

}  // namespace bora::dbf::crash
