// SPDX-License-Identifier: MIT
// The change journal of an index file: the pages of one update, written past the tree before
// any page of the tree is touched, so that an update is either wholly applied or not at all.
#pragma once

#include "dbf/cdx/cdx_format.h"
#include "dbf/io/file.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace bora::dbf::cdx {

// An update as page images. The file header page (offset 0) is always the last one: copying it
// home ends the update (it clears the journal pointer and carries the new counter).
//
// On disk, at a page-aligned offset past the tree: directory pages, then the images in order.
//   0  4  magic "BJNL"
//   4  4  the file header's update counter the journal was written against, LE
//   8  4  number of images N, LE
//  12  4  FNV-1a checksum of bytes 4..11, the home offsets and the images, LE
//  16 4N  home offset of each image, LE (the directory spans as many pages as it needs)
struct Journal {
    std::uint32_t baseCounter = 0;
    std::vector<std::uint32_t> homes;
    std::vector<std::uint8_t> images;  // homes.size() pages
};

std::vector<std::uint8_t> encodeJournal(const Journal& journal);

// Reads the journal at offset. Returns nothing unless it is complete and intact, was written
// against `counter`, and names only page-aligned homes before `treeLimit` with the file header
// last: anything else is the trace of an update that never committed.
std::optional<Journal> readJournal(io::File& file, std::uint32_t offset, std::uint32_t counter, std::uint64_t treeLimit);

}  // namespace bora::dbf::cdx
