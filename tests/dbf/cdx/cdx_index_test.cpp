// SPDX-License-Identifier: MIT
// Inserts and erases against a model, seeks and counts, and writers in other processes.
#include "dbf/cdx/cdx_index.h"

#include "cdx_test_util.h"
#include "dbf/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace bora::dbf::cdx {
namespace {

using namespace bora::dbf::cdx::testing;
using Model = std::set<std::pair<std::string, std::uint32_t>>;

void expectSameAs(CdxIndex& index, const Model& model)
{
    const auto forward = walkForward(index);
    ASSERT_EQ(forward.size(), model.size());
    std::size_t i = 0;
    for (const auto& [k, r] : model) {
        ASSERT_EQ(forward[i].key, k) << "entry " << i;
        ASSERT_EQ(forward[i].recno, r) << "entry " << i;
        ++i;
    }
    ASSERT_EQ(walkBackward(index), forward);
}

TEST(CdxIndex, RandomInsertsAndErasesKeepOrderThroughSplitsAndMerges)
{
    dbf::testing::TempDir dir;
    const std::string path = dir.file("RND.NTX");
    buildIndex(path, characterSpec("RND", 20), {});
    auto index = openIndex(path);
    Model model;
    std::mt19937 rng(12345);
    auto randomKey = [&] {
        std::string k = "KEY" + std::to_string(rng() % 400);
        k.append(rng() % 6, 'X');
        return characterKey(k, 20);
    };
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 4000; ++i) {
            const std::string key = randomKey();
            const auto rec = static_cast<std::uint32_t>(1 + rng() % (round == 1 ? 300000 : 500));
            if (rng() % 3 != 0 || model.empty())
                EXPECT_EQ(index->insert(key, rec), model.insert({key, rec}).second);
            else
                EXPECT_EQ(index->erase(key, rec), model.erase({key, rec}) == 1);
        }
        expectSameAs(*index, model);
        // Erase most of it so that leaves and interior nodes empty out and pages are reused.
        std::vector<std::pair<std::string, std::uint32_t>> all(model.begin(), model.end());
        std::shuffle(all.begin(), all.end(), rng);
        for (std::size_t i = 0; i < all.size() * 9 / 10; ++i) {
            ASSERT_TRUE(index->erase(all[i].first, all[i].second));
            model.erase(all[i]);
        }
        expectSameAs(*index, model);
    }
    auto reopened = openIndex(path);
    expectSameAs(*reopened, model);
    EXPECT_EQ(reopened->count(), model.size());
}

TEST(CdxIndex, SeeksComparePrefixesAndCountsRespectBounds)
{
    dbf::testing::TempDir dir;
    const std::string path = dir.file("SEEK.NTX");
    buildIndex(path, characterSpec("SEEK", 9),
               {{"2016    3", 1}, {"2017    1", 2}, {"2017    7", 3}, {"2017   12", 4}, {"2017    7", 5}, {"2018    1", 6}});
    auto index = openIndex(path);

    EXPECT_EQ(index->firstAtLeast("2017    7"), (KeyEntry{"2017    7", 3}));
    EXPECT_EQ(index->firstAtLeast("2017"), (KeyEntry{"2017    1", 2}));
    EXPECT_EQ(index->firstAtLeast("2017    8"), (KeyEntry{"2017   12", 4}));  // soft: the next key
    EXPECT_FALSE(index->firstAtLeast("2019"));
    EXPECT_EQ(index->lastAtMost("2017"), (KeyEntry{"2017   12", 4}));
    EXPECT_EQ(index->lastAtMost("2017    7"), (KeyEntry{"2017    7", 5}));
    EXPECT_FALSE(index->lastAtMost("2015"));

    // A scope on the year: from the first key >= "2017" to the last key <= "2017".
    const auto top = index->firstAtLeast("2017");
    const auto bottom = index->lastAtMost("2017");
    EXPECT_EQ(index->countBetween(*top, *bottom), 4u);
    EXPECT_EQ(index->countBetween(*index->first(), *top), 2u);  // the key position of the scope's top
    EXPECT_EQ(index->countBetween(*bottom, *top), 0u);
    EXPECT_EQ(index->count(), 6u);
    EXPECT_TRUE(index->contains({"2017    7", 5}));
    EXPECT_FALSE(index->contains({"2017    7", 6}));

    // Navigation from an entry that has gone away continues at its neighbours.
    ASSERT_TRUE(index->erase("2017    7", 3));
    EXPECT_EQ(index->next({"2017    7", 3}), (KeyEntry{"2017    7", 5}));
    EXPECT_EQ(index->prev({"2017    7", 3}), (KeyEntry{"2017    1", 2}));
}

