// SPDX-License-Identifier: MIT
// Counting the entries between two positions from the shape of the tree: a position's rank is the
// sum of the sizes of the subtrees left of its path, and a subtree's size is the sum of the key
// counts in its leaves' headers. Pages are read in long runs and never decoded; the sizes found
// stay known until the file changes (update counter, root or free list).
#include "dbf/cdx/cdx_index.h"

#include "dbf/cdx/cdx_index_session.h"
#include "core/error.h"

#include <algorithm>

namespace bora::dbf::cdx {
namespace {

constexpr std::uint64_t kRunBytes = 1 << 20;  // one read covers at most this much
constexpr std::uint64_t kRunGap = 16 * kPageSize;  // pages this close are read together with the gap

struct Pending {
    std::uint32_t offset;
    std::size_t owner;  // the subtree whose size it adds to
};

}  // namespace

void CdxIndex::subtreeSizes(const std::vector<std::uint32_t>& roots, std::vector<std::uint64_t>& sizes)
{
    if (!m_sizesValid || m_sizesCounter != m_counter || m_sizesRoot != m_root || m_sizesFreeList != m_freeList) {
        m_sizes.clear();
        m_sizesValid = true;
        m_sizesCounter = m_counter;
        m_sizesRoot = m_root;
        m_sizesFreeList = m_freeList;
    }
    sizes.assign(roots.size(), 0);
    std::vector<Pending> level;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        if (auto it = m_sizes.find(roots[i]); it != m_sizes.end())
            sizes[i] = it->second;
        else
            level.push_back({roots[i], i});
    }
    std::vector<std::size_t> owners;
    for (const Pending& p : level)
        owners.push_back(p.owner);
    const std::size_t capacity = interiorCapacity(m_codec.keyLen);
    const std::size_t width = m_codec.keyLen + 8;
    // In a sound tree every page is met once; more visits than pages means shared or looping children.
    std::uint64_t budget = m_fileSize / kPageSize + 1;
    // Kept for the thread's next count: a fresh megabyte each time costs page faults per count.
    static thread_local std::vector<std::uint8_t> buffer;
    for (std::size_t depth = 0; !level.empty(); ++depth) {
        if (depth >= kMaxTreeDepth || level.size() > budget)
            throwCorrupt(m_path, level.front().offset, "index child pointers form a loop or share nodes");
        budget -= level.size();
        std::sort(level.begin(), level.end(), [](const Pending& a, const Pending& b) { return a.offset < b.offset; });
        std::vector<Pending> below;
        for (std::size_t i = 0; i < level.size();) {
            std::size_t j = i + 1;
            while (j < level.size() && level[j].offset - level[j - 1].offset <= kRunGap &&
                   std::uint64_t(level[j].offset) + kPageSize - level[i].offset <= kRunBytes)
                ++j;
            for (std::size_t k = i; k < j; ++k) {
                const std::uint32_t offset = level[k].offset;
                if (offset % kPageSize != 0 || offset < kFirstNodeOffset || std::uint64_t(offset) + kPageSize > m_fileSize)
                    throwCorrupt(m_path, offset, "index node pointer " + std::to_string(offset) + " is out of range (file size " +
                                                     std::to_string(m_fileSize) + ")");
            }
            const std::uint64_t start = level[i].offset;
            buffer.resize(level[j - 1].offset + kPageSize - start);
            m_file->readExact(start, buffer.data(), buffer.size(), "index node");
            for (const auto& [home, image] : m_overlay)  // a committed journal not yet copied home
                if (home >= start && home + kPageSize <= start + buffer.size())
                    std::copy(image.begin(), image.end(), buffer.begin() + static_cast<std::ptrdiff_t>(home - start));
            for (std::size_t k = i; k < j; ++k) {
                const std::uint8_t* page = buffer.data() + (level[k].offset - start);
                const std::uint16_t attr = getU16le(page + kNodeAttr);
                const std::size_t count = getU16le(page + kNodeCount);
                if (attr > 7)
                    throwCorrupt(m_path, level[k].offset, "index node has unknown attributes " + std::to_string(attr));
                if (attr & kAttrLeaf) {
                    const std::size_t entryBytes = std::max<std::size_t>(1, page[kLeafEntryBytes]);
                    if (kLeafHeaderSize + count * entryBytes > kPageSize)
                        throwCorrupt(m_path, level[k].offset, "index leaf has " + std::to_string(count) +
                                                                  " keys; the leaf cannot hold them");
                    sizes[level[k].owner] += count;
                    continue;
                }
                if (count == 0 || count > capacity)
                    throwCorrupt(m_path, level[k].offset, "index node has " + std::to_string(count) +
                                                              " keys; an interior node holds 1 to " + std::to_string(capacity));
                for (std::size_t e = 0; e < count; ++e)
                    below.push_back({getU32be(page + kNodeHeaderSize + e * width + m_codec.keyLen + 4), level[k].owner});
            }
            i = j;
        }
        level.swap(below);
    }
    for (std::size_t owner : owners)
        m_sizes[roots[owner]] = sizes[owner];
}

