// SPDX-License-Identifier: MIT
// Building an index file anew: all keys collected, sorted, and written bottom-up in one pass.
#pragma once

#include "dbf/cdx/cdx_index.h"
#include "dbf/io/file.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bora::dbf::cdx {

class CdxBuilder {
public:
    // REQUIRES: 1 <= keyLen <= 240. Throws bora::Error (argument) when the key and
    // condition texts do not fit the header's expression pool.
    explicit CdxBuilder(TagSpec spec);

    void reserve(std::size_t count);
    // Adds one key of exactly keyLen bytes for a record (numbers from 1).
    void add(std::string_view key, std::uint32_t recno);
    std::size_t size() const { return m_recnos.size(); }
    const TagSpec& spec() const { return m_spec; }

    // The record count of the table the keys come from, kept in the file so that a later check
    // can tell whether the index still matches its table.
    void setTableRecords(std::uint32_t count) { m_tableRecords = count; }
    // The table's state stamp (DbfTable::stamp) when its records were read.
    void setTableState(std::uint32_t stamp) { m_tableState = stamp; }

    // Threads that share the sort of a long list of keys: one per processor unless told (the
    // file is the same whatever their number).
    void setSortThreads(unsigned threads) { m_sortThreads = std::max(1u, threads); }

    // Sorts the keys by (key, record) and writes the whole file under a temporary name beside
    // path, syncs it and renames it over path: a crash leaves the old file or the new one,
    // never a part. An old file still open elsewhere is marked as replaced, so that its
    // readers move to the new one. A unique tag keeps only the first record (lowest number)
    // of each key value. Throws bora::Error when the file cannot be created or written.
    void write(const std::string& path, const io::FileOpener& opener = io::posixOpener());

private:
    struct SortItem {
        std::uint64_t prefix;  // 8 key bytes at the depth being sorted, big-endian: integer order is byte order
        std::uint32_t slot;    // position of the key in m_keys
        std::uint32_t recno;
    };
    std::vector<SortItem> sortedItems() const;
    void sortRun(std::vector<SortItem>& items, std::vector<SortItem>& spare, std::size_t begin, std::size_t end,
                 std::size_t depth) const;
    void sortTies(std::vector<SortItem>& items, std::vector<SortItem>& spare, std::size_t begin, std::size_t end,
                  std::size_t depth) const;
    static void sortPrefixes(std::vector<SortItem>& items, std::vector<SortItem>& spare, std::size_t begin, std::size_t end);
    static std::vector<std::pair<std::size_t, std::size_t>> tiedRuns(const std::vector<SortItem>& items, std::size_t begin,
                                                                     std::size_t end);
    void nextDigits(std::vector<SortItem>& items, std::size_t begin, std::size_t end, std::size_t depth) const;
    std::uint64_t digitAt(std::uint32_t slot, std::size_t depth) const;
    std::string_view keyAt(std::uint32_t slot) const;
    static void replaceFile(const std::string& temp, const std::string& path, const io::FileOpener& opener);

    TagSpec m_spec;
    std::uint32_t m_tableRecords = 0;
    std::uint32_t m_tableState = 0;
    unsigned m_sortThreads;
    std::string m_keys;
    std::vector<std::uint32_t> m_recnos;
};

// Removes the temporary files that builds of this index left when their run was stopped before
// the rename: those that no live builder holds locked and that were not written for minimumAge.
// Returns how many were removed; a file that cannot be opened or removed is left alone.
int removeAbandonedBuilds(const std::string& indexPath, std::chrono::seconds minimumAge = std::chrono::seconds(60),
                          const io::FileOpener& opener = io::posixOpener());

}  // namespace bora::dbf::cdx
