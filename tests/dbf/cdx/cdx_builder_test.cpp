// SPDX-License-Identifier: MIT
// Files written by the builder, checked against the documented layout.
#include "dbf/cdx/cdx_builder.h"

#include "cdx_test_util.h"
#include "dbf/cdx/cdx_header.h"
#include "dbf/io/lock_layout.h"
#include "dbf/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace bora::dbf::cdx {
namespace {

using namespace bora::dbf::cdx::testing;

// The tag of three 8-byte keys fills 0xC00 bytes: the 1024-byte file header, the directory leaf at
// 0x400, the tag's 1024-byte header at 0x600 and its root leaf at 0xA00. Each node therefore takes
// 512 bytes.
TEST(CdxBuilder, SmallFileHasTheDocumentedHeadersDirectoryAndLeaf)
{
    dbf::testing::TempDir dir;
    const std::string path = dir.file("NAMES.NTX");
    TagSpec spec = characterSpec("NAMES.NTX", 8);
    // The stored key text loses its FIELD -> prefix, which is why the pool checked below holds
    // UPPER( name ).
    spec.keyExpr = storedExpressionText("UPPER( FIELD -> name )");
    buildIndex(path, spec, {{"SMITH", 1}, {"SMITHSON", 2}, {"BROWN", 3}});
    const auto b = readBytes(path);
    ASSERT_EQ(b.size(), 0xC00u);

    // File header: root of the directory at 0x400, options 0xE0, key length 10, empty pool.
    EXPECT_EQ(getU32le(&b[0]), 0x400u);
    // Offset 4 is where emptied pages are listed, and it stays zero on a fresh build.
    EXPECT_EQ(getU32le(&b[4]), 0u);
    EXPECT_EQ(getU32be(&b[8]), 0u);
    // The directory's keys are tag names, 10 bytes long.
    EXPECT_EQ(getU16le(&b[12]), 10);
    // The damage tests report a header carrying 0x60 here instead as having unknown options.
    EXPECT_EQ(b[14], 0xE0);
    EXPECT_EQ(b[15], 0x01);
    // An empty pool still holds a NUL for each text: key text length 1 at 510, FOR text starting
    // at 1 (504) with length 1 (506).
    EXPECT_EQ(getU16le(&b[504]), 1);
    EXPECT_EQ(getU16le(&b[506]), 1);
    EXPECT_EQ(getU16le(&b[510]), 1);

    // Directory leaf: one key, the tag name padded with blanks, pointing at the tag header.
    const Node dirLeaf = decodeNode(&b[0x400], 0x400, NodeCodec{10, 0x20, path});
    ASSERT_EQ(dirLeaf.entries.size(), 1u);
    // The tag name NAMES is padded to the directory's 10 bytes, and its record number is the tag
    // header's offset.
    EXPECT_EQ(dirLeaf.entries[0].key, "NAMES     ");
    EXPECT_EQ(dirLeaf.entries[0].recno, 0x600u);
    // The directory is a single node, so it is both root and leaf and is flagged 3, as the empty
    // tag's root leaf is.
    EXPECT_EQ(dirLeaf.attr, 3);

    // Tag header: root, key length, options with FOR, pool "UPPER( name )\0!DELETED()\0".
    const std::uint8_t* t = &b[0x600];
    // The tag's root follows its 1024-byte header.
    EXPECT_EQ(getU32le(t), 0xA00u);
    EXPECT_EQ(getU16le(t + 12), 8);
    // The options are 0x68 here, 0x69 for a unique tag and 0x60 without a FOR condition, so 0x08
    // marks the condition and 0x01 uniqueness.
    EXPECT_EQ(t[14], 0x68);
    EXPECT_EQ(getU16le(t + 502), 0);
    // The key text starts at 0 with length 14 (13 characters plus NUL, at 510). The FOR text
    // starts at 14 (504) with length 11 (10 characters plus NUL, at 506), and 502 and 508 stay
    // zero.
    EXPECT_EQ(getU16le(t + 504), 14);
    EXPECT_EQ(getU16le(t + 506), 11);
    EXPECT_EQ(getU16le(t + 508), 0);
    EXPECT_EQ(getU16le(t + 510), 14);
    EXPECT_EQ(0, std::memcmp(t + 512, "UPPER( name )\0!DELETED()\0", 25));
    // The pool ends right after the second NUL.
    EXPECT_EQ(t[512 + 25], 0);

    // The tag root is the worked-example leaf.
    const Node root = decodeNode(&b[0xA00], 0xA00, NodeCodec{8, 0x20, path});
    ASSERT_EQ(root.entries.size(), 3u);
    EXPECT_EQ(root.entries[0].key, "BROWN   ");
    EXPECT_EQ(root.entries[2].key, "SMITHSON");
    // The word at byte 12 of the leaf is pinned to the value the worked example gives.
    EXPECT_EQ(getU16le(&b[0xA00 + 12]), 0x1D5);
}

// The FIELD -> prefix goes in any case and with any blanks around the arrow, but only as a whole
// word, so MYFIELD -> x is kept. Tag names are the file name without directory or extension,
// upper-cased, with a leading 0x7F byte kept.
TEST(CdxBuilder, StoredTextDropsEveryFieldPrefix)
{
    EXPECT_EQ(storedExpressionText("STR( YEAR( FIELD -> data ), 4 ) + STR( FIELD -> numero )"),
              "STR( YEAR( data ), 4 ) + STR( numero )");
    EXPECT_EQ(storedExpressionText("FIELD->tipo + UPPER( field ->  prodotto )"), "tipo + UPPER( prodotto )");
    EXPECT_EQ(storedExpressionText("MYFIELD -> x"), "MYFIELD -> x");
    EXPECT_EQ(tagNameOfPath("/data/ordiclid2.ntx"), "ORDICLID2");
    EXPECT_EQ(tagNameOfPath("\x7FVIEW12.NTX"), "\x7FVIEW12");
}

TEST(CdxBuilder, LargeIndexHasInteriorLevelsWithMaximaAndLinkedLeaves)
{
    dbf::testing::TempDir dir;
    const std::string path = dir.file("BIG.NTX");
    std::vector<std::pair<std::string, std::uint32_t>> keys;
    // 5003 is prime, so the 20000 records cycle through its residues: 4991 key values occur four
    // times, 12 occur three times, and keys arrive out of order.
    for (std::uint32_t r = 1; r <= 20000; ++r)
        keys.push_back({"K" + std::to_string((r * 7919u) % 5003u), r});  // duplicates, out of order
    buildIndex(path, characterSpec("BIG", 12), keys);

    const auto b = readBytes(path);
    const NodeCodec codec{12, 0x20, path};
    // The tag header at 0x600 begins with the root's offset.
    const std::uint32_t rootOffset = getU32le(&b[0x600]);
    Node root = decodeNode(&b[rootOffset], rootOffset, codec);
    // A tree this size has an interior root.
    EXPECT_EQ(root.attr, kAttrRoot);
    // Descend the leftmost path and check every interior entry is its child's maximum.
    int depth = 1;
    Node node = root;
    while (!node.isLeaf()) {
        // Interior entries carry the child's last record number as well as its last key, so equal
        // keys split across children stay apart.
        for (const Entry& e : node.entries) {
            const Node child = decodeNode(&b[e.child], e.child, codec);
            EXPECT_EQ(child.entries.back().key, e.key);
            EXPECT_EQ(child.entries.back().recno, e.recno);
        }
        // Only the first child is followed down, so the maxima are checked along the leftmost
        // path.
        node = decodeNode(&b[node.entries[0].child], node.entries[0].child, codec);
        ++depth;
    }
    // The depth counts the leaf too, so this demands at least two interior levels.
    EXPECT_GE(depth, 3);
    // The leftmost leaf has no left sibling.
    EXPECT_EQ(node.left, kNone);

    // Keys padded to 12 bytes and ordered by key, then record, give the order a forward walk must
    // produce.
    std::multiset<std::pair<std::string, std::uint32_t>> expected;
    for (auto& [k, r] : keys)
        expected.insert({characterKey(k, 12), r});
    auto index = openIndex(path);
    const auto forward = walkForward(*index);
    ASSERT_EQ(forward.size(), keys.size());
    std::size_t i = 0;
    for (const auto& [k, r] : expected) {
        ASSERT_EQ(forward[i].key, k);
        ASSERT_EQ(forward[i].recno, r);
        ++i;
    }
    // The backward walk over left links must yield the same entries; its result is compared as is,
    // in ascending order.
    EXPECT_EQ(walkBackward(*index), forward);
}

// The sort goes eight key bytes at a time: keys that agree over many bytes, lengths that end
// inside a group of eight, and equal keys given in any record order must all come out in
// (key, record) order; a unique tag keeps the lowest record of each key.
TEST(CdxBuilder, KeysSortedByAllTheirBytesThenByRecord)
{
    const struct {
        std::uint16_t keyLen;
        bool unique;
    } cases[] = {{5, false}, {8, false}, {9, true}, {30, false}, {30, true}, {240, false}};
    for (const auto& c : cases) {
        dbf::testing::TempDir dir;
        const std::string path = dir.file("S.NTX");
        // Seeding with the key length makes each case draw the same keys on every run.
        std::mt19937 rng(c.keyLen);
        std::vector<std::pair<std::string, std::uint32_t>> keys;
        // keyLen is promoted to int, so length 5 gets one Q. With at most three digits after the
        // prefix, every key fits its length and differs only near its end.
        const std::string common(std::max(0, c.keyLen - 4), 'Q');  // all but the last bytes shared
        // 3000 records over 700 values give about four records per key, and the shuffle hands them
        // over in mixed record order.
        for (std::uint32_t r = 1; r <= 3000; ++r)
            keys.push_back({common + std::to_string(rng() % 700), r});
        std::shuffle(keys.begin(), keys.end(), rng);
        TagSpec spec = characterSpec("S", c.keyLen);
        spec.unique = c.unique;
        buildIndex(path, spec, keys);

        // The set orders by padded key, then record, so the first entry kept per key for a unique
        // tag is its lowest record.
        std::set<std::pair<std::string, std::uint32_t>> model;
        for (const auto& [k, r] : keys)
            model.insert({characterKey(k, c.keyLen), r});
        std::vector<KeyEntry> expected;
        for (const auto& [k, r] : model)
            if (!c.unique || expected.empty() || expected.back().key != k)
                expected.push_back({k, r});
        auto index = openIndex(path);
        EXPECT_EQ(walkForward(*index), expected) << "key length " << c.keyLen << (c.unique ? ", unique" : "");
    }
}

// A comes with records 3 and 5 and B with 4 and 2, given out of order; only 3 and 2 may stay.
TEST(CdxBuilder, UniqueKeepsTheFirstRecordOfEachKey)
{
    dbf::testing::TempDir dir;
    const std::string path = dir.file("U.NTX");
    TagSpec spec = characterSpec("U", 6);
    spec.unique = true;
    buildIndex(path, spec, {{"B", 4}, {"A", 3}, {"B", 2}, {"A", 5}, {"C", 1}});
    // 0x69 is the FOR option 0x68 with the unique bit added.
    EXPECT_EQ(readBytes(path)[0x600 + 14], 0x69);
    auto index = openIndex(path);
    const auto all = walkForward(*index);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], (KeyEntry{"A     ", 3}));
    EXPECT_EQ(all[1], (KeyEntry{"B     ", 2}));
    EXPECT_EQ(all[2], (KeyEntry{"C     ", 1}));
    EXPECT_TRUE(index->spec().unique);
    // A unique tag refuses a second record for an existing key but takes a new key.
    EXPECT_FALSE(index->insert("A     ", 9));
    EXPECT_TRUE(index->insert("D     ", 9));
}

