// SPDX-License-Identifier: MIT
// Decoding and encoding of interior and compact leaf nodes, with the checks that keep a damaged
// page from being followed.
#include "dbf/cdx/cdx_page.h"

#include "core/error.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace bora::dbf::cdx {
namespace {

[[noreturn]] void corrupt(const NodeCodec& codec, std::uint32_t offset, const std::string& what)
{
    throwCorrupt(codec.fileName, offset, "index node at " + hexText(offset) + " " + what);
}

// A width of at least 1 bit. Key length 10 needs 4 bits, and record number 1000 needs 10.
std::size_t bitsFor(std::size_t v) { return std::max<std::size_t>(1, std::bit_width(v)); }

// Both helpers run once per key of every leaf built or changed: eight bytes at a time.
std::size_t trailOf(std::string_view key, std::uint8_t pad)
{
    // Every byte of the word is the pad byte, so the whole-word comparison needs no byte-order
    // care.
    const std::uint64_t pads = 0x0101010101010101ull * pad;
    std::size_t n = 0;
    // Whole 8-byte words are tested from the end, then single bytes. For a 16-byte key "ABC" plus
    // 13 blanks, bytes 8..15 are all blanks (n = 8). Bytes 0..7 are not, so the word loop stops,
    // and the byte loop adds 5 more, giving 13.
    while (n + 8 <= key.size()) {
        std::uint64_t word;
        std::memcpy(&word, key.data() + key.size() - n - 8, 8);
        if (word != pads)
            break;
        n += 8;
    }
    while (n < key.size() && static_cast<std::uint8_t>(key[key.size() - 1 - n]) == pad)
        ++n;
    return n;
}

std::size_t commonPrefix(std::string_view a, std::string_view b)
{
    const std::size_t m = std::min(a.size(), b.size());
    std::size_t n = 0;
    while (n + 8 <= m) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + n, 8);
        std::memcpy(&y, b.data() + n, 8);
        if (x != y) {
            const std::uint64_t diff = x ^ y;
            // The first differing byte in memory is the lowest-order byte of the XOR on
            // little-endian and the highest-order byte on big-endian. If bytes 0..2 match and byte
            // 3 differs, the little-endian trailing zero count lies in 24..31, and dividing by 8
            // gives 3.
            return n + static_cast<std::size_t>(std::endian::native == std::endian::little ? std::countr_zero(diff)
                                                                                          : std::countl_zero(diff)) / 8;
        }
        n += 8;
    }
    while (n < m && a[n] == b[n])
        ++n;
    return n;
}

void checkOrder(const Node& node, const NodeCodec& codec)
{
    // The check is strict, so a repeated (key, record) pair counts as corruption as well as a
    // descending one.
    for (std::size_t i = 1; i < node.entries.size(); ++i) {
        const Entry& a = node.entries[i - 1];
        const Entry& b = node.entries[i];
        if (compareEntry(a.key, a.recno, b.key, b.recno) >= 0)
            corrupt(codec, node.offset, "has keys out of order at entry " + std::to_string(i));
    }
}

void decodeInterior(const std::uint8_t* page, Node& node, std::size_t count, const NodeCodec& codec)
{
    // Each interior entry is the full key, then the record number and the child offset, both
    // big-endian.
    const std::size_t width = codec.keyLen + 8;
    // An interior node with no keys has no child to follow, so zero is rejected along with
    // overfull counts.
    if (count == 0 || count > interiorCapacity(codec.keyLen))
        corrupt(codec, node.offset, "has " + std::to_string(count) + " keys; an interior node holds 1 to " +
                                        std::to_string(interiorCapacity(codec.keyLen)));
    node.entries.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = page + kNodeHeaderSize + i * width;
        Entry& e = node.entries[i];
        e.key.assign(reinterpret_cast<const char*>(p), codec.keyLen);
        e.recno = getU32be(p + codec.keyLen);
        e.child = getU32be(p + codec.keyLen + 4);
        // Child offsets are checked only for alignment and for lying past the header pages.
        if (e.child % kPageSize != 0 || e.child < kFirstNodeOffset)
            corrupt(codec, node.offset, "points to child " + hexText(e.child) + ", which is not a node page");
    }
}

