// SPDX-License-Identifier: MIT
// Compact leaves and interior nodes against the published worked example, and damaged pages.
#include "dbf/cdx/cdx_page.h"

#include "core/error.h"

#include <gtest/gtest.h>

#include <cstring>

namespace bora::dbf::cdx {
namespace {

// Key length 8, a blank as the pad byte, and the file name that every corruption error in this
// file must carry.
const NodeCodec kCodec{8, 0x20, "NAMES.NTX"};

// A root leaf of three keys in key order whose record numbers (3, 1, 2) are not in record order;
// leaf entries keep a child of 0.
Node threeNames()
{
    Node node;
    node.offset = kFirstNodeOffset;
    node.attr = kAttrRoot | kAttrLeaf;
    node.entries = {{"BROWN   ", 3, 0}, {"SMITH   ", 1, 0}, {"SMITHSON", 2, 0}};
    return node;
}

TEST(CdxPage, LeafMatchesTheWorkedExampleByteForByte)
{
    std::uint8_t page[kPageSize];
    ASSERT_TRUE(encodeNode(threeNames(), kCodec, page));
    const std::uint8_t head[] = {0x03, 0x00, 0x03, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                 0xD5, 0x01, 0xFF, 0x00, 0x00, 0x00, 0x0F, 0x0F, 0x08, 0x04, 0x04, 0x02,
                                 0x03, 0x30, 0x01, 0x30, 0x02, 0x05};
    // The first sizeof head bytes must match the expected header and packed entry image exactly.
    EXPECT_EQ(0, std::memcmp(page, head, sizeof head));
    // The key bytes end at offset 0x200, last entry first: BROWN and SMITH without their trailing
    // blanks, and only SON of SMITHSON, the part after the prefix it shares with SMITH.
    EXPECT_EQ(0, std::memcmp(page + 0x1F3, "SONSMITHBROWN", 13));
    // Everything between the packed entries and the key bytes must be zero.
    for (std::size_t i = sizeof head; i < 0x1F3; ++i)
        ASSERT_EQ(page[i], 0) << "gap byte " << i;

    const Node back = decodeNode(page, kFirstNodeOffset, kCodec);
    ASSERT_EQ(back.entries.size(), 3u);
    EXPECT_EQ(back.entries[2].key, "SMITHSON");
    EXPECT_EQ(back.entries[2].recno, 2u);
    // Dropped blanks and shared prefixes are restored on decode, giving the full 8 bytes again.
    EXPECT_EQ(back.entries[1].key, "SMITH   ");
    EXPECT_TRUE(back.isRoot() && back.isLeaf());
}

TEST(CdxPage, NumericLeafCompressesTrailingZerosAndWidensForLargeRecords)
{
    const NodeCodec codec{8, 0x00, "N.NTX"};
    Node node;
    node.offset = kFirstNodeOffset;
    node.attr = kAttrLeaf;
    // The length-taking string constructor keeps the embedded zero bytes; record 70000 is above
    // 65535 and so needs 17 bits.
    node.entries = {{std::string("\xBF\xF0\0\0\0\0\0\0", 8), 1, 0}, {std::string("\xC0\x00\0\0\0\0\0\0", 8), 70000, 0}};
    std::uint8_t page[kPageSize];
    ASSERT_TRUE(encodeNode(node, codec, page));
    EXPECT_EQ(page[kLeafEntryBytes], 4);  // 17 record bits + 4 + 4 need four bytes
    // Four entry bytes are 32 bits; less the two 4-bit counts, that leaves 24 for the record
    // number.
    EXPECT_EQ(page[kLeafRecBits], 24);
    const Node back = decodeNode(page, kFirstNodeOffset, codec);
    // Trailing zeros left out of the page come back, giving the full 8-byte keys.
    EXPECT_EQ(back.entries[0].key, node.entries[0].key);
    EXPECT_EQ(back.entries[1].key, node.entries[1].key);
    EXPECT_EQ(back.entries[1].recno, 70000u);
}

TEST(CdxPage, InteriorEntriesAreBigEndian)
{
    Node node;
    node.offset = kFirstNodeOffset;
    node.attr = kAttrRoot;
    node.entries = {{"BROWN   ", 0x17, 0x1400}, {"SMITHSON", 2, 0xC00}};
    std::uint8_t page[kPageSize];
    ASSERT_TRUE(encodeNode(node, kCodec, page));
    // Each interior entry is 16 bytes: the 8 key bytes, then the record number 0x17 and the child
    // 0x1400 as 4 big-endian bytes each.
    const std::uint8_t first[] = {'B', 'R', 'O', 'W', 'N', ' ', ' ', ' ', 0, 0, 0, 0x17, 0, 0, 0x14, 0};
    EXPECT_EQ(0, std::memcmp(page + kNodeHeaderSize, first, sizeof first));
    const Node back = decodeNode(page, kFirstNodeOffset, kCodec);
    EXPECT_EQ(back.entries[1].child, 0xC00u);
    EXPECT_EQ(interiorCapacity(10), 27u);
}

TEST(CdxPage, DamagedPagesRaiseCorruptionNamingTheFile)
{
    struct Case {
        const char* name;
        std::size_t offset;
        std::uint8_t value;
        const char* message;
    };
    // Each case overwrites one byte of the valid three-name leaf and expects its own corruption
    // message.
    const Case cases[] = {
        {"attributes", 0, 0x40, "index node at 0xA00 has unknown attributes 0x40"},
        {"entry bytes", kLeafEntryBytes, 3, "index node at 0xA00 has inconsistent leaf bit widths"},
        {"record mask", kLeafRecMask, 0x7F, "index node at 0xA00 has leaf masks that do not match its bit widths"},
        {"key count", kNodeCount, 0xFF, "index node at 0xA00 has 255 keys; the leaf cannot hold them"},
        {"dup of first key", kLeafHeaderSize + 1, 0x31, "index node at 0xA00 has a bad key compression at entry 0"},
        {"misaligned left sibling", kNodeLeft, 0x00, "index node at 0xA00 has a bad sibling pointer 0xFFFFFF00"},
        {"record zero", kLeafHeaderSize + 2, 0x00, "index node at 0xA00 holds record number 0 at entry 1"},
        {"order", kLeafHeaderSize + 5, 0x00, "index node at 0xA00 has keys out of order at entry 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint8_t page[kPageSize];
        // A fresh page for each case, so each decode meets only one damage.
        ASSERT_TRUE(encodeNode(threeNames(), kCodec, page));
        page[c.offset] = c.value;
        try {
            (void)decodeNode(page, kFirstNodeOffset, kCodec);
            // Reaching this line means the damaged page decoded without an error.
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.info().genCode, gencode::kCorruption);
            // The file name comes from the codec, not from the page.
            EXPECT_EQ(e.info().fileName, "NAMES.NTX");
            EXPECT_EQ(e.info().description, c.message);
        }
    }
}

}  // namespace
}  // namespace bora::dbf::cdx
