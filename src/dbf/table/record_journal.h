// SPDX-License-Identifier: MIT
// The before-image journal of a table opening: what makes a record rewrite all-or-nothing as
// seen after a crash, although the record itself is written in place by one pwrite.
#pragma once

#include "dbf/io/file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace bora::dbf::table {

// A record that crosses a page of the file can be torn by a crash in the middle of its write
// (the first page new, the second old). Before each rewrite the opening writes the record's old
// and new bytes to a small file of its own beside the table, and clears it once the record is
// written; the next start (or the next exclusive opening of the table) puts back the old bytes
// of a record that was left torn. The table file itself never changes shape, so every other
// reader of DBF files still reads it.
//
// The journal file "<TABLE>.<16 hex digits>.BJR" lies beside "<TABLE>.DBF"; its owner holds an
// exclusive lock on it (io::kJournalLockByte) for as long as it lives, so a journal nobody holds
// belongs to an opening that is gone.
//
//   OFFSET  SIZE  DESCRIPTION
//     0      4    magic "BRJ1" while a write is under way; zeros once it is done
//     4      4    record length L, LE
//     8      8    offset of the record in the table file, LE
//    16      4    FNV-1a checksum of bytes 4..15 and both images, LE
//    20      L    the record's bytes before the write
//    20+L    L    the record's bytes the write puts there
class RecordJournal {
public:
    RecordJournal(io::FileOpener opener, std::string tablePath);
    // Removes the journal file unless a write was left unfinished (then it stays for replay).
    ~RecordJournal();
    RecordJournal(const RecordJournal&) = delete;
    RecordJournal& operator=(const RecordJournal&) = delete;

    // Records that the bytes at offset are about to change from before to after; the file
    // is created (and locked) on first use. REQUIRES: before.size() == after.size() > 0.
    void begin(std::uint64_t offset, std::string_view before, std::string_view after);
    // The record is written whole: the entry no longer applies.
    void end();

private:
    void createFile();

    io::FileOpener m_opener;
    std::string m_tablePath;
    std::string m_journalPath;
    std::unique_ptr<io::File> m_file;
    bool m_open = false;  // an entry is written and not yet cleared
};

// Puts back the old bytes of every record that a stopped opening of tablePath left torn: the
// record is neither its before- nor its after-image but made only of their bytes. A record that
// another station wrote since (anything else) is left as it is. Journals of live openings are not
// touched; those of stopped ones are removed. Returns how many records were put back.
// Throws bora::Error when the table cannot be written.
int replayRecordJournals(const std::string& tablePath, const io::FileOpener& opener = io::posixOpener());

} // namespace bora::dbf::table