TEST(CdxIndex, ChangesOfAnotherHandleAreSeenAndFreePagesAreReused)
{
    dbf::testing::TempDir dir;
    const std::string path = dir.file("TWO.NTX");
    buildIndex(path, characterSpec("TWO", 30), {});
    auto writer = openIndex(path);
    auto reader = openIndex(path);
    EXPECT_FALSE(reader->first());
    for (std::uint32_t r = 1; r <= 3000; ++r)
        ASSERT_TRUE(writer->insert(characterKey("NAME" + std::to_string(r), 30), r));
    EXPECT_EQ(reader->count(), 3000u);
    // The tree's end is in the file header; past it the file may hold the last update's journal.
    const auto treeEnd = [&] { return getU32le(readBytes(path).data() + kHdrTreeEnd); };
    const auto sizeFull = treeEnd();
    for (std::uint32_t r = 1; r <= 3000; ++r)
        ASSERT_TRUE(writer->erase(characterKey("NAME" + std::to_string(r), 30), r));
    EXPECT_EQ(reader->count(), 0u);
    EXPECT_NE(getU32le(readBytes(path).data() + 4), 0u);  // emptied nodes went to the free list
    for (std::uint32_t r = 1; r <= 3000; ++r)
        ASSERT_TRUE(reader->insert(characterKey("NAME" + std::to_string(r), 30), r));
    EXPECT_EQ(treeEnd(), sizeFull);
    EXPECT_EQ(writer->count(), 3000u);
    EXPECT_EQ(writer->changeCounter(), reader->changeCounter());
}

