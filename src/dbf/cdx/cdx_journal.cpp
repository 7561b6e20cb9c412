// SPDX-License-Identifier: MIT
// Encoding and checking of the change journal of an index file.
#include "dbf/cdx/cdx_journal.h"

#include <cstring>

namespace bora::dbf::cdx {
namespace {

constexpr std::uint32_t kMagic = 0x4C4E4A42u;  // "BJNL" little-endian
constexpr std::size_t kDirHead = 16;
// kMaxImages bounds the count read back from disk before anything is allocated. At most 65536
// pages of images are ever read, so a damaged count cannot make readJournal reserve an arbitrary
// amount of memory.
constexpr std::uint32_t kMaxImages = 1u << 16;  // far more than one update can touch

// Rounds up to whole pages. With 512-byte pages, 3 images need 16+12 = 28 bytes, which is 1 page.
// 125 images need 16+500 = 516 bytes, which is 2 pages.
std::size_t directoryPages(std::size_t images) { return (kDirHead + 4 * images + kPageSize - 1) / kPageSize; }

// Each range is hashed in turn, and h carries on from the last one, so the three ranges in
// checksum hash as one stream.
std::uint32_t fnv(const std::uint8_t* data, std::size_t size, std::uint32_t h = 2166136261u)
{
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 16777619u;
    return h;
}

// The hash covers the counter and the count (bytes 4..11), the N home offsets, and all image
// bytes. It skips the magic, its own field at 12 and the zero padding after the directory. Because
// it skips its own field, the value can be stored after it is computed.
std::uint32_t checksum(const std::uint8_t* dir, std::size_t images, const std::uint8_t* pages)
{
    std::uint32_t h = fnv(dir + 4, 8);
    h = fnv(dir + kDirHead, 4 * images, h);
    return fnv(pages, images * kPageSize, h);
}

}  // namespace

std::vector<std::uint8_t> encodeJournal(const Journal& journal)
{
    const std::size_t n = journal.homes.size();
    const std::size_t dirBytes = directoryPages(n) * kPageSize;
    // The buffer starts zero-filled, so the unused tail of the last directory page is zeros.
    std::vector<std::uint8_t> out(dirBytes + n * kPageSize, 0);
    putU32le(out.data(), kMagic);
    putU32le(out.data() + 4, journal.baseCounter);
    putU32le(out.data() + 8, static_cast<std::uint32_t>(n));
    for (std::size_t i = 0; i < n; ++i)
        putU32le(out.data() + kDirHead + 4 * i, journal.homes[i]);
    // Assumes images holds at least n pages, one per home, in the same order.
    std::memcpy(out.data() + dirBytes, journal.images.data(), n * kPageSize);
    putU32le(out.data() + 12, checksum(out.data(), n, out.data() + dirBytes));
    return out;
}

std::optional<Journal> readJournal(io::File& file, std::uint32_t offset, std::uint32_t counter, std::uint64_t treeLimit)
{
    // A journal can only start on a page boundary past the header pages.
    if (offset % kPageSize != 0 || offset < kFirstNodeOffset)
        return std::nullopt;
    std::uint8_t head[kDirHead];
    // Only the 16-byte head is read first. A journal written against another counter is a leftover
    // of an update that never committed, and it is rejected before the rest is read.
    if (file.readAt(offset, head, sizeof head) != sizeof head || getU32le(head) != kMagic || getU32le(head + 4) != counter)
        return std::nullopt;
    const std::uint32_t n = getU32le(head + 8);
    if (n == 0 || n > kMaxImages)
        return std::nullopt;
    const std::size_t dirBytes = directoryPages(n) * kPageSize;
    // Sized only after n has been bounded.
    std::vector<std::uint8_t> bytes(dirBytes + std::size_t{n} * kPageSize);
    if (file.readAt(offset, bytes.data(), bytes.size()) != bytes.size())
        return std::nullopt;
    if (getU32le(bytes.data() + 12) != checksum(bytes.data(), n, bytes.data() + dirBytes))
        return std::nullopt;
    Journal journal;
    journal.baseCounter = counter;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t home = getU32le(bytes.data() + kDirHead + 4 * i);
        const bool last = i + 1 == n;
        // Every home must be aligned and inside the tree, and the file header (home 0) must be
        // exactly the last one. For N = 3, homes 1024, 2048, 0 pass. Homes 0, 2048, 0 fail at the
        // first entry, and 1024, 2048, 512 fail at the last.
        if (home % kPageSize != 0 || home >= treeLimit || (home == 0) != last)
            return std::nullopt;
        journal.homes.push_back(home);
    }
    // Only the images are kept; the directory bytes are dropped.
    journal.images.assign(bytes.begin() + static_cast<std::ptrdiff_t>(dirBytes), bytes.end());
    return journal;
}

}  // namespace bora::dbf::cdx
