// SPDX-License-Identifier: MIT
// One 512-byte node of a tag, decoded into entries and encoded back (compact leaves, interior nodes).
#pragma once

#include "dbf/cdx/cdx_format.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bora::dbf::cdx {

// One key of a node. In a leaf, child is 0; in an interior node, (key, recno) is the largest
// entry of the child's subtree.
struct Entry {
    std::string key;
    std::uint32_t recno = 0;
    std::uint32_t child = 0;
};

// (key, record) order: key bytes unsigned, then record number.
int compareEntry(std::string_view keyA, std::uint32_t recA, std::string_view keyB, std::uint32_t recB);

struct Node {
    std::uint32_t offset = 0;
    std::uint16_t attr = 0;
    std::uint32_t left = kNone;
    std::uint32_t right = kNone;
    std::vector<Entry> entries;

    bool isLeaf() const { return (attr & kAttrLeaf) != 0; }
    bool isRoot() const { return (attr & kAttrRoot) != 0; }
};

// What decoding and encoding need to know about the tag.
struct NodeCodec {
    std::size_t keyLen = 0;
    std::uint8_t pad = 0x20;
    std::string fileName;  // named in corruption errors
};

// Decodes the page read from `offset`. Throws bora::Error (corruption, naming the file and
// the offset) for any field out of range: attributes, key count, bit widths, key slices outside
// the page, entries out of order, record number 0, misaligned child pointers.
Node decodeNode(const std::uint8_t* page, std::uint32_t offset, const NodeCodec& codec);

// Encodes the node into a zero-filled page. Returns false when the entries do not fit.
[[nodiscard]] bool encodeNode(const Node& node, const NodeCodec& codec, std::uint8_t* page);

// Entries an interior node holds at most.
std::size_t interiorCapacity(std::size_t keyLen);

// Bytes of leaf payload (entries plus key slices) used by a run of sorted keys, computed one key
// at a time; the builder and the split use it to decide what fits in one leaf.
class LeafSizer {
public:
    explicit LeafSizer(const NodeCodec& codec);
    // The bytes the leaf would use with this key added after the ones before.
    std::size_t bytesWith(std::string_view key, std::uint32_t recno);
    // Adds the key; after bytesWith for the same key it reuses that computation.
    void add(std::string_view key, std::uint32_t recno);
    std::size_t count() const { return m_count; }
    void reset();

private:
    std::size_t sliceOf(std::string_view key, std::size_t* trail) const;
    const NodeCodec& m_codec;
    std::string m_prev;
    std::size_t m_prevTrail = 0;
    std::size_t m_count = 0;
    std::size_t m_slices = 0;
    std::uint32_t m_maxRec = 0;
    // The last bytesWith: its key's slice and trail, valid while m_probeFor is that key.
    std::string_view m_probeFor;
    std::size_t m_probeSlice = 0;
    std::size_t m_probeTrail = 0;
};

// Packs keys given in (key, record) order into consecutive leaves, byte for byte as encodeNode
// packs a leaf holding the same keys, without decoded entries: what a build uses for its
// millions of keys. The keys' bytes must stay alive until the leaf holding them is written.
class LeafPacker {
public:
    explicit LeafPacker(const NodeCodec& codec);
    // Whether the key still fits the leaf being packed. When it does not, write the leaf first.
    bool fits(std::string_view key, std::uint32_t recno);
    void add(std::string_view key, std::uint32_t recno);
    std::size_t count() const { return m_keys.size(); }
    std::string_view lastKey() const { return {m_keys.back().key, m_codec.keyLen}; }
    std::uint32_t lastRecno() const { return m_keys.back().recno; }
    // Writes the leaf with its node header into a zero-filled page and starts an empty one.
    void write(std::uint8_t* page, std::uint16_t attr, std::uint32_t left, std::uint32_t right);

private:
    struct Key {
        const char* key;
        std::uint32_t recno;
        std::uint16_t dup;
        std::uint16_t trail;
    };
    void measure(std::string_view key, std::size_t* dup, std::size_t* trail) const;
    const NodeCodec& m_codec;
    std::vector<Key> m_keys;
    std::size_t m_slices = 0;
    std::uint32_t m_maxRec = 0;
    // The last fits(): its key's compression, valid while m_probeFor is that key.
    const char* m_probeFor = nullptr;
    std::size_t m_probeDup = 0;
    std::size_t m_probeTrail = 0;
};

// Bytes per packed entry for a leaf whose largest record number is maxRec.
std::size_t leafEntryBytes(std::size_t keyLen, std::uint32_t maxRec);

}  // namespace bora::dbf::cdx
