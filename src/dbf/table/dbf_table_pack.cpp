// SPDX-License-Identifier: MIT
// Packing: removing deleted records and rewriting the memo file compactly.
#include "core/error.h"
#include "dbf/io/byte_order.h"
#include "dbf/table/dbf_format.h"
#include "dbf/table/dbf_table.h"

#include <algorithm>
#include <filesystem>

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

// Pass 1 of pack: checks every record's flag and copies the memos of the live records into
// newMemo (when there is one), appending their new blocks to newBlocks in record order.
void DbfTable::copyLiveMemos(memo::MemoFile* newMemo, std::vector<std::uint32_t>& newBlocks)
{
    const std::vector<int> memos = memoFields(m_header);
    forEachRecord([&](std::uint32_t recno, std::string_view record) {
        const RecordSite where{&m_file->path(), m_header.recordOffset(recno)};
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

// Pass 2 of pack: moves the live records forward in place (a record only ever moves over
// records already read), with their new memo blocks; returns how many remain.
std::uint32_t DbfTable::compactRecords(const std::vector<std::uint32_t>& newBlocks)
{
    const std::vector<int> memos = m_memo ? memoFields(m_header) : std::vector<int>();
    std::uint32_t written = 0;
    std::size_t nextBlock = 0;
    std::string out;
    auto flush = [&] {
        m_file->writeAt(m_header.recordOffset(written + 1), out.data(), out.size());
        written += static_cast<std::uint32_t>(out.size() / m_header.recordLength);
        out.clear();
    };
    forEachRecord([&](std::uint32_t recno, std::string_view record) {
        if (record[0] == kDeletedFlag)
            return;
        const std::size_t at = out.size();
        out.append(record);
        for (int index : memos)
            out.replace(at + static_cast<std::size_t>(m_header.fields[static_cast<std::size_t>(index)].offset), kMemoLength,
                        encodeMemoBlock(newBlocks[nextBlock++]));
        // Every record waiting in out goes to a slot at or before recno, already read.
        if (out.size() >= kBatchBytes)
            flush();
    });
    flush();
    return written;
}

// Two passes, so that a damaged record or memo is found before anything is overwritten:
// pass 1 copies the live memos into a new memo file beside the table, pass 2 compacts the
// records in place and writes the count; then the new memo file replaces the old one by
// rename. A crash between the end of pass 2 and the rename leaves the table pointing into the
// complete temporary memo file (same name, extension ".TMP"), which then has to be renamed.
void DbfTable::pack()
{
    if (m_options.shared || m_options.readOnly)
        notExclusive(path());
    const std::string memoPath = memoPathFor(path());
    const std::string tempMemoPath = std::filesystem::path(path()).replace_extension(".TMP").string();
    std::unique_ptr<memo::MemoFile> newMemo;
    std::vector<std::uint32_t> newBlocks;
    try {
        if (m_memo)
            newMemo = memo::MemoFile::create(m_opener, tempMemoPath, m_memo->kind());
        copyLiveMemos(newMemo.get(), newBlocks);
        if (newMemo)
            newMemo->sync();
    } catch (...) {
        newMemo.reset();
        std::error_code ignored;
        std::filesystem::remove(tempMemoPath, ignored);
        throw;
    }

    m_aheadCount = 0;
    const std::uint32_t written = compactRecords(newBlocks);
    const char eof = static_cast<char>(kEndOfFile);
    m_file->writeAt(m_header.recordOffset(written + 1), &eof, 1);
    m_file->truncate(m_header.recordOffset(written + 1) + 1);
    unsigned char head[7];
    putUpdateDate(head, Date::today());
    io::putU32le(head + 3, written);
    m_file->writeAt(dbfheader::kUpdateYear, head, sizeof head);
    m_cachedCount = written;
    m_header.recordCount = written;
    m_file->sync();

    if (newMemo) {
        newMemo.reset();
        m_memo.reset();
        std::error_code error;
        std::filesystem::rename(tempMemoPath, memoPath, error);
        if (error)
            throwOsError(gencode::kWrite, error.value(), memoPath, "pack");
        m_memo = memo::MemoFile::open(m_opener, memoPath, m_header.memoKind(), false);
    }
}

} // namespace bora::dbf::table
