// SPDX-License-Identifier: MIT
// An open DBF table: its files, header, record I/O, memo values, share mode and locks.
#pragma once

#include "dbf/io/file.h"
#include "dbf/memo/memo_file.h"
#include "dbf/table/dbf_header.h"
#include "dbf/table/record_buffer.h"
#include "dbf/table/record_journal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bora::dbf::table {

struct OpenOptions {
    bool shared = true;
    bool readOnly = false;
};

// The file names of a table: the directory part is kept, the file name is upper-cased and
// given ".DBF" when it has no extension; the memo file is the same name with ".DBT".
std::string tablePath(const std::string& path);
std::string memoPathFor(const std::string& tablePath);

// The files of a pack under way beside the table: the packed table, the packed memo file, and
// the mark that says both are complete (from then on the pack only has to be finished).
struct PackFiles {
    std::string table, memo, ready;
};
PackFiles packFilesFor(const std::string& tablePath);

// Finishes a pack that a stopped run left after both new files were complete (renames them
// into place), or discards one stopped earlier (the old pair is intact). Returns true when
// something was found. REQUIRES: nobody has the table open.
bool finishInterruptedPack(const std::string& tablePath);

// Low-level access to one opened table. It knows nothing of navigation: WorkArea builds the
// record pointer, BOF/EOF and the lock rules on top of it. In shared mode nothing is kept
// between calls: the record count is re-read (and checked against the file size) each time.
class DbfTable {
public:
    // Creates the table files (the memo file too when a field is M) and returns the DBF path.
    // Existing files are overwritten. Throws bora::Error.
    static std::string create(const io::FileOpener& opener, const std::string& path, std::vector<FieldDef> fields);

    // Opens the table (and its memo file). Shared: fails while another opening holds it
    // exclusively; exclusive: fails while anybody else has it open. That failure is an Error
    // with gencode kOpen, oscode kSharingViolation and canDefault, so that the caller may retry.
    // A damaged header is throwCorrupt; a missing file is an OS error (gencode kOpen).
    static std::unique_ptr<DbfTable> open(const io::FileOpener& opener, const std::string& path, OpenOptions options);

    ~DbfTable();
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    const std::string& path() const { return m_path; }
    const DbfHeader& header() const { return m_header; }
    bool isShared() const { return m_options.shared; }
    bool isReadOnly() const { return m_options.readOnly; }
    memo::MemoFile* memo() { return m_memo.get(); }

    // The number of records on disk (the count in the header). A count that the file size
    // cannot hold is throwCorrupt.
    std::uint32_t recordCount();

    // REQUIRES: 1 <= recno <= recordCount(). A short record is throwCorrupt.
    void readRecord(std::uint32_t recno, RecordBuffer& buffer);

    // One pass over the records 1..count as they stand (an index or view build): while it is
    // open, records read in increasing order come from blocks read ahead in shared mode too.
    // A record another station rewrites meanwhile may be seen as before or after, as it may be
    // when each record is read on its own while the pass goes on.
    void beginPass(std::uint32_t count);
    void endPass();
    // REQUIRES: 1 <= recno <= recordCount(), a writable table, the record locked when shared.
    // A record that crosses a 4 KiB page of the file has its old bytes put in the opening's
    // record journal first, so that a process stopped in the middle leaves it wholly old or
    // wholly new once the next start has replayed the journal (a write inside one page cannot
    // be cut); such a write that fails puts the old bytes back at once (or leaves the journal for
    // the next start when it cannot). A buffer of another length is refused (nothing written).
    void writeRecord(std::uint32_t recno, const RecordBuffer& buffer);
    // Writes record recno = recordCount() + 1, the end-of-file mark and the new count.
    // REQUIRES: the append lock (or file lock) when shared.
    void writeAppended(std::uint32_t recno, const RecordBuffer& buffer);