struct LeafLayout {
    std::size_t recBits, dupBits, trailBits, entryBytes;
};

LeafLayout readLeafLayout(const std::uint8_t* page, const Node& node, std::size_t count, const NodeCodec& codec)
{
    LeafLayout l{page[kLeafRecBits], page[kLeafDupBits], page[kLeafTrailBits], page[kLeafEntryBytes]};
    // The three widths must fill the packed entry exactly. Because recBits is at most 32, the mask
    // below fits the 32-bit field; for example, 32 bits gives 0xFFFFFFFF.
    if (l.entryBytes < 1 || l.entryBytes > 8 || l.recBits + l.dupBits + l.trailBits != 8 * l.entryBytes ||
        l.recBits > 32 || l.dupBits > 8 || l.trailBits > 8)
        corrupt(codec, node.offset, "has inconsistent leaf bit widths");
    const std::uint64_t recMask = (std::uint64_t{1} << l.recBits) - 1;
    if (getU32le(page + kLeafRecMask) != static_cast<std::uint32_t>(recMask) ||
        page[kLeafDupMask] != (1u << l.dupBits) - 1 || page[kLeafTrailMask] != (1u << l.trailBits) - 1)
        corrupt(codec, node.offset, "has leaf masks that do not match its bit widths");
    // The entry array alone must fit in the page before any entry is read.
    if (kLeafHeaderSize + count * l.entryBytes > kPageSize)
        corrupt(codec, node.offset, "has " + std::to_string(count) + " keys; the leaf cannot hold them");
    return l;
}

void decodeLeaf(const std::uint8_t* page, Node& node, std::size_t count, const NodeCodec& codec)
{
    const LeafLayout l = readLeafLayout(page, node, count, codec);
    const std::size_t arrayEnd = kLeafHeaderSize + count * l.entryBytes;
    // Key slices are stored from the end of the page downward, the first key's slice last in the
    // page.
    std::size_t keyPos = kPageSize;
    std::string prev;
    node.entries.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t v = 0;
        for (std::size_t b = 0; b < l.entryBytes; ++b)
            v |= std::uint64_t(page[kLeafHeaderSize + i * l.entryBytes + b]) << (8 * b);
        const std::size_t dup = (v >> l.recBits) & ((1u << l.dupBits) - 1);
        const std::size_t trail = (v >> (l.recBits + l.dupBits)) & ((1u << l.trailBits) - 1);
        Entry& e = node.entries[i];
        e.recno = static_cast<std::uint32_t>(v & ((std::uint64_t{1} << l.recBits) - 1));
        if (e.recno == 0)
            corrupt(codec, node.offset, "holds record number 0 at entry " + std::to_string(i));
        // dup + trail cannot exceed the key length, and the first entry has no previous key to
        // share bytes with.
        if (dup + trail > codec.keyLen || (i == 0 && dup != 0))
            corrupt(codec, node.offset, "has a bad key compression at entry " + std::to_string(i));
        const std::size_t stored = codec.keyLen - dup - trail;
        // Each slice must lie above the entry array; otherwise the two regions would overlap.
        if (keyPos < arrayEnd + stored)
            corrupt(codec, node.offset, "has key bytes overlapping its entries at entry " + std::to_string(i));
        keyPos -= stored;
        e.key.reserve(codec.keyLen);
        // The key is rebuilt as the first dup bytes of the previous key, then the stored slice,
        // then trail pad bytes.
        e.key.assign(prev, 0, dup);
        e.key.append(reinterpret_cast<const char*>(page + keyPos), stored);
        e.key.append(trail, static_cast<char>(codec.pad));
        prev = e.key;
    }
}

