// SPDX-License-Identifier: MIT
// Bottom-up writer: packed leaves in key order, then each interior level from the maxima of the
// level below, then the headers; the whole image goes to disk in one write.
#include "dbf/cdx/cdx_builder.h"

#include "dbf/cdx/cdx_header.h"
#include "core/error.h"

#include "dbf/io/lock_layout.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <random>
#include <thread>
#include <unistd.h>

namespace bora::dbf::cdx {

namespace {

// A name that is a symbolic link keeps it: the file it leads to is the one replaced.
std::filesystem::path buildTarget(const std::string& path)
{
    std::filesystem::path target = path;
    for (int hops = 0; hops < 8 && std::filesystem::is_symlink(target); ++hops) {
        const std::filesystem::path link = std::filesystem::read_symlink(target);
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return target;
}

constexpr std::string_view kBuildMark = ".~";

// "<index>.~<pid>-<random>": stations on other machines of the share may have the same pid.
std::string temporaryNameFor(const std::filesystem::path& target)
{
    static std::mt19937 random{std::random_device{}()};
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    return target.string() + std::string(kBuildMark) + std::to_string(::getpid()) + "-" + suffix;
}

} // namespace


namespace {

class Image {
public:
    explicit Image(std::size_t reserve) { m_bytes.reserve(reserve); m_bytes.resize(kFirstNodeOffset, 0); }
    std::uint32_t nextOffset() const { return static_cast<std::uint32_t>(m_bytes.size()); }
    std::uint8_t* append()
    {
        m_bytes.resize(m_bytes.size() + kPageSize, 0);
        return m_bytes.data() + m_bytes.size() - kPageSize;
    }
    std::uint8_t* at(std::uint32_t offset) { return m_bytes.data() + offset; }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Writes one level of nodes; returns the (max key, max record, offset) of each for the level above.
std::vector<Entry> writeLevel(Image& image, std::vector<Node>& nodes, const NodeCodec& codec)
{
    std::vector<Entry> maxima;
    maxima.reserve(nodes.size());
    const std::uint32_t base = image.nextOffset();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node& node = nodes[i];
        node.offset = base + static_cast<std::uint32_t>(i * kPageSize);
        node.left = i == 0 ? kNone : node.offset - static_cast<std::uint32_t>(kPageSize);
        node.right = i + 1 == nodes.size() ? kNone : node.offset + static_cast<std::uint32_t>(kPageSize);
        if (nodes.size() == 1)
            node.attr |= kAttrRoot;
        if (!encodeNode(node, codec, image.append()))
            throwEngineArgument("index node does not fit its page");
        if (!node.entries.empty())
            maxima.push_back(Entry{node.entries.back().key, node.entries.back().recno, node.offset});
    }
    return maxima;
}

std::vector<Node> interiorLevel(std::vector<Entry>& below, std::size_t capacity)
{
    const std::size_t count = (below.size() + capacity - 1) / capacity;
    std::vector<Node> nodes(count);
    std::size_t pos = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t take = below.size() / count + (i < below.size() % count ? 1 : 0);
        nodes[i].attr = 0;
        nodes[i].entries.assign(std::make_move_iterator(below.begin() + static_cast<std::ptrdiff_t>(pos)),
                                std::make_move_iterator(below.begin() + static_cast<std::ptrdiff_t>(pos + take)));
        pos += take;
    }
    return nodes;
}

}  // namespace

CdxBuilder::CdxBuilder(TagSpec spec) : m_spec(std::move(spec)), m_sortThreads(std::max(1u, std::thread::hardware_concurrency()))
{
    if (m_spec.keyLen == 0 || m_spec.keyLen > kMaxKeyLen)
        throwEngineArgument("index key length " + std::to_string(m_spec.keyLen) + " is not between 1 and 240");
    if (!expressionsFit(m_spec.keyExpr, m_spec.forExpr))
        throwEngineArgument("index key and condition texts are too long");
    m_spec.name = tagNameOfPath(m_spec.name);
}

void CdxBuilder::reserve(std::size_t count)
{
    m_keys.reserve(count * m_spec.keyLen);
    m_recnos.reserve(count);
}

void CdxBuilder::add(std::string_view key, std::uint32_t recno)
{
    if (key.size() != m_spec.keyLen || recno == 0)
        throwEngineArgument("index key of " + std::to_string(key.size()) + " bytes or record 0 for key length " +
                std::to_string(m_spec.keyLen));
    m_keys.append(key);
    m_recnos.push_back(recno);
}

std::string_view CdxBuilder::keyAt(std::uint32_t slot) const
{
    return std::string_view(m_keys).substr(std::size_t(slot) * m_spec.keyLen, m_spec.keyLen);
}

std::uint64_t CdxBuilder::digitAt(std::uint32_t slot, std::size_t depth) const
{
    const auto* k = reinterpret_cast<const std::uint8_t*>(m_keys.data()) + std::size_t(slot) * m_spec.keyLen + depth;
    if (depth + 8 <= m_spec.keyLen) {
        std::uint64_t word;
        std::memcpy(&word, k, 8);
        return std::endian::native == std::endian::little ? __builtin_bswap64(word) : word;
    }
    std::uint64_t digit = 0;
    for (std::size_t b = 0; b < 8; ++b)
        digit = (digit << 8) | (depth + b < m_spec.keyLen ? k[b] : 0);
    return digit;
}

namespace {

constexpr std::size_t kRadixMinimum = 256;  // shorter runs are sorted by comparison
constexpr std::size_t kPrefetchAhead = 16;  // items whose key bytes are asked for ahead of use
constexpr std::size_t kParallelMinimum = 1 << 16;  // fewer items are sorted in one thread

// Least significant byte first over the eight bytes of the prefix, skipping the bytes that every
// item of the run shares; stable. spare holds at least as many items as the run.
template <typename Item>
void radixSortPrefix(Item* first, std::size_t n, Item* spare)
{
    std::size_t counts[8][256] = {};
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t p = first[i].prefix;
        for (std::size_t b = 0; b < 8; ++b)
            ++counts[b][(p >> (8 * b)) & 0xFF];
    }
    Item* from = first;
    Item* to = spare;
    for (std::size_t b = 0; b < 8; ++b) {
        std::size_t* count = counts[b];
        if (count[(first[0].prefix >> (8 * b)) & 0xFF] == n)
            continue;  // one value: the pass would change nothing
        std::size_t position = 0;
        for (std::size_t v = 0; v < 256; ++v) {
            const std::size_t c = count[v];
            count[v] = position;
            position += c;
        }
        for (std::size_t i = 0; i < n; ++i)
            to[count[(from[i].prefix >> (8 * b)) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != first)
        std::memcpy(static_cast<void*>(first), from, n * sizeof(Item));
}

}  // namespace

// Most significant digit first, eight key bytes to a digit: a run of items equal so far is sorted
// on its next eight bytes, so comparisons stay on integers held in the items and the key bytes
// are touched once per digit instead of once per comparison. Long runs are sorted by radix, short
// ones by comparison. Equal keys end in record order.
void CdxBuilder::sortRun(std::vector<SortItem>& items, std::vector<SortItem>& spare, std::size_t begin, std::size_t end,
                         std::size_t depth) const
{
    sortPrefixes(items, spare, begin, end);
    for (const auto& [from, to] : tiedRuns(items, begin, end))
        sortTies(items, spare, from, to, depth);
}

void CdxBuilder::sortPrefixes(std::vector<SortItem>& items, std::vector<SortItem>& spare, std::size_t begin, std::size_t end)
{
    if (end - begin >= kRadixMinimum)
        radixSortPrefix(items.data() + begin, end - begin, spare.data() + begin);
    else
        std::sort(items.begin() + static_cast<std::ptrdiff_t>(begin), items.begin() + static_cast<std::ptrdiff_t>(end),
                  [](const SortItem& a, const SortItem& b) { return a.prefix < b.prefix; });
}

// The runs of two or more items with equal prefixes, of items sorted on them.
std::vector<std::pair<std::size_t, std::size_t>> CdxBuilder::tiedRuns(const std::vector<SortItem>& items, std::size_t begin,
                                                                      std::size_t end)
{
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t i = begin; i < end;) {
        std::size_t j = i + 1;
        while (j < end && items[j].prefix == items[i].prefix)
            ++j;
        if (j - i > 1)
            runs.emplace_back(i, j);
        i = j;
    }
    return runs;
}

// Items [begin, end) agree on the key bytes up to depth + 8.
void CdxBuilder::sortTies(std::vector<SortItem>& items, std::vector<SortItem>& spare, std::size_t begin, std::size_t end,
                          std::size_t depth) const
{
    const auto first = items.begin() + static_cast<std::ptrdiff_t>(begin);
    const auto last = items.begin() + static_cast<std::ptrdiff_t>(end);
    if (depth + 8 >= m_spec.keyLen) {
        const auto byRecord = [](const SortItem& a, const SortItem& b) { return a.recno < b.recno; };
        if (!std::is_sorted(first, last, byRecord))
            std::sort(first, last, byRecord);
        return;
    }
    nextDigits(items, begin, end, depth + 8);
    sortRun(items, spare, begin, end, depth + 8);
}

void CdxBuilder::nextDigits(std::vector<SortItem>& items, std::size_t begin, std::size_t end, std::size_t depth) const
{
    const char* keys = m_keys.data();
    for (std::size_t k = begin; k < end; ++k) {
        if (k + kPrefetchAhead < end)
            __builtin_prefetch(keys + std::size_t(items[k + kPrefetchAhead].slot) * m_spec.keyLen + depth);
        items[k].prefix = digitAt(items[k].slot, depth);
    }
}

std::vector<CdxBuilder::SortItem> CdxBuilder::sortedItems() const
{
    std::vector<SortItem> items(m_recnos.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i] = SortItem{digitAt(static_cast<std::uint32_t>(i), 0), static_cast<std::uint32_t>(i), m_recnos[i]};
    std::vector<SortItem> spare(items.size());
    // The first digits sorted here; while all items still agree, the next ones. Then the runs
    // of equal digits are independent: long lists share them out between two threads.
    std::size_t depth = 0;
    sortPrefixes(items, spare, 0, items.size());
    auto runs = tiedRuns(items, 0, items.size());
    while (runs.size() == 1 && runs[0].second - runs[0].first == items.size() && depth + 8 < m_spec.keyLen) {
        depth += 8;
        nextDigits(items, 0, items.size(), depth);
        sortPrefixes(items, spare, 0, items.size());
        runs = tiedRuns(items, 0, items.size());
    }
    std::size_t split = runs.size();
    if (items.size() >= kParallelMinimum && m_sortThreads > 1) {
        std::size_t tied = 0, half = 0;
        for (const auto& run : runs)
            tied += run.second - run.first;
        for (split = 0; split < runs.size() && half < tied / 2; ++split)
            half += runs[split].second - runs[split].first;
    }
    std::exception_ptr helperError;
    std::thread helper;
    if (split < runs.size())
        helper = std::thread([&] {
            try {
                for (std::size_t r = split; r < runs.size(); ++r)
                    sortTies(items, spare, runs[r].first, runs[r].second, depth);
            } catch (...) {
                helperError = std::current_exception();
            }
        });
    try {
        for (std::size_t r = 0; r < split; ++r)
            sortTies(items, spare, runs[r].first, runs[r].second, depth);
    } catch (...) {
        if (helper.joinable())
            helper.join();
        throw;
    }
    if (helper.joinable())
        helper.join();
    if (helperError)
        std::rethrow_exception(helperError);
    if (m_spec.unique) {
        auto end = std::unique(items.begin(), items.end(),
                               [this](const SortItem& a, const SortItem& b) { return keyAt(a.slot) == keyAt(b.slot); });
        items.erase(end, items.end());
    }
    return items;
}

void CdxBuilder::write(const std::string& path, const io::FileOpener& opener)
{
    const NodeCodec codec{m_spec.keyLen, padByte(m_spec.kind), path};
    const std::vector<SortItem> items = sortedItems();
    Image image(kFirstNodeOffset + (items.size() / 8 + 2) * kPageSize);

    // Leaves are written as they fill, each on the page after the one before.
    std::vector<Entry> maxima;
    LeafPacker packer(codec);
    std::uint32_t leafOffset = kNone;
    const auto writeLeaf = [&](bool last) {
        const std::uint32_t offset = image.nextOffset();
        const bool first = offset == kFirstNodeOffset;
        const auto attr = static_cast<std::uint16_t>(kAttrLeaf | (first && last ? kAttrRoot : 0));
        if (packer.count() > 0)
            maxima.push_back(Entry{std::string(packer.lastKey()), packer.lastRecno(), offset});
        packer.write(image.append(), attr, first ? kNone : leafOffset,
                     last ? kNone : offset + static_cast<std::uint32_t>(kPageSize));
        leafOffset = offset;
    };
    const char* keys = m_keys.data();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i + kPrefetchAhead < items.size())
            __builtin_prefetch(keys + std::size_t(items[i + kPrefetchAhead].slot) * m_spec.keyLen);
        const std::string_view key = keyAt(items[i].slot);
        if (!packer.fits(key, items[i].recno))
            writeLeaf(false);
        packer.add(key, items[i].recno);
    }
    writeLeaf(true);
    std::uint32_t root = kFirstNodeOffset;
    while (maxima.size() > 1) {
        std::vector<Node> level = interiorLevel(maxima, interiorCapacity(m_spec.keyLen));
        maxima = writeLevel(image, level, codec);
        root = level.front().offset;
    }

    TagHeader dir;
    dir.root = kDirRootOffset;
    dir.keyLen = kDirKeyLen;
    dir.options = kOptCompact | kOptCompound | kOptDirectory;
    encodeTagHeader(dir, image.at(0));
    Node dirLeaf;
    dirLeaf.offset = kDirRootOffset;
    dirLeaf.attr = kAttrRoot | kAttrLeaf;
    dirLeaf.entries.push_back(Entry{characterKey(m_spec.name, kDirKeyLen), kTagHeaderOffset, 0});
    if (!encodeNode(dirLeaf, NodeCodec{kDirKeyLen, 0x20, path}, image.at(kDirRootOffset)))
        throwEngineArgument("index directory does not fit its page");
    TagHeader tag;
    tag.root = root;
    tag.keyLen = m_spec.keyLen;
    tag.options = static_cast<std::uint8_t>(kOptCompact | kOptCompound | (m_spec.unique ? kOptUnique : 0));
    tag.keyExpr = m_spec.keyExpr;
    tag.forExpr = m_spec.forExpr;
    encodeTagHeader(tag, image.at(kTagHeaderOffset));

    putU32le(image.at(0) + kHdrTableStamp, m_tableRecords);
    putU32le(image.at(0) + kHdrTableState, m_tableState);
    putU32le(image.at(0) + kHdrTreeEnd, image.nextOffset());

    const std::filesystem::path target = buildTarget(path);
    const std::string temp = temporaryNameFor(target);
    // The temporary file stays open, and locked, until it has taken the index's name: the lock
    // tells removeAbandonedBuilds that this build is alive.
    std::unique_ptr<io::File> file;
    try {
        file = opener(temp, io::OpenMode::Create);
        (void)file->tryLock(io::kIndexLockByte, 1, io::LockKind::Exclusive);
        file->writeAt(0, image.bytes().data(), image.bytes().size());
        file->sync();
    } catch (const Error& e) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        ErrorInfo info = e.info();  // the user knows the index by its own name, not the temporary one
        if (info.fileName == temp)
            info.fileName = path;
        throw Error(std::move(info), e.where());
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw;
    }
    replaceFile(temp, target.string(), opener);
}