// Counts come from subtree sizes kept between calls: they must equal a count of the model for
// ranges inside one leaf, across leaves and interior nodes, around absent entries, and after
// another handle's changes and the handle's own (in exclusive use too, with no counter re-read).
TEST(CdxIndex, CountsBetweenAnyTwoEntriesAreExactBeforeAndAfterChanges)
{
    dbf::testing::TempDir dir;
    const std::string path = dir.file("CNT.NTX");
    Model model;
    std::vector<std::pair<std::string, std::uint32_t>> keys;
    for (std::uint32_t r = 1; r <= 20000; ++r) {
        const std::string key = characterKey("N" + std::to_string((r * 2654435761u) % 7919), 24);
        keys.push_back({key, r});
        model.insert({key, r});
    }
    buildIndex(path, characterSpec("CNT", 24), keys);
    const auto expectCounts = [&](CdxIndex& index, const char* when) {
        const auto at = [&](std::size_t i) {
            auto it = model.begin();
            std::advance(it, static_cast<std::ptrdiff_t>(std::min(i, model.size() - 1)));
            return KeyEntry{it->first, it->second};
        };
        const std::size_t n = model.size();
        const struct {
            KeyEntry from, to;
        } cases[] = {
            {at(0), at(n - 1)},                                  // everything (several levels)
            {at(5), at(9)},                                      // inside one leaf
            {at(0), at(0)},                                      // one entry
            {at(40), at(n / 2)},                                 // across interior nodes
            {at(n / 3), at(n / 3 + 300)},                        // a few leaves
            {at(n - 2), at(n - 1)},                              // the end
            {at(n / 2), at(40)},                                 // reversed: none
            {KeyEntry{std::string(24, ' '), 0}, at(100)},        // from before the first
            {at(n - 100), KeyEntry{std::string(24, '\xFF'), 0xFFFFFFFFu}},  // to after the last
            {KeyEntry{at(77).key, at(77).recno + 100000}, at(5000)},  // from an absent entry
        };
        for (const auto& c : cases) {
            std::uint64_t expected = 0;
            for (const auto& [k, r] : model)
                expected += compareEntry(c.from.key, c.from.recno, k, r) <= 0 && compareEntry(k, r, c.to.key, c.to.recno) <= 0;
            EXPECT_EQ(index.countBetween(c.from, c.to), expected) << when << ": " << c.from.key << "/" << c.from.recno
                                                                  << " .. " << c.to.key << "/" << c.to.recno;
        }
        EXPECT_EQ(index.count(), model.size()) << when;
    };
    auto reader = openIndex(path);
    auto writer = openIndex(path);
    expectCounts(*reader, "built");
    expectCounts(*reader, "again, from the kept sizes");
    std::mt19937 rng(7);
    for (int i = 0; i < 3000; ++i) {
        const std::string key = characterKey("N" + std::to_string(rng() % 9000), 24);
        const auto rec = static_cast<std::uint32_t>(1 + rng() % 30000);
        if (rng() % 2)
            EXPECT_EQ(writer->insert(key, rec), model.insert({key, rec}).second);
        else
            EXPECT_EQ(writer->erase(key, rec), model.erase({key, rec}) == 1);
    }
    expectCounts(*reader, "after another handle's changes");
    writer.reset();
    reader.reset();
    auto alone = openIndex(path, KeyKind::Character, false);
    expectCounts(*alone, "exclusive");
    for (std::uint32_t r = 1; r <= 2000; ++r) {
        ASSERT_TRUE(alone->erase(keys[r].first, keys[r].second));
        model.erase(keys[r]);
    }
    expectCounts(*alone, "exclusive, after its own erases");
}

// Children insert disjoint record ranges while the parent keeps walking the tag; every walk must
// see a well-ordered tag (a half-written split would show up as a corruption error or disorder).
TEST(CdxIndex, ConcurrentProcessesInsertWhileAReaderWalks)
{
    dbf::testing::TempDir dir;
    const std::string path = dir.file("CONC.NTX");
    buildIndex(path, characterSpec("CONC", 16), {});
    constexpr int kChildren = 3;
    constexpr std::uint32_t kPerChild = 1500;
    std::vector<pid_t> pids;
    for (int c = 0; c < kChildren; ++c) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int status = 0;
            try {
                auto index = openIndex(path);
                for (std::uint32_t i = 0; i < kPerChild; ++i) {
                    const std::uint32_t rec = c * kPerChild + i + 1;
                    if (!index->insert(characterKey("K" + std::to_string((rec * 2654435761u) % 100000), 16), rec))
                        status = 2;
                }
            } catch (...) {
                status = 3;
            }
            _exit(status);
        }
        pids.push_back(pid);
    }
    auto reader = openIndex(path);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::size_t seen = 0;
    while (seen < kChildren * kPerChild && std::chrono::steady_clock::now() < deadline) {
        const auto all = walkForward(*reader);
        for (std::size_t i = 1; i < all.size(); ++i)
            ASSERT_LT(std::make_pair(all[i - 1].key, all[i - 1].recno), std::make_pair(all[i].key, all[i].recno));
        seen = all.size();
    }
    for (pid_t pid : pids) {
        int status = -1;
        for (int tries = 0; tries < 6000 && waitpid(pid, &status, WNOHANG) == 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!WIFEXITED(status)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        ASSERT_TRUE(WIFEXITED(status)) << "child did not finish";
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_EQ(reader->count(), kChildren * kPerChild);
}

}  // namespace
}  // namespace bora::dbf::cdx