void encodeLeaf(const Node& node, const NodeCodec& codec, std::uint8_t* page, std::size_t* used)
{
    // Dup and trail each get bitsFor(keyLen) bits, and the record number gets the rest of the
    // entry. With key length 10 (4 bits) and maximum record 1000 (10 bits), 18 bits round up to 3
    // bytes, leaving 24 - 8 = 16 record bits.
    const std::size_t bits = bitsFor(codec.keyLen);
    std::uint32_t maxRec = 0;
    for (const Entry& e : node.entries)
        maxRec = std::max(maxRec, e.recno);
    const std::size_t eb = leafEntryBytes(codec.keyLen, maxRec);
    const std::size_t recBits = 8 * eb - 2 * bits;
    const std::size_t n = node.entries.size();
    std::size_t keyPos = kPageSize;
    std::size_t prevTrail = 0;
    *used = n * eb;
    for (std::size_t i = 0; i < n; ++i) {
        const Entry& e = node.entries[i];
        const std::size_t trail = trailOf(e.key, codec.pad);
        std::size_t dup = 0;
        if (i > 0)
            dup = std::min(commonPrefix(node.entries[i - 1].key, e.key), codec.keyLen - std::max(trail, prevTrail));
        const std::size_t stored = codec.keyLen - dup - trail;
        *used += stored;
        // On overflow it stops with the page half written. used then exceeds kLeafSpace, which is
        // how encodeNode reports the failure.
        if (*used > kLeafSpace)
            return;
        keyPos -= stored;
        std::memcpy(page + keyPos, e.key.data() + dup, stored);
        const std::uint64_t v = std::uint64_t(e.recno) | (std::uint64_t(dup) << recBits) |
                                (std::uint64_t(trail) << (recBits + bits));
        for (std::size_t b = 0; b < eb; ++b)
            page[kLeafHeaderSize + i * eb + b] = static_cast<std::uint8_t>(v >> (8 * b));
        prevTrail = trail;
    }
    // The free-space field is what the entries and slices leave of the leaf's payload area.
    putU16le(page + kLeafFree, static_cast<std::uint16_t>(kLeafSpace - *used));
    putU32le(page + kLeafRecMask, static_cast<std::uint32_t>((std::uint64_t{1} << recBits) - 1));
    page[kLeafDupMask] = static_cast<std::uint8_t>((1u << bits) - 1);
    page[kLeafTrailMask] = static_cast<std::uint8_t>((1u << bits) - 1);
    page[kLeafRecBits] = static_cast<std::uint8_t>(recBits);
    page[kLeafDupBits] = static_cast<std::uint8_t>(bits);
    page[kLeafTrailBits] = static_cast<std::uint8_t>(bits);
    page[kLeafEntryBytes] = static_cast<std::uint8_t>(eb);
}

}  // namespace

int compareEntry(std::string_view keyA, std::uint32_t recA, std::string_view keyB, std::uint32_t recB)
{
    // A shorter key that is a prefix of a longer one sorts first, which is what lets unpadded
    // search keys work.
    const int c = keyA.compare(keyB);  // char_traits<char>::compare is memcmp: unsigned bytes
    if (c != 0)
        return c < 0 ? -1 : 1;
    // Equal keys are ordered by record number, so each (key, record) pair has one position.
    return recA < recB ? -1 : (recA > recB ? 1 : 0);
}

std::size_t interiorCapacity(std::size_t keyLen) { return kInteriorSpace / (keyLen + 8); }

std::size_t leafEntryBytes(std::size_t keyLen, std::uint32_t maxRec)
{
    // For example, 18 bits round up to 3 bytes.
    const std::size_t needed = bitsFor(maxRec) + 2 * bitsFor(keyLen);
    return (needed + 7) / 8;
}

Node decodeNode(const std::uint8_t* page, std::uint32_t offset, const NodeCodec& codec)
{
    Node node;
    node.offset = offset;
    node.attr = getU16le(page + kNodeAttr);
    node.left = getU32le(page + kNodeLeft);
    node.right = getU32le(page + kNodeRight);
    // Only the low three attribute bits may be set.
    if (node.attr > 7)
        corrupt(codec, offset, "has unknown attributes " + hexText(node.attr));
    const std::size_t count = getU16le(page + kNodeCount);
    // kNone means no sibling. Any other link must be an aligned node page and must not point back
    // to the node itself.
    for (std::uint32_t link : {node.left, node.right})
        if (link != kNone && (link % kPageSize != 0 || link < kFirstNodeOffset || link == offset))
            corrupt(codec, offset, "has a bad sibling pointer " + hexText(link));
    if (node.isLeaf())
        decodeLeaf(page, node, count, codec);
    else
        decodeInterior(page, node, count, codec);
    checkOrder(node, codec);
    return node;
}

