// SPDX-License-Identifier: MIT
// Index updates that fail half-way (full disk, short write) leave the old tree or the new one;
// a rebuilt file reaches the handles that hold the old one; a damaged free list is refused.
#include "cdx_test_util.h"

#include "core/error.h"
#include "dbf/cdx/cdx_key.h"
#include "dbf/io/faulty_file.h"
#include "dbf/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace bora::dbf::cdx {
namespace {

using namespace testing;

std::string keyOf(std::uint32_t r) { return characterKey("CUSTOMER " + std::to_string(r * 7919 % 1000), 30); }

std::set<std::pair<std::string, std::uint32_t>> entriesOf(CdxIndex& index)
{
    const std::vector<KeyEntry> forward = walkForward(index);
    EXPECT_EQ(forward, walkBackward(index));
    std::set<std::pair<std::string, std::uint32_t>> out;
    for (const KeyEntry& e : forward) {
        EXPECT_TRUE(index.contains(e)) << e.recno;  // reachable by descent as well as along the leaves
        out.emplace(e.key, e.recno);
    }
    return out;
}

// Every write of an insert or erase that splits or merges nodes is made to fail in turn, as a
// full disk (nothing written) and as a short write (half written); each time a fresh handle must
// find the tree as it was before the operation or as it is after it, and the failed handle
// must go on working once the disk has room again.
TEST(CdxAtomicUpdate, FailedWriteLeavesTheOldTreeOrTheNewOne)
{
    for (const bool shortWrite : {false, true}) {
        for (int failAt = 0; failAt < 12; ++failAt) {
            SCOPED_TRACE(std::string(shortWrite ? "short write" : "no space") + " at write " + std::to_string(failAt));
            dbf::testing::TempDir dir;
            const std::string path = dir.file("ATOM.NTX");
            std::vector<std::pair<std::string, std::uint32_t>> keys;
            for (std::uint32_t r = 1; r <= 400; ++r)
                keys.emplace_back("CUSTOMER " + std::to_string(r * 7919 % 1000), r);
            buildIndex(path, characterSpec("ATOM", 30), keys);
            auto plan = std::make_shared<io::FaultPlan>();
            plan->shortWrite = shortWrite;
            CdxIndex::Options options;
            options.opener = io::faultyOpener(plan);
            auto index = CdxIndex::open(path, options, [](const TagSpec&) { return KeyKind::Character; });
            auto expected = entriesOf(*openIndex(path));
            int faults = 0;
            // Inserts split leaves and the root; erases then empty leaves and free their pages.
            for (std::uint32_t r = 401; r <= 1200 && faults < 2; ++r) {
                const bool erasing = r > 800;
                const std::uint32_t recno = erasing ? r - 800 : r;
                plan->failWritesAfter = plan->writes + failAt;
                try {
                    if (erasing)
                        ASSERT_TRUE(index->erase(keyOf(recno), recno));
                    else
                        ASSERT_TRUE(index->insert(keyOf(recno), recno));
                } catch (const Error& e) {
                    ASSERT_EQ(e.info().osCode, oscode::kDiskFull) << e.info().description;
                    ++faults;
                    plan->failWritesAfter = -1;
                    const auto seen = entriesOf(*openIndex(path));
                    auto after = expected;
                    if (erasing)
                        after.erase({keyOf(recno), recno});
                    else
                        after.emplace(keyOf(recno), recno);
                    ASSERT_TRUE(seen == expected || seen == after) << "entries: " << seen.size();
                    if (seen != after) {  // not committed: the failed handle redoes it
                        ASSERT_TRUE(erasing ? index->erase(keyOf(recno), recno) : index->insert(keyOf(recno), recno));
                    }
                    expected = after;
                    continue;
                }
                if (erasing)
                    expected.erase({keyOf(recno), recno});
                else
                    expected.emplace(keyOf(recno), recno);
            }
            plan->failWritesAfter = -1;
            EXPECT_EQ(entriesOf(*index), expected);
            EXPECT_EQ(entriesOf(*openIndex(path)), expected);
        }
    }
}

TEST(CdxAtomicUpdate, RebuiltFileReachesHandlesOfTheOldOne)
{
    dbf::testing::TempDir dir;
    const std::string path = dir.file("SWAP.NTX");
    buildIndex(path, characterSpec("SWAP", 10), {{"OLD", 1}});
    auto reader = openIndex(path);
    auto writer = openIndex(path);
    ASSERT_EQ(walkForward(*reader).size(), 1u);
    buildIndex(path, characterSpec("SWAP", 10), {{"NEW A", 1}, {"NEW B", 2}});
    EXPECT_EQ(walkForward(*reader), (std::vector<KeyEntry>{{characterKey("NEW A", 10), 1}, {characterKey("NEW B", 10), 2}}));
    ASSERT_TRUE(writer->insert(characterKey("NEW C", 10), 3));  // lands in the new file, not the replaced one
    EXPECT_EQ(openIndex(path)->count(), 3u);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, std::set<std::string>{"SWAP.NTX"});  // no temporary file left behind
}

