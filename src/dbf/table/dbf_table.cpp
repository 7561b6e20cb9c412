// SPDX-License-Identifier: MIT
// Opening, creating, reading and writing DBF tables, with share modes and byte-range locks.
#include "dbf/table/dbf_table.h"

#include "core/error.h"
#include "dbf/io/byte_order.h"
#include "dbf/io/lock_layout.h"
#include "dbf/table/dbf_format.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <filesystem>

namespace bora::dbf::table {
namespace {

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return text;
}

[[noreturn]] void sharingViolation(const std::string& path, bool shared)
{
    ErrorInfo info;
    info.subsystem = "DBFCDX";
    info.genCode = gencode::kOpen;
    info.osCode = oscode::kSharingViolation;
    info.description = shared ? "table is open exclusively elsewhere" : "table is open elsewhere";
    info.fileName = path;
    info.operation = "open";
    info.canDefault = true;
    throw Error(std::move(info));
}

// Opens for writing where possible even when the table is only read, because exclusive
// byte-range locks need a descriptor open for writing; falls back to read-only access.
std::unique_ptr<io::File> openDbf(const io::FileOpener& opener, const std::string& path, bool readOnly)
{
    if (!readOnly)
        return opener(path, io::OpenMode::ReadWrite);
    try {
        return opener(path, io::OpenMode::ReadWrite);
    } catch (const Error& e) {
        if (e.info().osCode != oscode::kAccessDenied && e.info().osCode != oscode::kWriteProtected)
            throw;
    }
    return opener(path, io::OpenMode::ReadOnly);
}

} // namespace

std::string tablePath(const std::string& path)
{
    std::filesystem::path p(path);
    std::string name = upper(p.filename().string());
    if (!std::filesystem::path(name).has_extension())
        name += ".DBF";
    return (p.parent_path() / name).string();
}

std::string memoPathFor(const std::string& tablePath)
{
    return std::filesystem::path(tablePath).replace_extension(".DBT").string();
}

DbfTable::DbfTable(std::unique_ptr<io::File> file, OpenOptions options)
    : m_path(file->path()), m_file(std::move(file)), m_options(options)
{
}

DbfTable::~DbfTable() = default;

std::string DbfTable::create(const io::FileOpener& opener, const std::string& path, std::vector<FieldDef> fields)
{
    const DbfHeader header = DbfHeader::forStructure(std::move(fields), Date::today());
    const std::string dbfPath = tablePath(path);
    std::string bytes = header.serialize();
    bytes.push_back(static_cast<char>(kEndOfFile));
    auto file = opener(dbfPath, io::OpenMode::Create);
    file->writeAt(0, bytes.data(), bytes.size());
    file->sync();
    if (header.hasMemoFields())
        memo::MemoFile::create(opener, memoPathFor(dbfPath))->sync();
    return dbfPath;
}

std::unique_ptr<DbfTable> DbfTable::open(const io::FileOpener& opener, const std::string& path, OpenOptions options)
{
    const std::string dbfPath = tablePath(path);
    std::unique_ptr<DbfTable> table(new DbfTable(openDbf(opener, dbfPath, options.readOnly), options));
    table->m_opener = opener;
    table->takeShareLock();
    // Held exclusively, the table has no other opening alive: every journal found is a stopped one's.
    if (!options.shared && !options.readOnly)
        (void)replayRecordJournals(dbfPath, opener);
    table->loadHeader();
    if (table->m_header.memoKind() != MemoKind::None)
        table->m_memo = memo::MemoFile::open(opener, memoPathFor(dbfPath), table->m_header.memoKind(), options.readOnly);
    return table;
}

void DbfTable::takeShareLock()
{
    const auto kind = m_options.shared ? io::LockKind::Shared : io::LockKind::Exclusive;
    if (!m_file->tryLock(io::kShareByte, 1, kind))
        sharingViolation(path(), m_options.shared);
}