bool encodeNode(const Node& node, const NodeCodec& codec, std::uint8_t* page)
{
    // Zero-filling first leaves the gap between the entry array and the key slices zeroed.
    std::memset(page, 0, kPageSize);
    putU16le(page + kNodeAttr, node.attr);
    putU16le(page + kNodeCount, static_cast<std::uint16_t>(node.entries.size()));
    putU32le(page + kNodeLeft, node.left);
    putU32le(page + kNodeRight, node.right);
    if (node.isLeaf()) {
        std::size_t used = 0;
        encodeLeaf(node, codec, page, &used);
        // On false the page holds a partial leaf and must not be written.
        return used <= kLeafSpace;
    }
    if (node.entries.size() > interiorCapacity(codec.keyLen))
        return false;
    const std::size_t width = codec.keyLen + 8;
    for (std::size_t i = 0; i < node.entries.size(); ++i) {
        std::uint8_t* p = page + kNodeHeaderSize + i * width;
        const Entry& e = node.entries[i];
        // A key shorter than keyLen leaves the rest of its field zero.
        std::memcpy(p, e.key.data(), std::min(e.key.size(), codec.keyLen));
        putU32be(p + codec.keyLen, e.recno);
        putU32be(p + codec.keyLen + 4, e.child);
    }
    return true;
}

// Each entry takes at least one byte of kLeafSpace, so no leaf needs more slots than this.
LeafPacker::LeafPacker(const NodeCodec& codec) : m_codec(codec) { m_keys.reserve(kLeafSpace); }

void LeafPacker::measure(std::string_view key, std::size_t* dup, std::size_t* trail) const
{
    *trail = trailOf(key, m_codec.pad);
    *dup = 0;
    // Uses the same caps as encodeLeaf, with the trail stored for the previous key.
    if (!m_keys.empty())
        *dup = std::min(commonPrefix(std::string_view(m_keys.back().key, m_codec.keyLen), key),
                        m_codec.keyLen - std::max<std::size_t>(*trail, m_keys.back().trail));
}

bool LeafPacker::fits(std::string_view key, std::uint32_t recno)
{
    // An empty leaf always takes its first key, so a leaf never ends up with no keys.
    if (m_keys.empty())
        return true;
    measure(key, &m_probeDup, &m_probeTrail);
    m_probeFor = key.data();
    const std::size_t slice = m_codec.keyLen - m_probeDup - m_probeTrail;
    // The entry width is recomputed with the new record number. A larger one can widen every entry
    // already in the leaf, not just the new one.
    return (m_keys.size() + 1) * leafEntryBytes(m_codec.keyLen, std::max(m_maxRec, recno)) + m_slices + slice <= kLeafSpace;
}

void LeafPacker::add(std::string_view key, std::uint32_t recno)
{
    std::size_t dup = m_probeDup, trail = m_probeTrail;
    // The probe is reused only for the same key pointer. When the leaf was empty, fits returned
    // without measuring, so the probe values would be stale.
    if (m_probeFor != key.data() || m_keys.empty())
        measure(key, &dup, &trail);
    m_probeFor = nullptr;
    m_slices += m_codec.keyLen - dup - trail;
    m_maxRec = std::max(m_maxRec, recno);
    // Only the pointer is kept, and write reads the key bytes through it.
    m_keys.push_back(Key{key.data(), recno, static_cast<std::uint16_t>(dup), static_cast<std::uint16_t>(trail)});
}

