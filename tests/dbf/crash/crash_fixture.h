// SPDX-License-Identifier: MIT
// The archive of the crash tests: one table with a memo field and two index files.
#pragma once

#include "dbf/table/dbf_header.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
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
// Version v of a record's name: every version fills the field's last bytes with its own letter,
// so that a record torn between two versions reads as neither.
inline std::string nameText(std::uint32_t code, std::uint32_t version = 0)
{
    std::string name = "name " + std::to_string(code * 7919u % 1000u);
    if (version == 0)
        return name;
    name += " v" + std::to_string(version) + " ";
    return name + std::string(20 - name.size(), static_cast<char>('A' + version % 26));
}

// The version a name was written as; nothing when it is none of nameText(code, v).
inline std::optional<std::uint32_t> nameVersion(std::uint32_t code, const std::string& name)
{
    const std::string base = nameText(code);
    if (name == base)
        return 0u;
    if (name.size() < base.size() + 3 || name.compare(0, base.size() + 2, base + " v") != 0)
        return std::nullopt;
    const auto version = static_cast<std::uint32_t>(std::strtoul(name.c_str() + base.size() + 2, nullptr, 10));
    if (version == 0 || name != nameText(code, version))
        return std::nullopt;
    return version;
}
inline std::string memoText(std::uint32_t code) { return "memo of " + codeText(code) + std::string(code % 150, '.'); }

}  // namespace bora::dbf::crash