void CdxBuilder::replaceFile(const std::string& temp, const std::string& path, const io::FileOpener& opener)
{
    // The old file's index lock is held across the rename, so no operation is half-way in it
    // when it is marked; its readers find the mark at their next operation.
    std::unique_ptr<io::File> old;
    try {
        if (std::filesystem::exists(path))
            old = opener(path, io::OpenMode::ReadWrite);
    } catch (const Error&) {
        old.reset();  // unreadable or damaged: nothing to mark
    }
    const bool locked = old && old->waitLock(io::kIndexLockByte, 1, io::LockKind::Exclusive, std::chrono::seconds(10));
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throwOsError(gencode::kCreate, error.value(), path, "rename");
    }
    if (old && old->size() >= kPageSize) {
        std::uint8_t mark[4];
        putU32le(mark, kReplacedMark);
        old->writeAt(kHdrReplaced, mark, sizeof mark);
    }
    if (locked)
        old->unlock(io::kIndexLockByte, 1);
}

int removeAbandonedBuilds(const std::string& indexPath, std::chrono::seconds minimumAge, const io::FileOpener& opener)
{
    const std::filesystem::path target = buildTarget(indexPath);
    const std::string prefix = target.filename().string() + std::string(kBuildMark);
    const auto now = std::filesystem::file_time_type::clock::now();
    int removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path().empty() ? "." : target.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !entry.is_regular_file(error))
            continue;
        // A builder locks its file just after creating it; a file younger than minimumAge may be
        // one whose lock is not taken yet.
        const auto written = entry.last_write_time(error);
        if (error || now - written < minimumAge)
            continue;
        try {
            auto file = opener(entry.path().string(), io::OpenMode::ReadWrite);
            if (!file->tryLock(io::kIndexLockByte, 1, io::LockKind::Exclusive))
                continue;  // a live build
            if (std::filesystem::remove(entry.path(), error))
                ++removed;
        } catch (const Error&) {
            continue;  // gone meanwhile, or not ours to open: left alone
        }
    }
    return removed;
}

}  // namespace bora::dbf::cdx