void LeafPacker::write(std::uint8_t* page, std::uint16_t attr, std::uint32_t left, std::uint32_t right)
{
    putU16le(page + kNodeAttr, attr);
    putU16le(page + kNodeCount, static_cast<std::uint16_t>(m_keys.size()));
    putU32le(page + kNodeLeft, left);
    putU32le(page + kNodeRight, right);
    const std::size_t bits = bitsFor(m_codec.keyLen);
    const std::size_t eb = leafEntryBytes(m_codec.keyLen, m_maxRec);
    const std::size_t recBits = 8 * eb - 2 * bits;
    std::size_t keyPos = kPageSize;
    std::uint8_t* entry = page + kLeafHeaderSize;
    // Entries and slices are laid out exactly as encodeLeaf does, from the dup and trail values
    // recorded by add.
    for (const Key& k : m_keys) {
        const std::size_t stored = m_codec.keyLen - k.dup - k.trail;
        keyPos -= stored;
        std::memcpy(page + keyPos, k.key + k.dup, stored);
        const std::uint64_t v = std::uint64_t(k.recno) | (std::uint64_t(k.dup) << recBits) |
                                (std::uint64_t(k.trail) << (recBits + bits));
        for (std::size_t b = 0; b < eb; ++b)
            entry[b] = static_cast<std::uint8_t>(v >> (8 * b));
        entry += eb;
    }
    const std::size_t used = m_keys.size() * eb + m_slices;
    putU16le(page + kLeafFree, static_cast<std::uint16_t>(kLeafSpace - used));
    putU32le(page + kLeafRecMask, static_cast<std::uint32_t>((std::uint64_t{1} << recBits) - 1));
    page[kLeafDupMask] = static_cast<std::uint8_t>((1u << bits) - 1);
    page[kLeafTrailMask] = static_cast<std::uint8_t>((1u << bits) - 1);
    page[kLeafRecBits] = static_cast<std::uint8_t>(recBits);
    page[kLeafDupBits] = static_cast<std::uint8_t>(bits);
    page[kLeafTrailBits] = static_cast<std::uint8_t>(bits);
    page[kLeafEntryBytes] = static_cast<std::uint8_t>(eb);
    // Clearing the state starts the next leaf empty; the next key added is measured without a
    // predecessor.
    m_keys.clear();
    m_slices = 0;
    m_maxRec = 0;
    m_probeFor = nullptr;
}

LeafSizer::LeafSizer(const NodeCodec& codec) : m_codec(codec) {}

std::size_t LeafSizer::sliceOf(std::string_view key, std::size_t* trail) const
{
    *trail = trailOf(key, m_codec.pad);
    std::size_t dup = 0;
    if (m_count > 0)
        dup = std::min(commonPrefix(m_prev, key), m_codec.keyLen - std::max(*trail, m_prevTrail));
    return m_codec.keyLen - dup - *trail;
}

std::size_t LeafSizer::bytesWith(std::string_view key, std::uint32_t recno)
{
    m_probeSlice = sliceOf(key, &m_probeTrail);
    m_probeFor = key;
    // The entry width is recomputed for the larger record number, as in LeafPacker::fits.
    return (m_count + 1) * leafEntryBytes(m_codec.keyLen, std::max(m_maxRec, recno)) + m_slices + m_probeSlice;
}

void LeafSizer::add(std::string_view key, std::uint32_t recno)
{
    std::size_t trail = 0;
    // The probe counts only for the same bytes, matched by pointer and length.
    const bool probed = m_probeFor.data() == key.data() && m_probeFor.size() == key.size();
    m_slices += probed ? m_probeSlice : sliceOf(key, &trail);
    if (probed)
        trail = m_probeTrail;
    m_probeFor = {};
    // The previous key is copied, so unlike LeafPacker the caller's keys need not outlive the
    // call.
    m_prev.assign(key);
    m_prevTrail = trail;
    m_maxRec = std::max(m_maxRec, recno);
    ++m_count;
}

void LeafSizer::reset()
{
    m_probeFor = {};
    m_prev.clear();
    m_prevTrail = 0;
    m_count = 0;
    m_slices = 0;
    m_maxRec = 0;
}

}  // namespace bora::dbf::cdx