TEST(CdxBuilder, EmptyTagIsOneEmptyRootLeaf)
{
    dbf::testing::TempDir dir;
    const std::string path = dir.file("E.NTX");
    buildIndex(path, characterSpec("E", 10, ""), {});
    const auto b = readBytes(path);
    // With no FOR condition the option byte is 0x60 and the FOR text is just its NUL.
    EXPECT_EQ(b[0x600 + 14], 0x60);
    EXPECT_EQ(getU16le(&b[0x600 + 506]), 1);
    // The root leaf's first word is its attribute (3, root and leaf) and the next word is its key
    // count, zero.
    EXPECT_EQ(getU16le(&b[0xA00]), 3);
    EXPECT_EQ(getU16le(&b[0xA02]), 0);
    auto index = openIndex(path);
    EXPECT_FALSE(index->first());
    EXPECT_EQ(index->count(), 0u);
    EXPECT_EQ(index->spec().forExpr, "");
}

// Any name holding .~, as in NAMES.CDX.~4242-0badf00d, counts as a build file.
std::set<std::string> buildFilesIn(const dbf::testing::TempDir& dir)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().find(".~") != std::string::npos)
            names.insert(entry.path().filename().string());
    return names;
}

// A station holds a build's file locked like a builder does, until it is killed.
pid_t stationHoldingBuild(const std::string& path)
{
    // The pipe makes the parent wait until the child has tried the lock, so the test never runs
    // ahead of it.
    int ready[2];
    if (::pipe(ready) != 0)
        throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    // The child creates the build file, takes the index lock byte exclusively, reports L or -,
    // then sits in pause until it is killed. The _exit keeps it from returning into the test
    // framework.
    if (pid == 0) {
        auto file = io::openPosixFile(path, io::OpenMode::Create);
        const bool locked = file->tryLock(io::kIndexLockByte, 1, io::LockKind::Exclusive);
        (void)!::write(ready[1], locked ? "L" : "-", 1);
        ::pause();
        ::_exit(0);
    }
    // The parent blocks on the read until the child answers.
    char answer = 0;
    (void)!::read(ready[0], &answer, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    // Any answer other than L means the lock was not taken, and the live-build case would then
    // prove nothing.
    EXPECT_EQ(answer, 'L');
    return pid;
}

TEST(CdxBuilder, BuildsLeaveNoFileBesideTheIndexAndStoppedBuildsAreRemovedLater)
{
    dbf::testing::TempDir dir;
    const std::string path = dir.file("NAMES.CDX");
    // A finished build leaves no .~ file behind.
    buildIndex(path, characterSpec("NAMES", 8), {{"SMITH", 1}});
    EXPECT_TRUE(buildFilesIn(dir).empty());

    // Left by a run killed in its build; a live station's build; another index's build.
    { std::ofstream(dir.file("NAMES.CDX.~4242-0badf00d")) << "half"; }
    // This build is held locked by a live child process, so cleanup must keep it.
    const pid_t live = stationHoldingBuild(dir.file("NAMES.CDX.~77-12345678"));
    { std::ofstream(dir.file("OTHER.CDX.~4242-0badf00d")) << "half"; }

    // With the default age, files this fresh are kept.
    EXPECT_EQ(removeAbandonedBuilds(path), 0) << "too recent: a builder may not hold its lock yet";
    // With age zero only the unlocked NAMES build is removed. The locked one stays, and so does
    // OTHER's file, which belongs to another index.
    EXPECT_EQ(removeAbandonedBuilds(path, std::chrono::seconds(0)), 1);
    EXPECT_EQ(buildFilesIn(dir), (std::set<std::string>{"NAMES.CDX.~77-12345678", "OTHER.CDX.~4242-0badf00d"}));

    ::kill(live, SIGKILL);
    ::waitpid(live, nullptr, 0);
    // Killing the child frees its lock, so the second NAMES build is now removed.
    EXPECT_EQ(removeAbandonedBuilds(path, std::chrono::seconds(0)), 1);
    EXPECT_EQ(buildFilesIn(dir), (std::set<std::string>{"OTHER.CDX.~4242-0badf00d"}));
}

}  // namespace
}  // namespace bora::dbf::cdx