void DbfTable::loadHeader()
{
    char first[dbfheader::kSize];
    const std::size_t got = m_file->readAt(0, first, sizeof first);
    const std::uint16_t length = headerLengthOf(std::string_view(first, got), path());
    std::string bytes(length, '\0');
    m_file->readExact(0, bytes.data(), bytes.size(), "DBF header");
    m_header = DbfHeader::parse(bytes, path());
    m_cachedCount = m_header.recordCount;
    checkSharedCount(m_header.recordCount);
}

// The file must hold every counted record. It may hold one record more (and its end mark):
// another process is appending, or an append was cut off before it wrote the new count;
// the next append writes over it. Anything else means the count or the file is damaged.
void DbfTable::checkCount(std::uint32_t count, std::uint64_t size) const
{
    const std::uint64_t need = m_header.headerLength + std::uint64_t{count} * m_header.recordLength;
    if (size < need || size > need + m_header.recordLength + 1)
        throwCorrupt(path(), dbfheader::kRecordCount,
                     "record count " + std::to_string(count) + " needs " + std::to_string(need) +
                         " bytes but the file has " + std::to_string(size));
}

std::uint32_t DbfTable::readCountField()
{
    unsigned char bytes[4];
    m_file->readExact(dbfheader::kRecordCount, bytes, sizeof bytes, "DBF header");
    return io::getU32le(bytes);
}

// Other stations may append between our reads. Each append grows the file before it writes the
// new count, so a count read before the size is always covered by the file. A file longer than
// one uncounted record is damage only when the count did not move meanwhile; otherwise appends
// finished in between and the count read first is still a true, if older, view.
void DbfTable::checkSharedCount(std::uint32_t count)
{
    const std::uint64_t size = m_file->size();
    const std::uint64_t need = m_header.headerLength + std::uint64_t{count} * m_header.recordLength;
    if (m_options.shared && size > need + m_header.recordLength + 1 && readCountField() != count)
        return;
    checkCount(count, size);
}

std::uint32_t DbfTable::recordCount()
{
    if (!m_options.shared)
        return m_cachedCount;
    const std::uint32_t count = readCountField();
    checkSharedCount(count);
    return count;
}

RecordSite DbfTable::site(std::uint32_t recno) const
{
    return RecordSite{&m_path, m_header.recordOffset(recno)};
}

// Serves recno from the read-ahead block, filling it when reading goes forward one record
// at a time; false when recno is to be read on its own.
bool DbfTable::readAhead(std::uint32_t recno, RecordBuffer& buffer)
{
    constexpr std::size_t kAheadBytes = 64 * 1024;
    const std::size_t length = m_header.recordLength;
    const std::uint32_t count = m_options.shared ? m_passCount : m_cachedCount;
    if (recno < m_aheadFirst || recno >= m_aheadFirst + m_aheadCount) {
        if (recno != m_lastRead + 1 || recno > count)
            return false;
        const auto want = static_cast<std::uint32_t>(std::max<std::size_t>(1, kAheadBytes / length));
        m_aheadCount = 0;
        const std::uint32_t n = std::min(want, count - recno + 1);
        m_readAhead.resize(std::size_t{n} * length);
        m_file->readExact(m_header.recordOffset(recno), m_readAhead.data(), m_readAhead.size(), "DBF record");
        m_aheadFirst = recno;
        m_aheadCount = n;
    }
    buffer.bytes().assign(m_readAhead, std::size_t{recno - m_aheadFirst} * length, length);
    return true;
}

void DbfTable::readRecord(std::uint32_t recno, RecordBuffer& buffer)
{
    const bool served = (!m_options.shared || m_passCount > 0) && readAhead(recno, buffer);
    m_lastRead = recno;
    if (!served) {
        buffer.bytes().resize(m_header.recordLength);
        m_file->readExact(m_header.recordOffset(recno), buffer.bytes().data(), m_header.recordLength, "DBF record");
    }
    const char flag = buffer.bytes()[0];
    if (flag != kLiveFlag && flag != kDeletedFlag)
        throwCorrupt(path(), m_header.recordOffset(recno),
                     "record " + std::to_string(recno) + " has deletion flag " + std::to_string(flag & 0xFF));
}

