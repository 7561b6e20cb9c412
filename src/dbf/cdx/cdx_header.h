// SPDX-License-Identifier: MIT
// The 1024-byte tag header (also the file header) and the tag directory of a one-tag file.
#pragma once

#include "dbf/cdx/cdx_format.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace bora::dbf::cdx {

struct TagHeader {
    std::uint32_t root = 0;
    std::uint32_t freeList = 0;  // file header only
    std::uint32_t counter = 0;   // file header only
    std::uint16_t keyLen = 0;
    std::uint8_t options = kOptCompact | kOptCompound;
    bool descending = false;
    std::string keyExpr;
    std::string forExpr;  // empty: no FOR condition
};

// Writes the header into 1024 zeroed bytes. REQUIRES: both texts fit in the pool together.
void encodeTagHeader(const TagHeader& header, std::uint8_t* bytes);

// Reads a tag header found at `offset`. Throws bora::Error (corruption, naming the file)
// when the options, key length, root or expression pool are out of range. The directory header
// (`directory` true) must carry the directory option and key length 10.
TagHeader decodeTagHeader(const std::uint8_t* bytes, std::uint32_t offset, const std::string& fileName, bool directory);

// Whether a key and a FOR text fit the pool together with their terminating NULs.
bool expressionsFit(std::string_view keyExpr, std::string_view forExpr);

// The key or condition text as it is stored: every "FIELD ->" prefix removed (any case, any
// blanks around the arrow), so "UPPER( FIELD -> cliente )" is stored as "UPPER( cliente )".
std::string storedExpressionText(std::string_view text);

// The tag name of an index file: its base name without extension, upper case, at most 10 bytes.
std::string tagNameOfPath(std::string_view path);

}  // namespace bora::dbf::cdx
