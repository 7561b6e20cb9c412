// SPDX-License-Identifier: MIT
// Damaged index files: one byte or pointer changed, and the exact error that names the file.
#include "dbf/cdx/cdx_index.h"

#include "cdx_test_util.h"
#include "core/error.h"
#include "dbf/support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>

namespace bora::dbf::cdx {
namespace {

using namespace bora::dbf::cdx::testing;

// Builds a tag deep enough to have interior nodes; returns the offsets of root and first child.
struct Fixture {
    dbf::testing::TempDir dir;
    // Members are built in declaration order, so dir must come before path, whose initializer
    // names a file inside it.
    std::string path = dir.file("DAMAGED.NTX");
    // This is the image of the built file, which each case edits and then writes back.
    std::vector<std::uint8_t> bytes;
    std::uint32_t root = 0;
    // Offset of the root's first child, read from the root's first interior entry.
    std::uint32_t child = 0;

    Fixture()
    {
        std::vector<std::pair<std::string, std::uint32_t>> keys;
        // 3000 keys of 40 bytes need more than one leaf, so the root is interior.
        for (std::uint32_t r = 1; r <= 3000; ++r)
            keys.push_back({"CUSTOMER" + std::to_string(r), r});
        buildIndex(path, characterSpec("DAMAGED", 40), keys);
        bytes = readBytes(path);
        root = getU32le(&bytes[0x600]);
        // An interior entry is the 40-byte key, a 4-byte record number and a 4-byte big-endian
        // child pointer, 48 bytes in all. The first entry's pointer therefore sits 44 bytes past
        // the node header.
        child = getU32be(&bytes[root + kNodeHeaderSize + 40 + 4]);
    }
};

// Opens the index, runs use on it and returns the description of any Error thrown, after checking
// that it is a corruption error naming path. Other exception types pass through, and no throw
// returns no error, which matches none of the expected messages.
std::string errorOf(const std::string& path, const std::function<void(CdxIndex&)>& use)
{
    try {
        auto index = openIndex(path);
        use(*index);
    } catch (const Error& e) {
        EXPECT_EQ(e.info().genCode, gencode::kCorruption);
        EXPECT_EQ(e.info().subCode, subcode::kCorruption);
        EXPECT_EQ(e.info().fileName, path);
        return e.info().description;
    }
    return "no error";
}

TEST(CdxDamage, HeadersAndPointersOutOfRangeAreReportedWithTheFileName)
{
    struct Case {
        const char* name;
        std::function<void(Fixture&)> damage;
        const char* message;
    };
    // 96 is 0x60, the file options byte with its 0x80 bit cleared. Resizing to 700 leaves less
    // than the 1024-byte header. Clearing the directory byte turns its tag offset into record
    // number 0.
    const Case cases[] = {
        {"file options", [](Fixture& f) { f.bytes[14] = 0x60; }, "index header at 0x0 has unknown options 96"},
        {"directory key length", [](Fixture& f) { f.bytes[12] = 11; }, "index header at 0x0 has key length 11"},
        {"tag key length", [](Fixture& f) { putU16le(&f.bytes[0x600 + 12], 300); }, "index header at 0x600 has key length 300"},
        {"key text without NUL", [](Fixture& f) { putU16le(&f.bytes[0x600 + 510], 3); },
         "index header at 0x600 has a bad key expression in its pool"},
        {"root beyond the end", [](Fixture& f) { putU32le(&f.bytes[0x600], 0x100000); },
         "index root 0x100000 lies beyond the end of the file"},
        {"truncated file", [](Fixture& f) { f.bytes.resize(700); }, "index file header ends before its 1024 bytes"},
        {"directory points nowhere", [](Fixture& f) { f.bytes[0x400 + 25] = 0x00; },
         "index node at 0x400 holds record number 0 at entry 0"},
        {"child out of range",
         [](Fixture& f) { putU32be(&f.bytes[f.root + kNodeHeaderSize + 40 + 4], 0x7FFFFE00); },
         "index node pointer 0x7FFFFE00 is out of range (file size 0)"},
        {"child loops to the root",
         [](Fixture& f) {
             // The entry count is the word at byte 2 of a node. Pointing every child back at the
             // root makes descent repeat until the 32-level limit stops it.
             for (std::size_t i = 0; i < getU16le(&f.bytes[f.root + 2]); ++i)
                 putU32be(&f.bytes[f.root + kNodeHeaderSize + i * 48 + 44], f.root);
         },
         "index tree is deeper than 32 levels below root 0x0: its child pointers form a loop"},
    };
    // Each case starts from a freshly built file, so one case's damage never carries into the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        c.damage(f);
        writeBytes(f.path, f.bytes);
        std::string expected = c.message;
        // Messages with the file size or root offset depend on the fixture; fill them in.
        if (expected.find("(file size 0)") != std::string::npos)
            expected.replace(expected.find("0)"), 1, std::to_string(f.bytes.size()));
        char rootHex[16];
        // Formats the root offset as the message does: upper-case hex after 0x.
        std::snprintf(rootHex, sizeof rootHex, "0x%X", f.root);
        if (expected.find("below root 0x0") != std::string::npos)
            expected.replace(expected.find("0x0:"), 3, rootHex);
        // Both ends are walked, so damage on the path to either the first or the last entry is
        // met; only the first error thrown is compared.
        EXPECT_EQ(errorOf(f.path, [](CdxIndex& index) { (void)index.last(); (void)index.first(); }), expected);
    }
}

TEST(CdxDamage, SiblingLoopIsCaughtWhileWalking)
{
    Fixture f;
    // Make the first leaf's right sibling point back to the leaf before... itself via its neighbour:
    // leaf A -> B, and B -> A. B's left still names A, so only the key order can reveal the loop.
    const std::uint32_t leafA = getU32be(&f.bytes[f.child + kNodeHeaderSize + 40 + 4]);
    // leafA is the first child of the fixture's child, one level further down. Its right link, a
    // little-endian word unlike the big-endian child pointers, names leafB.
    const std::uint32_t leafB = getU32le(&f.bytes[leafA + kNodeRight]);
    // A forward walk reaching B now returns to A, whose keys are smaller than B's. A is the leaf
    // met out of order, so the message names it.
    putU32le(&f.bytes[leafB + kNodeRight], leafA);
    putU32le(&f.bytes[leafA + kNodeLeft], leafB);
    writeBytes(f.path, f.bytes);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%X", leafA);
    EXPECT_EQ(errorOf(f.path, [](CdxIndex& index) { (void)walkForward(index); }),
              std::string("index leaf at ") + hex + " is out of key order with its sibling");
}

// 401 is prime, so r*37 mod 401 runs through 1..400 once each. The keys are therefore distinct,
// and a sound walk is strictly increasing.
TEST(CdxDamage, EveryFlippedByteOfASmallFileEndsInAnErrorOrAnOrderedWalk)
{
    dbf::testing::TempDir dir;
    const std::string path = dir.file("FLIP.NTX");
    std::vector<std::pair<std::string, std::uint32_t>> keys;
    for (std::uint32_t r = 1; r <= 400; ++r)
        keys.push_back({"N" + std::to_string(r * 37 % 401), r});
    buildIndex(path, characterSpec("FLIP", 10), keys);
    const auto good = readBytes(path);
    // Every seventh byte is flipped in turn, covering headers and nodes alike.
    for (std::size_t pos = 0; pos < good.size(); pos += 7) {
        auto bad = good;
        bad[pos] ^= 0xFF;
        writeBytes(path, bad);
        // A flip may go unnoticed but must never produce disorder, and a detected one must raise
        // an error that names the file. count() also reads the tree and is held to the same rule.
        try {
            auto index = openIndex(path);
            const auto all = walkForward(*index);
            for (std::size_t i = 1; i < all.size(); ++i)
                ASSERT_LT(std::make_pair(all[i - 1].key, all[i - 1].recno), std::make_pair(all[i].key, all[i].recno))
                    << "byte " << pos;
            (void)index->count();
        } catch (const Error& e) {
            ASSERT_EQ(e.info().fileName, path) << "byte " << pos;
        }
    }
}

}  // namespace
}  // namespace bora::dbf::cdx
