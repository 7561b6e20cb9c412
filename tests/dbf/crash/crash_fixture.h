// SPDX-License-Identifier: MIT
// The archive of the crash tests: one table with a memo field and two index files.
#pragma once

#include "dbf/table/dbf_header.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bora::dbf::crash {

inline std::vector<table::FieldDef> crashFields()
{
    return {{"CODICE", 'C', 8, 0}, {"NOME", 'C', 20, 0}, {"NOTE", 'M', 10, 0}};
}

struct IndexDef {
    const char* file;
    const char* key;
    const char* condition;
};
inline const std::vector<IndexDef> kCrashIndexes = {{"CODE.NTX", "CODICE", "!DELETED()"},
                                                    {"NAME.NTX", "UPPER(NOME)", "!DELETED()"}};

inline std::string codeText(std::uint32_t code)
{
    std::string s = std::to_string(code);
    return std::string(8 - s.size(), '0') + s;
}
inline std::string nameText(std::uint32_t code) { return "name " + std::to_string(code * 7919u % 1000u); }
inline std::string memoText(std::uint32_t code) { return "memo of " + codeText(code) + std::string(code % 150, '.'); }

}  // namespace bora::dbf::crash
