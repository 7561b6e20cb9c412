// SPDX-License-Identifier: MIT
// Memo blocks: reading with every pointer checked against the file, writing under the memo lock.
#include "dbf/memo/memo_file.h"

#include "core/error.h"
#include "dbf/io/byte_order.h"
#include "dbf/io/lock_layout.h"
#include "dbf/memo/fpt_format.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>

namespace bora::dbf::memo {
namespace {

// Longest wait for the memo lock byte before MemoLock gives up and throws; a shared write that
// cannot lock within it fails instead of blocking.
constexpr auto kMemoLockTimeout = std::chrono::seconds(5);

// Holds the memo-file lock for one allocation.
class MemoLock {
public:
    // With take false nothing is locked and m_held stays false, so exclusive use passes through at
    // no cost. With take true it waits for an exclusive lock on one byte at io::kMemoLockByte.
    MemoLock(io::File& file, bool take) : m_file(file), m_held(take)
    {
        // The throw happens inside the constructor, so the destructor never runs and never unlocks
        // a lock that was not obtained.
        if (take && !file.waitLock(io::kMemoLockByte, 1, io::LockKind::Exclusive, kMemoLockTimeout)) {
            ErrorInfo info;
            info.subsystem = "DBFCDX";
            info.genCode = gencode::kLock;
            info.osCode = oscode::kLockViolation;
            info.description = "memo file is locked";
            info.fileName = file.path();
            info.operation = "memo write";
            info.canDefault = true;
            throw Error(std::move(info));
        }
    }
    // Runs on normal return and during stack unwinding. An exception escaping from a destructor
    // during unwinding would terminate the program, so unlock errors are caught here.
    ~MemoLock()
    {
        if (m_held) {
            try {
                m_file.unlock(io::kMemoLockByte, 1);
            } catch (const Error&) {
                // The lock goes with the descriptor at close at the latest.
            }
        }
    }
    MemoLock(const MemoLock&) = delete;
    MemoLock& operator=(const MemoLock&) = delete;

private:
    io::File& m_file;
    bool m_held;
};

} // namespace

// m_blockSize and m_nextFree stay 0 here; create or readHeader must set them before blocksFor
// divides by the block size.
MemoFile::MemoFile(std::unique_ptr<io::File> file, table::MemoKind kind) : m_file(std::move(file)), m_kind(kind) {}

std::unique_ptr<MemoFile> MemoFile::create(const io::FileOpener& opener, const std::string& path, table::MemoKind kind)
{
    // The header buffer is fpt::kHeaderSize (512) bytes for both kinds, which equals
    // dbt::kHeaderSize, and it starts zeroed, so every unused and reserved byte is written as 0.
    std::unique_ptr<MemoFile> memo(new MemoFile(opener(path, io::OpenMode::Create), kind));
    unsigned char header[fpt::kHeaderSize] = {};
    // The block size must be set before blocksFor runs. With FPT (64) the header covers 512 / 64 =
    // 8 blocks, so the first memo goes to block 8. With DBT (512) it covers 1 block.
    memo->m_blockSize = kind == table::MemoKind::Dbt ? dbt::kBlockSize : fpt::kDefaultBlockSize;
    memo->m_nextFree = memo->blocksFor(fpt::kHeaderSize);
    if (kind == table::MemoKind::Dbt) {
        io::putU32le(header + dbt::kNextFree, memo->m_nextFree);
    } else {
        io::putU32be(header + fpt::kNextFree, memo->m_nextFree);
        io::putU16be(header + fpt::kBlockSize, fpt::kDefaultBlockSize);
    }
    // Writes all 512 bytes, so the file already spans the header blocks and the first append lands
    // exactly at m_nextFree.
    memo->m_file->writeAt(0, header, sizeof header);
    return memo;
}

std::unique_ptr<MemoFile> MemoFile::open(const io::FileOpener& opener, const std::string& path,
                                         table::MemoKind kind, bool readOnly)
{
    std::unique_ptr<MemoFile> memo(
        new MemoFile(opener(path, readOnly ? io::OpenMode::ReadOnly : io::OpenMode::ReadWrite), kind));
    memo->readHeader();
    return memo;
}

// Rounds up to whole blocks. With 64-byte blocks, 520 bytes give (520 + 63) / 64 = 9. It requires
// m_blockSize to be nonzero.
std::uint32_t MemoFile::blocksFor(std::size_t bytes) const
{
    return static_cast<std::uint32_t>((bytes + m_blockSize - 1) / m_blockSize);
}

void MemoFile::readHeader()
{
    // Reads 512 bytes for both kinds; the DBT header is 512 bytes as well.
    unsigned char header[fpt::kHeaderSize];
    m_file->readExact(0, header, sizeof header, "memo file header");
    const std::uint64_t size = m_file->size();
    if (m_kind == table::MemoKind::Dbt) {
        m_blockSize = dbt::kBlockSize;
        m_nextFree = io::getU32le(header + dbt::kNextFree);
    } else {
        m_blockSize = io::getU16be(header + fpt::kBlockSize);
        m_nextFree = io::getU32be(header + fpt::kNextFree);
        // A zero block size is rejected here because blocksFor, used just below and by every later
        // call, divides by it.
        if (m_blockSize == 0)
            throwCorrupt(path(), fpt::kBlockSize, "memo block size is 0");
    }
    // Old dBASE files are only read (and appended to), so only an FPT's pointer must match
    // the file: it may lie at most one partly written block beyond the end.
    const std::uint64_t nextOffset = std::uint64_t{m_nextFree} * m_blockSize;
    // Example with 64-byte blocks and a 1000-byte file: pointer 16 (offset 1024) passes because
    // 1024 < 1064, while pointer 17 (offset 1088) is damage.
    const bool beyond = m_kind == table::MemoKind::Fpt && nextOffset >= size + m_blockSize;
    // A pointer inside the header would make append overwrite the header. That means below 8 for
    // FPT at 64-byte blocks, or 0 for DBT.
    if (m_nextFree < blocksFor(fpt::kHeaderSize) || beyond)
        throwCorrupt(path(), 0, "memo next free block " + std::to_string(m_nextFree) + " does not fit a file of " +
                                    std::to_string(size) + " bytes");
}

std::string MemoFile::read(std::uint32_t block)
{
    // Block 0 is how a memo field stores the empty text, so nothing is read.
    if (block == 0)
        return {};
    if (block < blocksFor(fpt::kHeaderSize))
        throwCorrupt(path(), std::uint64_t{block} * m_blockSize,
                     "memo block " + std::to_string(block) + " lies inside the memo header");
    return m_kind == table::MemoKind::Dbt ? readDbt(block) : readFpt(block);
}

std::string MemoFile::readFpt(std::uint32_t block)
{
    // Each check comes before the matching read: first that the 8-byte block header fits, then,
    // after it is read, the length limit. A damaged length therefore never causes a large
    // allocation or a read past the end.
    const std::uint64_t offset = std::uint64_t{block} * m_blockSize;
    const std::uint64_t size = m_file->size();
    if (offset + fpt::kBlockHeaderSize > size)
        throwCorrupt(path(), offset, "memo block " + std::to_string(block) + " lies past the end of the memo file");
    unsigned char head[fpt::kBlockHeaderSize];
    m_file->readExact(offset, head, sizeof head, "memo block header");
    const std::uint32_t length = io::getU32be(head + fpt::kDataLength);
    // The sum cannot overflow, because offset is 64-bit and length is at most 64 MiB by the time
    // it is added.
    if (length > kMaxMemoLength || offset + fpt::kBlockHeaderSize + length > size)
        throwCorrupt(path(), offset + fpt::kDataLength,
                     "memo at block " + std::to_string(block) + " claims " + std::to_string(length) +
                         " bytes, past the end of the memo file");
    std::string text(length, '\0');
    m_file->readExact(offset + fpt::kBlockHeaderSize, text.data(), length, "memo text");
    return text;
}

std::string MemoFile::readDbt(std::uint32_t block)
{
    // Uses the fixed 512-byte DBT block size; for DBT, readHeader sets m_blockSize to the same
    // value.
    std::uint64_t offset = std::uint64_t{block} * dbt::kBlockSize;
    const std::uint64_t size = m_file->size();
    if (offset >= size)
        throwCorrupt(path(), offset, "memo block " + std::to_string(block) + " lies past the end of the memo file");
    std::string text;
    char chunk[dbt::kBlockSize];
    while (offset < size) {
        // The last chunk may be shorter than 512 bytes at the end of the file; got bounds the
        // terminator search.
        const std::size_t got = m_file->readAt(offset, chunk, sizeof chunk);
        const char* end = std::find(chunk, chunk + got, dbt::kTerminator);
        // Only the bytes before the first 0x1A are kept, so the second terminator byte and the
        // padding never reach the text.
        text.append(chunk, static_cast<std::size_t>(end - chunk));
        if (end != chunk + got)
            return text;
        // Checked only after a whole chunk without a terminator, so a scan over damaged data stops
        // soon after 64 MiB instead of reading to the end of a huge file.
        if (text.size() > kMaxMemoLength)
            break;
        offset += got;
    }
    throwCorrupt(path(), std::uint64_t{block} * dbt::kBlockSize,
                 "memo at block " + std::to_string(block) + " has no end marker");
}

// Returns the number of blocks the old memo occupies according to its length field. A length of
// 100 gives 108 bytes, which is 2 blocks of 64. It returns 0 for header blocks or a short read;
// every image needs at least one block, so 0 rules out rewriting in place.
std::uint32_t MemoFile::fptBlockCount(std::uint32_t block)
{
    unsigned char head[fpt::kBlockHeaderSize];
    const std::uint64_t offset = std::uint64_t{block} * m_blockSize;
    if (block < blocksFor(fpt::kHeaderSize) || m_file->readAt(offset, head, sizeof head) != sizeof head)
        return 0;
    return blocksFor(fpt::kBlockHeaderSize + io::getU32be(head + fpt::kDataLength));
}

// Builds the exact bytes stored on disk, padded to whole blocks. DBT with 600 chars gives 602
// bytes, padded to 1024. FPT with 100 chars at 64-byte blocks gives 108 bytes, padded to 128.
std::string MemoFile::imageOf(std::string_view text) const
{
    std::string image;
    if (m_kind == table::MemoKind::Dbt) {
        image.assign(text);
        image.append(2, dbt::kTerminator);
    } else {
        image.assign(fpt::kBlockHeaderSize, '\0');
        auto* p = reinterpret_cast<unsigned char*>(image.data());
        io::putU32be(p + fpt::kBlockType, fpt::kTypeText);
        io::putU32be(p + fpt::kDataLength, static_cast<std::uint32_t>(text.size()));
        image.append(text);
    }
    // Zero padding ends the image on a block boundary, so the next appended memo starts on one.
    image.resize(std::size_t{blocksFor(image.size())} * m_blockSize, '\0');
    return image;
}

std::uint32_t MemoFile::append(std::string_view text)
{
    const std::string image = imageOf(text);
    // Takes whichever is larger, the pointer or the file end rounded up to blocks. Example:
    // pointer 10 in a 700-byte file of 64-byte blocks becomes block 11, so bytes already past the
    // pointer are not overwritten.
    const std::uint32_t block = std::max(m_nextFree, blocksFor(m_file->size()));
    m_file->writeAt(std::uint64_t{block} * m_blockSize, image.data(), image.size());
    // The pointer is written only after the data, so a pointer on disk never covers blocks that
    // have not been written yet.
    m_nextFree = block + blocksFor(image.size());
    writeNextFree();
    return block;
}

void MemoFile::writeNextFree()
{
    unsigned char bytes[4];
    if (m_kind == table::MemoKind::Dbt)
        io::putU32le(bytes, m_nextFree);
    else
        io::putU32be(bytes, m_nextFree);
    // Rewrites only the 4 pointer bytes, leaving the FPT block size and the rest of the header
    // untouched.
    m_file->writeAt(0, bytes, sizeof bytes);
}

std::uint32_t MemoFile::write(std::uint32_t oldBlock, std::string_view text, bool shared)
{
    // The empty text needs no blocks, and the field will hold 0; the old blocks are left as they
    // are.
    if (text.empty())
        return 0;
    // Length checks run before the lock is taken, so a rejected text never waits on the lock.
    if (text.size() > kMaxMemoLength)
        throwOsError(gencode::kWrite, EFBIG, path(), "memo write");
    // For DBT, a 0x1A inside the text would end the memo early when read back, so such text is
    // refused.
    if (m_kind == table::MemoKind::Dbt && text.find(dbt::kTerminator) != std::string_view::npos)
        throwOsError(gencode::kWrite, EINVAL, path(), "memo write");
    // Released by the destructor when write returns, after append has written the data and the
    // pointer.
    MemoLock lock(*m_file, shared);
    if (shared)
        readHeader();  // another process may have appended since
    // In shared use a reader without a lock may be reading the old text right now: it is
    // never overwritten there, and its blocks stay unused until the next pack.
    if (m_kind == table::MemoKind::Fpt && oldBlock != 0 && !shared) {
        const std::string image = imageOf(text);
        // Example at 64-byte blocks with an old length of 100 (2 blocks): new text of 110 chars
        // needs 118 bytes, which is 2 blocks, and is rewritten in place. 130 chars need 3 blocks
        // and go to append.
        if (blocksFor(image.size()) <= fptBlockCount(oldBlock)) {
            m_file->writeAt(std::uint64_t{oldBlock} * m_blockSize, image.data(), image.size());
            return oldBlock;
        }
    }
    return append(text);
}

} // namespace bora::dbf::memo