// A damaged file header whose free list names a live node, or a page that names itself, must be
// refused before a split reuses the page (which would overwrite live keys).
TEST(CdxAtomicUpdate, FreeListPointingAtLivePagesIsRefused)
{
    struct Case {
        const char* name;
        bool selfLoop;
    };
    for (const Case c : {Case{"live page", false}, Case{"page linking to itself", true}}) {
        SCOPED_TRACE(c.name);
        dbf::testing::TempDir dir;
        const std::string path = dir.file("FREE.NTX");
        std::vector<std::pair<std::string, std::uint32_t>> keys;
        for (std::uint32_t r = 1; r <= 300; ++r)
            keys.emplace_back("NAME " + std::to_string(r), r);
        buildIndex(path, characterSpec("FREE", 30), keys);
        auto bytes = readBytes(path);
        std::uint32_t page = kFirstNodeOffset + kPageSize;  // the second leaf
        if (c.selfLoop) {  // a free page past the tree
            page = static_cast<std::uint32_t>(bytes.size());
            bytes.resize(bytes.size() + kPageSize, 0);
            putU32le(bytes.data() + kHdrTreeEnd, page + kPageSize);
            putU32le(bytes.data() + page, page);
        }
        putU32le(bytes.data() + kHdrFreeList, page);
        writeBytes(path, bytes);
        auto index = openIndex(path);
        try {
            for (std::uint32_t r = 301; r <= 600; ++r)
                (void)index->insert(characterKey("NAME " + std::to_string(r), 30), r);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.info().genCode, gencode::kCorruption);
            EXPECT_NE(e.info().description.find("free-page list points to " + std::to_string(page)), std::string::npos)
                << e.info().description;
        }
    }
}

TEST(CdxAtomicUpdate, RootWithoutRootMarkIsReportedAsDamage)
{
    dbf::testing::TempDir dir;
    const std::string path = dir.file("ROOT.NTX");
    std::vector<std::pair<std::string, std::uint32_t>> keys;
    for (std::uint32_t r = 1; r <= 300; ++r)
        keys.emplace_back("NAME " + std::to_string(r), r);
    buildIndex(path, characterSpec("ROOT", 30), keys);
    auto bytes = readBytes(path);
    const std::uint32_t root = getU32le(bytes.data() + kTagHeaderOffset);
    bytes[root] &= static_cast<std::uint8_t>(~kAttrRoot);
    writeBytes(path, bytes);
    auto index = openIndex(path);
    try {
        for (std::uint32_t r = 1; r <= 300; ++r)
            (void)index->erase(characterKey("NAME " + std::to_string(r), 30), r);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.info().genCode, gencode::kCorruption);
        EXPECT_EQ(e.info().fileName, path);
        EXPECT_NE(e.info().description.find("lacks the root mark"), std::string::npos) << e.info().description;
    }
}

}  // namespace
}  // namespace bora::dbf::cdx