    // Value of field index in buffer (memo fields read from the memo file). recno names the
    // record in error messages. Throws throwCorrupt on a damaged value.
    Value value(const RecordBuffer& buffer, int index, std::uint32_t recno);
    // Stores value in buffer; a memo is written to the memo file at once and the buffer gets
    // its block. Throws bora::Error (gencode kArgument) on a wrong type or overflow.
    void assign(RecordBuffer& buffer, int index, const Value& value);

    // The table's state stamp as the file holds it now (see dbf_format.h). Every record write
    // and append moves it on; the stamp it left is lastStamp(), which the indexes that followed
    // the write keep as the state they reflect. A pack moves it on as well.
    std::uint32_t stamp();
    std::uint32_t lastStamp() const { return m_lastStamp; }

    // Byte-range locks of the lock layout (ordinary results, never thrown for a refusal).
    [[nodiscard]] bool tryLockAppend();
    void unlockAppend();
    [[nodiscard]] bool tryLockRecord(std::uint32_t recno);
    void unlockRecord(std::uint32_t recno);
    [[nodiscard]] bool tryLockFile();
    // Frees the file lock, the append lock and every record lock of this opening.
    void unlockAll();

    // Removes the records marked deleted and rewrites the memo file with only the memos of
    // the remaining records; a table without deleted records is left as it is (but for its
    // stamp, which every pack moves on). REQUIRES: opened exclusively and writable (else Error kOpen).
    // The packed pair is built beside the old one and takes its place by rename once both
    // files are complete and synced; until then the old pair stays as it was.
    void pack();

    void sync();

private:
    DbfTable(std::unique_ptr<io::File> file, OpenOptions options);
    void takeShareLock();
    void loadHeader();
    void checkCount(std::uint32_t count, std::uint64_t size) const;
    std::uint32_t readCountField();
    void checkSharedCount(std::uint32_t count);
    void stampDate();
    void advanceStamp();
    void requireWritable(const char* operation) const;
    void checkImage(std::uint32_t recno, const RecordBuffer& buffer, const char* operation) const;
    static bool crossesPage(std::uint64_t offset, std::size_t size);
    void writeJournaled(std::uint64_t offset, const std::string& after);
    bool readAhead(std::uint32_t recno, RecordBuffer& buffer);
    RecordSite site(std::uint32_t recno) const;
    template <typename Visit>
    void forEachRecord(Visit visit);
    bool hasDeletedRecords();
    void copyLiveMemos(memo::MemoFile* newMemo, std::vector<std::uint32_t>& newBlocks);
    std::uint32_t writePackedRecords(io::File& out, const std::vector<std::uint32_t>& newBlocks);

    std::string m_path;  // the table's name, also after a pack put another file under it
    std::unique_ptr<io::File> m_file;
    std::unique_ptr<memo::MemoFile> m_memo;
    io::FileOpener m_opener;
    std::unique_ptr<RecordJournal> m_journal;  // made on the first rewrite
    OpenOptions m_options;
    DbfHeader m_header;
    std::uint32_t m_cachedCount = 0;  // exclusive mode only
    // Exclusive mode only: consecutive records read ahead for sequential reading, kept in step
    // with this table's own writes. Shared tables are never served from it.
    std::string m_readAhead;
    std::uint32_t m_aheadFirst = 0;
    std::uint32_t m_aheadCount = 0;
    std::uint32_t m_lastRead = 0;
    std::uint32_t m_passCount = 0;  // shared mode: records of the open pass; 0 = none
    bool m_dateStamped = false;
    std::uint32_t m_lastStamp = 0;

    friend class TablePacker;
};

// A pass (DbfTable::beginPass) open while alive.
class TablePass {
public:
    TablePass(DbfTable& table, std::uint32_t count) : m_table(table) { m_table.beginPass(count); }
    ~TablePass() { m_table.endPass(); }
    TablePass(const TablePass&) = delete;
    TablePass& operator=(const TablePass&) = delete;

private:
    DbfTable& m_table;
};

} // namespace bora::dbf::table