void DbfTable::beginPass(std::uint32_t count)
{
    if (!m_options.shared)
        return;  // exclusive reading always reads ahead
    m_passCount = count;
    m_aheadCount = 0;
}

void DbfTable::endPass()
{
    if (!m_options.shared)
        return;
    m_passCount = 0;
    m_aheadCount = 0;  // shared reading never meets a block of the pass again
}

void DbfTable::requireWritable(const char* operation) const
{
    if (m_options.readOnly)
        throwOsError(gencode::kWrite, EACCES, path(), operation);
}

void DbfTable::stampDate()
{
    if (m_dateStamped)
        return;
    unsigned char date[3];
    putUpdateDate(date, Date::today());
    m_file->writeAt(dbfheader::kUpdateYear, date, sizeof date);
    m_dateStamped = true;
}

// A record image of another length, or record 0 (whose offset wraps), would overwrite the
// records around it: refused before anything is written.
void DbfTable::checkImage(std::uint32_t recno, const RecordBuffer& buffer, const char* operation) const
{
    const char flag = buffer.bytes().empty() ? '\0' : buffer.bytes()[0];
    if (buffer.bytes().size() != m_header.recordLength || recno == 0 || (flag != kLiveFlag && flag != kDeletedFlag))
        throwEngineArgument("record " + std::to_string(recno) + " of " + std::to_string(buffer.bytes().size()) +
                                " bytes for records of " + std::to_string(m_header.recordLength),
                            operation);
}

// A write inside one 4 KiB page is all or nothing when the process dies: the kernel copies it into
// the page cache in one piece. One across a page boundary can be stopped between the pages, the
// first new and the second old, so it goes through the record journal.
bool DbfTable::crossesPage(std::uint64_t offset, std::size_t size)
{
    constexpr std::uint64_t kPage = 4096;
    return offset / kPage != (offset + size - 1) / kPage;
}

void DbfTable::writeJournaled(std::uint64_t offset, const std::string& after)
{
    std::string before(after.size(), '\0');
    m_file->readExact(offset, before.data(), before.size(), "DBF record");
    if (!m_journal)
        m_journal = std::make_unique<RecordJournal>(m_opener, m_path);
    m_journal->begin(offset, before, after);
    try {
        m_file->writeAt(offset, after.data(), after.size());
    } catch (...) {
        try {
            m_file->writeAt(offset, before.data(), before.size());
            m_journal->end();
        } catch (...) {
            // The journal stays: the next start puts the old bytes back.
        }
        throw;
    }
    m_journal->end();
}

void DbfTable::writeRecord(std::uint32_t recno, const RecordBuffer& buffer)
{
    requireWritable("write record");
    checkImage(recno, buffer, "write record");
    const std::string& after = buffer.bytes();
    const std::uint64_t offset = m_header.recordOffset(recno);
    if (crossesPage(offset, after.size()))
        writeJournaled(offset, after);
    else
        m_file->writeAt(offset, after.data(), after.size());
    advanceStamp();
    if (recno >= m_aheadFirst && recno < m_aheadFirst + m_aheadCount)
        m_readAhead.replace(std::size_t{recno - m_aheadFirst} * m_header.recordLength, m_header.recordLength,
                            buffer.bytes());
    stampDate();
}

void DbfTable::writeAppended(std::uint32_t recno, const RecordBuffer& buffer)
{
    requireWritable("append");
    checkImage(recno, buffer, "append");
    std::string bytes = buffer.bytes();
    bytes.push_back(static_cast<char>(kEndOfFile));
    m_file->writeAt(m_header.recordOffset(recno), bytes.data(), bytes.size());
    // Date and count in one write, after the record: a reader never counts a record that is
    // not on disk yet.
    unsigned char head[7];
    putUpdateDate(head, Date::today());
    io::putU32le(head + 3, recno);
    m_file->writeAt(dbfheader::kUpdateYear, head, sizeof head);
    m_dateStamped = true;
    m_cachedCount = recno;
    advanceStamp();
}

