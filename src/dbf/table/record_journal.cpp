// SPDX-License-Identifier: MIT
// Writing, clearing and replaying the before-image journal of record rewrites.
#include "dbf/table/record_journal.h"

#include "core/error.h"
#include "dbf/io/byte_order.h"
#include "dbf/io/lock_layout.h"

#include <cassert>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>

namespace bora::dbf::table {
namespace {

constexpr std::uint32_t kMagic = 0x314A5242u;  // "BRJ1" little-endian
constexpr std::size_t kHead = 20;
constexpr std::uint32_t kMaxRecord = 65535;  // a DBF record length is a 16-bit field
constexpr const char* kExtension = ".BJR";
constexpr std::size_t kTagDigits = 16;

std::uint32_t fnv(const char* data, std::size_t size, std::uint32_t h = 2166136261u)
{
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ static_cast<unsigned char>(data[i])) * 16777619u;
    return h;
}

std::string randomTag()
{
    std::random_device device;
    const std::uint64_t value = (std::uint64_t{device()} << 32) ^ device();
    char text[kTagDigits + 1];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(value));
    return text;
}

// "<dir>/<BASE>." : the start of every journal name of the table.
std::string journalPrefix(const std::string& tablePath)
{
    const std::filesystem::path p(tablePath);
    return (p.parent_path() / p.stem()).string() + ".";
}

bool isJournalOf(const std::filesystem::path& candidate, const std::string& prefix)
{
    const std::string name = candidate.string();
    const std::size_t extension = std::char_traits<char>::length(kExtension);
    if (name.size() != prefix.size() + kTagDigits + extension || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - extension, extension, kExtension) != 0)
        return false;
    for (std::size_t i = 0; i < kTagDigits; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[prefix.size() + i])))
            return false;
    return true;
}

// The entry a journal holds, or nothing when it is cleared, incomplete or damaged (a write that
// never began: the record itself was not touched yet).
struct Entry {
    std::uint64_t offset = 0;
    std::string before, after;
};

std::optional<Entry> readEntry(io::File& file)
{
    char head[kHead];
    if (file.readAt(0, head, sizeof head) != sizeof head)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(head);
    const std::uint32_t length = io::getU32le(bytes + 4);
    if (io::getU32le(bytes) != kMagic || length == 0 || length > kMaxRecord)
        return std::nullopt;
    std::string images(2 * std::size_t{length}, '\0');
    if (file.readAt(kHead, images.data(), images.size()) != images.size())
        return std::nullopt;
    if (fnv(images.data(), images.size(), fnv(head + 4, 12)) != io::getU32le(bytes + 16))
        return std::nullopt;
    Entry entry;
    entry.offset = io::getU32le(bytes + 8) | (std::uint64_t{io::getU32le(bytes + 12)} << 32);
    entry.before = images.substr(0, length);
    entry.after = images.substr(length);
    return entry;
}

// Torn: not the new record, and every byte is the old or the new one at its place.
bool isTorn(const std::string& current, const Entry& entry)
{
    if (current == entry.after || current == entry.before)
        return false;
    for (std::size_t i = 0; i < current.size(); ++i)
        if (current[i] != entry.before[i] && current[i] != entry.after[i])
            return false;
    return true;
}

// Replays one journal of a stopped opening; true when a record was put back.
bool replayOne(const std::string& journalPath, const std::string& tablePath, const io::FileOpener& opener)
{
    std::unique_ptr<io::File> journal = opener(journalPath, io::OpenMode::ReadWrite);
    if (!journal->tryLock(io::kJournalLockByte, 1, io::LockKind::Exclusive))
        return false;  // its opening is alive
    bool restored = false;
    if (const std::optional<Entry> entry = readEntry(*journal)) {
        std::unique_ptr<io::File> table = opener(tablePath, io::OpenMode::ReadWrite);
        std::string current(entry->before.size(), '\0');
        if (table->readAt(entry->offset, current.data(), current.size()) == current.size() && isTorn(current, *entry)) {
            table->writeAt(entry->offset, entry->before.data(), entry->before.size());
            table->sync();
            restored = true;
        }
    }
    std::error_code ignored;
    std::filesystem::remove(journalPath, ignored);
    return restored;
}

} // namespace

RecordJournal::RecordJournal(io::FileOpener opener, std::string tablePath)
    : m_opener(std::move(opener)), m_tablePath(std::move(tablePath))
{
}

RecordJournal::~RecordJournal()
{
    if (!m_file || m_open)
        return;  // nothing made, or a write left unfinished that the next start repairs
    m_file.reset();
    std::error_code ignored;
    std::filesystem::remove(m_journalPath, ignored);
}

// A replay that meets the new file before its owner locks it takes it for a stopped one's and
// removes it: the owner then finds its lock refused, or its name gone, and makes another.
void RecordJournal::createFile()
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string path = journalPrefix(m_tablePath) + randomTag() + kExtension;
        if (std::filesystem::exists(path))
            continue;
        std::unique_ptr<io::File> file = m_opener(path, io::OpenMode::Create);
        if (!file->tryLock(io::kJournalLockByte, 1, io::LockKind::Exclusive) || !std::filesystem::exists(path))
            continue;
        m_file = std::move(file);
        m_journalPath = std::move(path);
        return;
    }
    throwOsError(gencode::kCreate, EEXIST, journalPrefix(m_tablePath) + "*" + kExtension, "create journal");
}

void RecordJournal::begin(std::uint64_t offset, std::string_view before, std::string_view after)
{
    assert(before.size() == after.size() && !before.empty() && before.size() <= kMaxRecord);
    if (!m_file)
        createFile();
    std::string bytes(kHead, '\0');
    bytes.reserve(kHead + 2 * before.size());
    bytes.append(before);
    bytes.append(after);
    auto* head = reinterpret_cast<unsigned char*>(bytes.data());
    io::putU32le(head, kMagic);
    io::putU32le(head + 4, static_cast<std::uint32_t>(before.size()));
    io::putU32le(head + 8, static_cast<std::uint32_t>(offset));
    io::putU32le(head + 12, static_cast<std::uint32_t>(offset >> 32));
    io::putU32le(head + 16, fnv(bytes.data() + kHead, bytes.size() - kHead, fnv(bytes.data() + 4, 12)));
    m_open = true;  // from here on a failure may have left a mark worth replaying
    m_file->writeAt(0, bytes.data(), bytes.size());
}

void RecordJournal::end()
{
    static const char kCleared[4] = {};
    m_file->writeAt(0, kCleared, sizeof kCleared);
    m_open = false;
}

int replayRecordJournals(const std::string& tablePath, const io::FileOpener& opener)
{
    const std::string prefix = journalPrefix(tablePath);
    const std::filesystem::path folder = std::filesystem::path(tablePath).parent_path();
    std::vector<std::string> journals;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error))
        if (isJournalOf(folder.empty() ? item.path().filename() : item.path(), prefix))
            journals.push_back(item.path().string());
    int restored = 0;
    for (const std::string& journal : journals)
        restored += replayOne(journal, tablePath, opener) ? 1 : 0;
    return restored;
}

} // namespace bora::dbf::table
