// SPDX-License-Identifier: MIT
// Packing: removing deleted records and rewriting the memo file compactly.
#include "core/error.h"
#include "dbf/io/byte_order.h"
#include "dbf/table/dbf_format.h"
#include "dbf/table/dbf_table.h"

#include "dbf/io/lock_layout.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace bora::dbf::table {
namespace {

constexpr std::size_t kBatchBytes = 1 << 20;

std::vector<int> memoFields(const DbfHeader& header)
{
    std::vector<int> result;
    for (std::size_t i = 0; i < header.fields.size(); ++i)
        if (header.fields[i].type == 'M')
            result.push_back(static_cast<int>(i));
    return result;
}

[[noreturn]] void notExclusive(const std::string& path)
{
    ErrorInfo info;
    info.subsystem = "DBFCDX";
    info.genCode = gencode::kOpen;
    info.description = "pack needs the table opened exclusively for writing";
    info.fileName = path;
    info.operation = "pack";
    throw Error(std::move(info));
}

} // namespace

// Calls visit(recno, recordBytes) for every record, reading in batches of about 1 MiB.
template <typename Visit>
void DbfTable::forEachRecord(Visit visit)
{
    const std::uint32_t count = m_cachedCount;
    const std::size_t length = m_header.recordLength;
    const auto batch = static_cast<std::uint32_t>(std::max<std::size_t>(1, kBatchBytes / length));
    std::string chunk;
    for (std::uint32_t first = 1; first <= count && first != 0; first += batch) {
        const std::uint32_t n = std::min(batch, count - first + 1);
        chunk.resize(std::size_t{n} * length);
        m_file->readExact(m_header.recordOffset(first), chunk.data(), chunk.size(), "DBF record");
        for (std::uint32_t i = 0; i < n; ++i)
            visit(first + i, std::string_view(chunk).substr(i * length, length));
    }
}

// Whether a pack has anything to remove. A damaged flag counts as one: the copy reports it.
bool DbfTable::hasDeletedRecords()
{
    bool found = false;
    forEachRecord([&](std::uint32_t, std::string_view record) { found = found || record[0] != kLiveFlag; });
    return found;
}

// Pass 1 of pack: checks every record's flag and copies the memos of the live records into
// newMemo (when there is one), appending their new blocks to newBlocks in record order.
void DbfTable::copyLiveMemos(memo::MemoFile* newMemo, std::vector<std::uint32_t>& newBlocks)
{
    const std::vector<int> memos = memoFields(m_header);
    forEachRecord([&](std::uint32_t recno, std::string_view record) {
        const RecordSite where{&m_path, m_header.recordOffset(recno)};
        if (record[0] != kLiveFlag && record[0] != kDeletedFlag)
            throwCorrupt(path(), where.offset, "record " + std::to_string(recno) + " has deletion flag " +
                                                   std::to_string(record[0] & 0xFF));
        if (record[0] == kDeletedFlag || !newMemo)
            return;
        for (int index : memos) {
            const FieldDef& field = m_header.fields[static_cast<std::size_t>(index)];
            const std::uint32_t block = decodeMemoBlock(field, record.substr(static_cast<std::size_t>(field.offset), kMemoLength), where);
            newBlocks.push_back(newMemo->write(0, m_memo->read(block), false));
        }
    });
}

// Pass 2 of pack: writes the header and the live records, with their new memo blocks, into
// the new table file; returns how many there are.
std::uint32_t DbfTable::writePackedRecords(io::File& out, const std::vector<std::uint32_t>& newBlocks)
{
    const std::vector<int> memos = m_memo ? memoFields(m_header) : std::vector<int>();
    std::string head(m_header.headerLength, '\0');
    m_file->readExact(0, head.data(), head.size(), "DBF header");
    std::uint64_t at = head.size();
    std::uint32_t written = 0;
    std::size_t nextBlock = 0;
    std::string batch;
    auto flush = [&] {
        out.writeAt(at, batch.data(), batch.size());
        at += batch.size();
        batch.clear();
    };
    forEachRecord([&](std::uint32_t, std::string_view record) {
        if (record[0] == kDeletedFlag)
            return;
        const std::size_t from = batch.size();
        batch.append(record);
        for (int index : memos)
            batch.replace(from + static_cast<std::size_t>(m_header.fields[static_cast<std::size_t>(index)].offset), kMemoLength,
                          encodeMemoBlock(newBlocks[nextBlock++]));
        ++written;
        if (batch.size() >= kBatchBytes)
            flush();
    });
    batch += static_cast<char>(kEndOfFile);
    flush();
    auto* bytes = reinterpret_cast<unsigned char*>(head.data());
    putUpdateDate(bytes + dbfheader::kUpdateYear, Date::today());
    io::putU32le(bytes + dbfheader::kUpdateYear + 3, written);
    io::putU32le(bytes + dbfheader::kStamp, m_header.stamp);
    out.writeAt(0, head.data(), head.size());
    return written;
}