std::uint32_t DbfTable::stamp()
{
    if (!m_options.shared)
        return m_header.stamp;
    unsigned char bytes[4];
    m_file->readExact(dbfheader::kStamp, bytes, sizeof bytes, "DBF header");
    return io::getU32le(bytes);
}

// Under its own lock, so that two stations writing different records at once never leave the
// stamp behind either of their writes: the stamps only grow, and the last one is the file's.
void DbfTable::advanceStamp()
{
    constexpr std::chrono::milliseconds kStampWait{60000};  // held for two small I/Os only
    const bool lock = m_options.shared;
    if (lock && !m_file->waitLock(io::kStampByte, 1, io::LockKind::Exclusive, kStampWait))
        throwOsError(gencode::kLock, EAGAIN, path(), "lock the table stamp");
    try {
        std::uint32_t next = stamp() + 1;
        if (next == 0)
            next = 1;  // 0 stays "never written by us"
        unsigned char bytes[4];
        io::putU32le(bytes, next);
        m_file->writeAt(dbfheader::kStamp, bytes, sizeof bytes);
        m_header.stamp = next;
        m_lastStamp = next;
    } catch (...) {
        if (lock)
            m_file->unlock(io::kStampByte, 1);
        throw;
    }
    if (lock)
        m_file->unlock(io::kStampByte, 1);
}

Value DbfTable::value(const RecordBuffer& buffer, int index, std::uint32_t recno)
{
    const FieldDef& field = m_header.fields.at(static_cast<std::size_t>(index));
    if (field.type != 'M')
        return decodeField(field, buffer.raw(field), site(recno));
    const std::uint32_t block = decodeMemoBlock(field, buffer.raw(field), site(recno));
    if (block != 0 && !m_memo)
        throwCorrupt(path(), site(recno).offset, "memo field " + field.name + " without a memo file");
    return block == 0 ? std::string() : m_memo->read(block);
}

void DbfTable::assign(RecordBuffer& buffer, int index, const Value& value)
{
    const FieldDef& field = m_header.fields.at(static_cast<std::size_t>(index));
    if (field.type != 'M') {
        buffer.setRaw(field, encodeField(field, value));
        return;
    }
    if (!value.isNil() && !value.isText())
        throwEngineArgument("field " + field.name + ": a memo field takes text", "replace");
    requireWritable("memo write");
    const std::uint32_t old = decodeMemoBlock(field, buffer.raw(field), RecordSite{&m_path, 0});
    const std::uint32_t block = m_memo->write(old, value.isNil() ? std::string_view() : value.text(), m_options.shared);
    buffer.setRaw(field, encodeMemoBlock(block));
}

bool DbfTable::tryLockAppend()
{
    return m_file->tryLock(io::kAppendByte, 1, io::LockKind::Exclusive);
}

void DbfTable::unlockAppend()
{
    m_file->unlock(io::kAppendByte, 1);
}

bool DbfTable::tryLockRecord(std::uint32_t recno)
{
    return m_file->tryLock(io::recordByte(recno), 1, io::LockKind::Exclusive);
}

void DbfTable::unlockRecord(std::uint32_t recno)
{
    m_file->unlock(io::recordByte(recno), 1);
}

bool DbfTable::tryLockFile()
{
    return m_file->tryLock(io::kFileLockStart, io::kFileLockLen, io::LockKind::Exclusive);
}

void DbfTable::unlockAll()
{
    m_file->unlock(io::kFileLockStart, io::kFileLockLen);
}

void DbfTable::sync()
{
    m_file->sync();
    if (m_memo)
        m_memo->sync();
}

} // namespace bora::dbf::table