std::uint64_t CdxIndex::countBetween(const KeyEntry& from, const KeyEntry& to)
{
    Session session(*this, false);
    if (compareEntry(from.key, from.recno, to.key, to.recno) > 0)
        return 0;
    if (m_writing)
        return countByWalking(from, to);  // pages of this session are not on disk yet
    const Path low = descend(from.key, from.recno);  // at the first entry >= from
    Path high = descend(to.key, to.recno);
    Step& end = high.back();                          // moved past to: the first entry > to
    if (end.index < end.node->entries.size() && end.node->entries[end.index].recno == to.recno &&
        end.node->entries[end.index].key == to.key)
        ++end.index;

    // rank(high) - rank(low), level by level; where both paths pass the same node only the
    // children between them count.
    std::vector<std::uint32_t> roots;
    std::vector<int> signs;
    std::int64_t n = 0;
    const auto take = [&](const Step& step, std::size_t from, std::size_t to, int sign) {
        if (step.node->isLeaf()) {
            n += sign * (static_cast<std::int64_t>(to) - static_cast<std::int64_t>(from));
            return;
        }
        for (std::size_t i = from; i < to; ++i) {
            roots.push_back(step.node->entries[i].child);
            signs.push_back(sign);
        }
    };
    for (std::size_t d = 0; d < std::max(low.size(), high.size()); ++d) {
        const bool both = d < low.size() && d < high.size();
        if (both && low[d].node->offset == high[d].node->offset) {
            const std::size_t a = low[d].index, b = high[d].index;
            take(low[d], std::min(a, b), std::max(a, b), a <= b ? 1 : -1);
            continue;
        }
        if (d < high.size())
            take(high[d], 0, high[d].index, 1);
        if (d < low.size())
            take(low[d], 0, low[d].index, -1);
    }
    std::vector<std::uint64_t> sizes;
    subtreeSizes(roots, sizes);
    for (std::size_t i = 0; i < sizes.size(); ++i)
        n += signs[i] * static_cast<std::int64_t>(sizes[i]);
    if (n < 0)
        throwCorrupt(m_path, m_root, "index interior keys do not match their leaves (negative key count)");
    return static_cast<std::uint64_t>(n);
}

std::uint64_t CdxIndex::countByWalking(const KeyEntry& from, const KeyEntry& to)
{
    Path path = descend(from.key, from.recno);
    std::shared_ptr<const Node> leaf = path.back().node;
    std::size_t index = path.back().index;
    std::uint64_t n = 0;
    for (std::uint64_t steps = 0; leaf && steps <= m_fileSize / kPageSize; ++steps) {
        const auto& entries = leaf->entries;
        const auto end = std::upper_bound(entries.begin() + static_cast<std::ptrdiff_t>(index), entries.end(), 0,
                                          [&](int, const Entry& e) { return compareEntry(to.key, to.recno, e.key, e.recno) < 0; });
        n += static_cast<std::uint64_t>(end - entries.begin()) - index;
        if (end != entries.end())
            return n;
        leaf = sibling(*leaf, true);
        index = 0;
    }
    if (leaf)
        throwCorrupt(m_path, leaf->offset, "index leaf chain loops through empty leaves");
    return n;
}

}  // namespace bora::dbf::cdx