PackFiles packFilesFor(const std::string& tablePath)
{
    const std::filesystem::path base(tablePath);
    auto with = [&](const char* extension) { return std::filesystem::path(base).replace_extension(extension).string(); };
    return {with(".PKD"), with(".PKM"), with(".PKS")};
}

namespace {

void syncFolderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

void renameOver(const std::string& from, const std::string& to)
{
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error)
        throwOsError(gencode::kWrite, error.value(), to, "pack");
}

void removeQuietly(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// The switch: the packed memo file and table take the old names, then the mark goes. Run again
// after a stop it completes what is left (a file already renamed is simply not there).
void switchPackedFiles(const PackFiles& files, const std::string& tablePath)
{
    if (std::filesystem::exists(files.memo))
        renameOver(files.memo, memoPathFor(tablePath));
    if (std::filesystem::exists(files.table))
        renameOver(files.table, tablePath);
    syncFolderOf(tablePath);
    removeQuietly(files.ready);
}

} // namespace

bool finishInterruptedPack(const std::string& tablePath)
{
    const PackFiles files = packFilesFor(tablePath);
    if (std::filesystem::exists(files.ready)) {
        switchPackedFiles(files, tablePath);
        return true;
    }
    const bool found = std::filesystem::exists(files.table) || std::filesystem::exists(files.memo);
    removeQuietly(files.table);
    removeQuietly(files.memo);
    return found;
}

// Pass 1 copies the live memos into the new memo file, pass 2 writes the live records into the
// new table file (a damaged record or memo stops the pack before anything is replaced). Both
// are synced, the ready mark is made, and the pair is switched by rename. The new table file
// is locked exclusively before its rename, so no other station can open the table between the
// switch and this opening's use of it.
void DbfTable::pack()
{
    if (m_options.shared || m_options.readOnly)
        notExclusive(path());
    const std::string tablePath = path();
    (void)finishInterruptedPack(tablePath);
    // The stamp moves on whatever the pack finds, so that an index built before it never passes
    // for one built after.
    std::uint32_t next = m_header.stamp + 1;
    m_header.stamp = next == 0 ? 1 : next;
    m_lastStamp = m_header.stamp;
    if (!hasDeletedRecords()) {
        unsigned char bytes[4];
        io::putU32le(bytes, m_header.stamp);
        m_file->writeAt(dbfheader::kStamp, bytes, sizeof bytes);
        return;  // nothing to remove: no copy of the table or its memos
    }
    const PackFiles files = packFilesFor(tablePath);
    std::unique_ptr<memo::MemoFile> newMemo;
    std::unique_ptr<io::File> newTable;
    std::vector<std::uint32_t> newBlocks;
    std::uint32_t written = 0;
    try {
        if (m_memo)
            newMemo = memo::MemoFile::create(m_opener, files.memo, m_memo->kind());
        copyLiveMemos(newMemo.get(), newBlocks);
        newTable = m_opener(files.table, io::OpenMode::Create);
        if (!newTable->tryLock(io::kShareByte, 1, io::LockKind::Exclusive))
            notExclusive(tablePath);
        written = writePackedRecords(*newTable, newBlocks);
        if (newMemo)
            newMemo->sync();
        newTable->sync();
        auto ready = m_opener(files.ready, io::OpenMode::Create);
        ready->sync();
        syncFolderOf(tablePath);
    } catch (...) {
        newMemo.reset();
        newTable.reset();
        removeQuietly(files.ready);
        removeQuietly(files.memo);
        removeQuietly(files.table);
        throw;
    }
    newMemo.reset();
    m_memo.reset();
    switchPackedFiles(files, tablePath);
    m_file = std::move(newTable);
    m_aheadCount = 0;
    m_cachedCount = written;
    m_header.recordCount = written;
    if (m_header.memoKind() != MemoKind::None)
        m_memo = memo::MemoFile::open(m_opener, memoPathFor(tablePath), m_header.memoKind(), false);
}

} // namespace bora::dbf::table
