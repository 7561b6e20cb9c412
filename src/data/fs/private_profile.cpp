// SPDX-License-Identifier: MIT
// A small reader of INI files with the lookup rules of the Windows private-profile functions.
#include "data/fs/private_profile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace bora::data::fs {
namespace {

// Strips only space, tab, CR and LF from both ends; other control characters stay part of the
// text.
std::string_view trim(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Sizes must match first; then each byte is compared after tolower in the current C locale.
bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative
               // values.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Removes one pair of quotes only when both ends have one: "abc" in quotes gives abc, a lone
// opening quote stays, and a single quote character (size 1) is kept as is.
std::string unquote(std::string_view v)
{
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

} // namespace

PrivateProfile PrivateProfile::load(const std::string& path)
{
    // Binary mode keeps CR bytes; parse trims them off each line.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

// Every line starting with [ opens a new section, even if the name repeats; later key lines go
// into the latest section.
PrivateProfile PrivateProfile::parse(std::string_view text)
{
    PrivateProfile profile;
    Section* current = nullptr;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = trim(text.substr(0, eol));
        // The last line may lack LF: npos takes the rest and empties text, which ends the loop.
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // For "[Main]" close is 5, so substr(1, 4) gives "Main"; with no ] the name is
            // everything after [.
            const std::string_view name = trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
            profile.m_sections.push_back({std::string(name), {}});
            // Stays valid until the next push_back, because key lines add only to current->entries
            // and never to m_sections.
            current = &profile.m_sections.back();
            continue;
        }
        if (!current)
            continue; // lines before the first section belong to no section
        const std::size_t eq = line.find('=');
        // A line without = is kept as a key with no value: keyNames lists it, but value skips it.
        if (eq == std::string_view::npos)
            current->entries.push_back({std::string(line), std::nullopt});
        else
            current->entries.push_back({std::string(trim(line.substr(0, eq))), unquote(trim(line.substr(eq + 1)))});
    }
    return profile;
}

// Linear and case-insensitive; with duplicate section names the first one wins.
const PrivateProfile::Section* PrivateProfile::find(std::string_view section) const
{
    for (const Section& s : m_sections)
        if (sameName(s.name, section))
            return &s;
    return nullptr;
}

std::vector<std::string> PrivateProfile::sectionNames() const
{
    std::vector<std::string> names;
    for (const Section& s : m_sections)
        names.push_back(s.name);
    return names;
}

std::vector<std::string> PrivateProfile::keyNames(std::string_view section) const
{
    std::vector<std::string> names;
    if (const Section* s = find(section))
        for (const Entry& e : s->entries)
            names.push_back(e.key);
    return names;
}

// Entries with no value are skipped, so a bare "Key" line does not hide a later "Key=1".
std::optional<std::string> PrivateProfile::value(std::string_view section, std::string_view key) const
{
    if (const Section* s = find(section))
        for (const Entry& e : s->entries)
            if (e.value && sameName(e.key, key))
                return e.value;
    return std::nullopt;
}

int PrivateProfile::intValue(std::string_view section, std::string_view key, int def) const
{
    const std::optional<std::string> text = value(section, key);
    if (!text || text->empty())
        return def;
    std::size_t i = 0;
    const bool negative = (*text)[0] == '-';
    if (negative || (*text)[0] == '+')
        ++i;
    long long n = 0;
    // The guard stops reading once n reaches 10^10, so n stays below 10^11 and cannot overflow,
    // however many digits follow.
    for (; i < text->size() && std::isdigit(static_cast<unsigned char>((*text)[i])) && n < 10'000'000'000LL; ++i)
        n = n * 10 + ((*text)[i] - '0');
    // Clamped before the sign is applied, so results lie in -2147483647..2147483647:
    // "-99999999999" gives -2147483647, "+" alone gives 0, "12ab" gives 12.
    n = std::min<long long>(n, 2147483647LL);
    return static_cast<int>(negative ? -n : n);
}

// Reads and parses the file anew on each call; a missing file or section gives an empty list.
std::vector<std::string> GETPVPROFSECTION(std::string_view section, const std::string& iniFile)
{
    return PrivateProfile::load(iniFile).keyNames(section);
}

std::vector<std::string> GETPVPROFSECTIONNAMES(const std::string& iniFile)
{
    return PrivateProfile::load(iniFile).sectionNames();
}

} // namespace bora::data::fs
