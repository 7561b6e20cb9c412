// SPDX-License-Identifier: MIT
// An open one-tag index file: navigation by (key, record number), inserts and erases, kept
// consistent across processes by the index lock and the file's update counter.
#pragma once

#include "dbf/cdx/cdx_key.h"
#include "dbf/cdx/cdx_page.h"
#include "dbf/io/file.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bora::dbf::cdx {

// What a tag is: stored in its header except the key kind, which comes from its key expression.
struct TagSpec {
    std::string name;      // upper case, at most 10 bytes
    std::string keyExpr;   // stored text (without "FIELD ->")
    std::string forExpr;   // stored condition text; empty when none
    std::uint16_t keyLen = 0;
    KeyKind kind = KeyKind::Character;
    bool unique = false;
    bool descending = false;  // read from foreign files; keys are stored ascending all the same
};

// A position in the tag: a key and the record it belongs to.
struct KeyEntry {
    std::string key;
    std::uint32_t recno = 0;
    friend bool operator==(const KeyEntry&, const KeyEntry&) = default;
};

class CdxIndex {
public:
    struct Options {
        // Shared: other processes may change the file; every operation takes the index lock and
        // re-validates cached pages against the update counter. Otherwise nothing is locked.
        bool shared = true;
        bool readOnly = false;
        io::FileOpener opener = io::posixOpener();
        std::chrono::milliseconds lockTimeout{60000};
    };
    // Tells the key kind of a tag from its header (the caller evaluates the key expression).
    using KindResolver = std::function<KeyKind(const TagSpec&)>;

    // Opens an index file and checks its file header, tag directory and tag header.
    // Throws bora::Error: kOpen when the file cannot be opened, corruption (naming the file)
    // when any header is damaged or the file carries the mark of a pack of its table that it
    // was not rebuilt after (markPacked).
    static std::unique_ptr<CdxIndex> open(const std::string& path, const Options& options, const KindResolver& kindOf);

    ~CdxIndex();
    CdxIndex(const CdxIndex&) = delete;
    CdxIndex& operator=(const CdxIndex&) = delete;

    const TagSpec& spec() const { return m_spec; }
    const std::string& path() const { return m_path; }

    // Holds the index lock (shared) while it lives, so that the operations made meanwhile see
    // one state of the tag, as a single operation does. Another process's update lands between
    // two operations otherwise: an answer built from several (a count between the first and the
    // last entry) would mix states.
    class ReadScope;

    // Navigation. Every call sees the tag as the last writer left it. Throws bora::Error
    // (corruption, naming the file) for damaged nodes: a pointer out of range, a loop, bad keys.
    [[nodiscard]] std::optional<KeyEntry> first();
    [[nodiscard]] std::optional<KeyEntry> last();
    // The entry after / before `at`; `at` need not be in the tag any more.
    [[nodiscard]] std::optional<KeyEntry> next(const KeyEntry& at);
    [[nodiscard]] std::optional<KeyEntry> prev(const KeyEntry& at);
    // Up to count entries after `at`, as next would give them one after the other, read as one
    // state of the tag (one lock): fewer at the end of the tag.
    [[nodiscard]] std::vector<KeyEntry> nextEntries(const KeyEntry& at, std::size_t count);
    // The first entry whose key, compared over the length of `prefix`, is >= prefix.
    [[nodiscard]] std::optional<KeyEntry> firstAtLeast(std::string_view prefix);
    // The last entry whose key, compared over the length of `prefix`, is <= prefix.
    [[nodiscard]] std::optional<KeyEntry> lastAtMost(std::string_view prefix);
    [[nodiscard]] bool contains(const KeyEntry& entry);
    // Whether entry is missing although no table write is under way, both read as one state of
    // the file (one lock): a writer between its record and its index update is not taken for damage.
    [[nodiscard]] bool lacksWithNoWritePending(const KeyEntry& entry);
    // Entries e with from <= e <= to (0 when to < from).
    [[nodiscard]] std::uint64_t countBetween(const KeyEntry& from, const KeyEntry& to);
    [[nodiscard]] std::uint64_t count();
    // The entry `steps` places after `from` (before it when steps < 0); nullopt past either end.
    // Whole leaves are passed over by their entry counts, so a far step reads no keys it skips.
    // REQUIRES: from is in the tag.
    [[nodiscard]] std::optional<KeyEntry> stepFrom(const KeyEntry& from, std::int64_t steps);

    // Adds (key, recno); the key must be exactly keyLen bytes. Returns false when the entry is
    // there already, or when the tag is unique and holds the key for another record.
    // Throws bora::Error on a read-only index, a lock time-out, or damage.
    [[nodiscard]] bool insert(std::string_view key, std::uint32_t recno);
    // Removes (key, recno); returns false when it is not there.
    [[nodiscard]] bool erase(std::string_view key, std::uint32_t recno);

    // Replaces the entry of one record in one locked update: erases (before, recno) when given,
    // then inserts (after, recno) when given.
    void update(const std::optional<std::string>& before, const std::optional<std::string>& after, std::uint32_t recno);

