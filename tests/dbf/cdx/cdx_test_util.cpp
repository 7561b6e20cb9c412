// SPDX-License-Identifier: MIT
// Helpers of the index tests.
#include "cdx_test_util.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace bora::dbf::cdx::testing {

// Every spec gets the same key expression; only the name, key length and for-expression vary.
TagSpec characterSpec(const std::string& name, std::uint16_t keyLen, const std::string& forExpr)
{
    TagSpec spec;
    spec.name = name;
    spec.keyExpr = "UPPER( cliente )";
    spec.forExpr = forExpr;
    spec.keyLen = keyLen;
    spec.kind = KeyKind::Character;
    return spec;
}

void buildIndex(const std::string& path, const TagSpec& spec, const std::vector<std::pair<std::string, std::uint32_t>>& keys)
{
    CdxBuilder builder(spec);
    for (const auto& [key, recno] : keys)
        builder.add(spec.kind == KeyKind::Character ? characterKey(key, spec.keyLen) : key, recno);
    builder.write(path);
}

std::unique_ptr<CdxIndex> openIndex(const std::string& path, KeyKind kind, bool shared)
{
    CdxIndex::Options options;
    options.shared = shared;
    // The callback gives every tag of the file the same kind, whatever its spec.
    return CdxIndex::open(path, options, [kind](const TagSpec&) { return kind; });
}

std::vector<KeyEntry> walkForward(CdxIndex& index)
{
    std::vector<KeyEntry> out;
    // The walk ends when first or next yields an empty entry.
    for (auto e = index.first(); e; e = index.next(*e))
        out.push_back(*e);
    return out;
}

std::vector<KeyEntry> walkBackward(CdxIndex& index)
{
    std::vector<KeyEntry> out;
    for (auto e = index.last(); e; e = index.prev(*e))
        out.push_back(*e);
    // Collected last to first, then reversed, so the result compares directly with walkForward.
    std::reverse(out.begin(), out.end());
    return out;
}

std::vector<std::uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // trunc makes a shorter vector replace the whole old file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace bora::dbf::cdx::testing
