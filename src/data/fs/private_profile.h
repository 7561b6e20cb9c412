// SPDX-License-Identifier: MIT
// Read-only access to configuration files in the Windows private-profile ("INI") format.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bora::data::fs {

// The sections and keys of one INI file, as the private-profile functions see it: section and
// key names compare without regard to case, the first section and the first key of a name win,
// lines starting with ";" are comments, names and values are trimmed, and a value enclosed in a
// pair of double quotes loses them. Text stays in the file's own bytes.
class PrivateProfile {
public:
    // Reads the file; a missing or unreadable file gives an empty profile.
    static PrivateProfile load(const std::string& path);
    static PrivateProfile parse(std::string_view text);

    [[nodiscard]] std::vector<std::string> sectionNames() const;
    // Key names of the section in file order; empty when the section is missing.
    [[nodiscard]] std::vector<std::string> keyNames(std::string_view section) const;
    [[nodiscard]] std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // The key as an integer: def when the key is missing or empty; otherwise the optional sign
    // and the leading decimal digits of the value (0 when there are none).
    [[nodiscard]] int intValue(std::string_view section, std::string_view key, int def) const;

private:
    struct Entry {
        std::string key;
        std::optional<std::string> value; // none for a line without "="
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    const Section* find(std::string_view section) const;

    std::vector<Section> m_sections;
};

// The key names of section in iniFile, in file order.
std::vector<std::string> GETPVPROFSECTION(std::string_view section, const std::string& iniFile);
// The section names of iniFile, in file order.
std::vector<std::string> GETPVPROFSECTIONNAMES(const std::string& iniFile);

} // namespace bora::data::fs
