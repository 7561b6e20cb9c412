// SPDX-License-Identifier: MIT
// Small helpers of the index tests: building a tag from keys, walking it, patching file bytes.
#pragma once

#include "dbf/cdx/cdx_builder.h"
#include "dbf/cdx/cdx_index.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bora::dbf::cdx::testing {

TagSpec characterSpec(const std::string& name, std::uint16_t keyLen, const std::string& forExpr = "!DELETED()");

// Builds the file at path from (key, record) pairs in any order.
void buildIndex(const std::string& path, const TagSpec& spec, const std::vector<std::pair<std::string, std::uint32_t>>& keys);

std::unique_ptr<CdxIndex> openIndex(const std::string& path, KeyKind kind = KeyKind::Character, bool shared = true);

std::vector<KeyEntry> walkForward(CdxIndex& index);
std::vector<KeyEntry> walkBackward(CdxIndex& index);

std::vector<std::uint8_t> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace bora::dbf::cdx::testing