    // A table write that this index follows: beginTableWrite before the record is written,
    // finishTableWrite once it is (with the record's keys; the table's record count then).
    // Between the two the file says so, so that a writer stopped in between (killed, disk
    // full) leaves an index that the next start recognises as not matching its table.
    void beginTableWrite();
    // tableState is the table's stamp that the write left (DbfTable::lastStamp).
    void finishTableWrite(const std::optional<std::string>& before, const std::optional<std::string>& after,
                          std::uint32_t recno, std::uint32_t tableRecords, std::uint32_t tableState);

    // Copies home the pages of an update that committed but whose writer stopped before it
    // finished (a reader sees them without this; the start-up check settles the file).
    void rollForward();

    // What the file header says about the index's agreement with its table.
    struct TableAgreement {
        std::uint32_t pendingWrites = 0;  // table writes begun and never finished
        std::uint32_t tableRecords = 0;   // the table's record count at the last write; 0 = unknown
        std::uint32_t tableState = 0;     // the table's stamp at the last write or build; 0 = unknown
    };
    [[nodiscard]] TableAgreement tableAgreement();

    // The update counter as last seen (tests and diagnostics).
    std::uint32_t changeCounter() const { return m_counter; }

private:
    struct Step {
        std::shared_ptr<const Node> node;
        std::size_t index;
    };
    using Path = std::vector<Step>;
    class Session;

    CdxIndex(std::string path, Options options);
    void readHeaders();
    void revalidate();
    void reopenReplaced();
    void commitWrites();
    void commitHeaderOnly();
    void abandonWrites();
    void readPage(std::uint32_t offset, std::uint8_t* page);
    void loadJournal(std::uint8_t* head);

    std::shared_ptr<const Node> readNode(std::uint32_t offset);
    void discardCache();
    void freeSomeDiscarded();
    Path descend(std::string_view key, std::uint32_t recno);
    std::optional<KeyEntry> entryAt(const Step& leafStep);
    std::shared_ptr<const Node> sibling(const Node& leaf, bool right);
    // Moves leaf and index on through the right siblings to the next entry there is; false past
    // the last.
    bool reachEntry(std::shared_ptr<const Node>& leaf, std::size_t& index);
    static std::size_t indexAfter(const Step& leafStep, const KeyEntry& at);
    std::optional<KeyEntry> nextFrom(std::shared_ptr<const Node> leaf, std::size_t index);
    std::optional<KeyEntry> prevFrom(std::shared_ptr<const Node> leaf, std::size_t index);

    // Counting (cdx_count.cpp).
    void subtreeSizes(const std::vector<std::uint32_t>& roots, std::vector<std::uint64_t>& sizes);
    std::uint64_t countByWalking(const KeyEntry& from, const KeyEntry& to);

    // Tree edits (cdx_tree_edit.cpp).
    void storeNode(const Node& node);
    std::uint32_t allocatePage();
    void freePage(std::uint32_t offset);
    void propagate(Path& path, std::size_t depth, Node node);
    void splitNode(Path& path, std::size_t depth, Node node);
    void updateMaxUpward(Path& path, std::size_t depth, const Entry& max);
    void removeChild(Path& path, std::size_t depth);
    bool holdsKey(std::string_view key);

    std::string m_path;
    Options m_options;
    std::unique_ptr<io::File> m_file;
    TagSpec m_spec;
    NodeCodec m_codec;

    std::uint32_t m_root = 0;
    std::uint32_t m_freeList = 0;
    std::uint32_t m_counter = 0;
    std::uint64_t m_fileSize = 0;
    bool m_valid = false;
    int m_sessionDepth = 0;
    bool m_writing = false;
    bool m_rootChanged = false;
    bool m_changed = false;
    bool m_replaced = false;  // a rebuilt file has taken this file's name
    // The finishing table write of this session: pending count down, record count stamped.
    bool m_finishesTableWrite = false;
    std::uint32_t m_tableRecords = 0;
    std::uint32_t m_tableState = 0;
    // Pages of a committed journal not yet copied home, seen by a reader (writers copy them).
    std::unordered_map<std::uint32_t, std::vector<std::uint8_t>> m_overlay;
    std::uint32_t m_journalSeen = 0;
    std::unordered_map<std::uint32_t, std::shared_ptr<const Node>> m_cache;
    // Decoded pages dropped from the cache, freed a few at a time at the end of each operation:
    // freeing thousands of decoded leaves at once (after a long scroll, when another station has
    // changed the file) would stall the one operation that found the change.
    std::vector<std::shared_ptr<const Node>> m_discarded;
    std::map<std::uint32_t, std::vector<std::uint8_t>> m_dirty;
    // Entries under a node, by offset; valid while the file's counter, root and free list are
    // those noted (a change of either means the tree may have changed).
    std::unordered_map<std::uint32_t, std::uint64_t> m_sizes;
    bool m_sizesValid = false;
    std::uint32_t m_sizesCounter = 0;
    std::uint32_t m_sizesRoot = 0;
    std::uint32_t m_sizesFreeList = 0;
};

class CdxIndex::ReadScope {
public:
    explicit ReadScope(CdxIndex& index);
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    std::unique_ptr<Session> m_session;
};

// Marks the index file at path as no longer reflecting its table, which is about to be packed:
// until a build replaces the file, opening it is refused and the start-up check rebuilds it.
// A missing file is left missing. Throws bora::Error when the file cannot be written.
void markPacked(const std::string& path, const io::FileOpener& opener = io::posixOpener());

}  // namespace bora::dbf::cdx
