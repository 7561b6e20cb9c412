// SPDX-License-Identifier: MIT
// Inserting and erasing keys: leaf and interior splits, removal of emptied nodes, the free-page
// list, and the write-out of a changed tree under the exclusive index lock.
#include "dbf/cdx/cdx_index.h"

#include "dbf/cdx/cdx_header.h"
#include "dbf/cdx/cdx_index_session.h"
#include "dbf/cdx/cdx_journal.h"
#include "core/error.h"

#include <algorithm>
#include <filesystem>

namespace bora::dbf::cdx {
namespace {

void checkKeyLength(std::string_view key, std::size_t keyLen, const std::string& path)
{
    // Stored keys must have exactly the tag's key length. Unpadded search keys are not accepted
    // here.
    if (key.size() == keyLen)
        return;
    throwEngineArgument("key of " + std::to_string(key.size()) + " bytes for an index of key length " +
                            std::to_string(keyLen),
                        {}, path);
}

}  // namespace

void CdxIndex::storeNode(const Node& node)
{
    std::vector<std::uint8_t> page(kPageSize);
    // Only nodes expected to fit are stored this way; a node that cannot be encoded is reported as
    // corruption.
    if (!encodeNode(node, m_codec, page.data()))
        throwCorrupt(m_path, node.offset, "index node at " + std::to_string(node.offset) + " cannot be re-encoded in one page");
    // The encoded page waits in m_dirty for commitWrites, and the decoded copy replaces the cached
    // node.
    m_dirty[node.offset] = std::move(page);
    m_cache[node.offset] = std::make_shared<const Node>(node);
    m_changed = true;
}

std::uint32_t CdxIndex::allocatePage()
{
    // Both 0 and kNone mean the free list is empty; freePage writes 0 as the end of the list.
    if (m_freeList != 0 && m_freeList != kNone) {
        const std::uint32_t page = m_freeList;
        // The head must be an aligned node page inside the current file, or it is treated as
        // corruption.
        if (page % kPageSize != 0 || page < kFirstNodeOffset || std::uint64_t(page) + kPageSize > m_fileSize)
            throwCorrupt(m_path, kHdrFreeList, "index free-page list points to " + std::to_string(page) + ", out of range");
        std::vector<std::uint8_t> bytes(kPageSize);
        // A page freed earlier in this session exists only in m_dirty, so that copy is read first.
        if (auto it = m_dirty.find(page); it != m_dirty.end())
            bytes = it->second;
        else
            readPage(page, bytes.data());
        // A free page holds its link and zeros; anything else is a node still in use, and
        // reusing it would overwrite live keys.
        const std::uint32_t link = getU32le(bytes.data());
        const bool zeros = std::all_of(bytes.begin() + 4, bytes.end(), [](std::uint8_t b) { return b == 0; });
        // A self-link would hand the same page out again and again. A cached page is a node still
        // in use.
        if (!zeros || link == page || m_cache.count(page) != 0)
            throwCorrupt(m_path, page, "index free-page list points to " + std::to_string(page) +
                                           (link == page ? ", a page that links to itself" : ", a page in use"));
        m_freeList = link;
        m_cache.erase(page);
        return page;
    }
    // With no free page, the file grows by one page. The page reaches the disk only at commit, and
    // m_fileSize moves the journal past it.
    const auto page = static_cast<std::uint32_t>(m_fileSize);
    m_fileSize += kPageSize;
    return page;
}

void CdxIndex::freePage(std::uint32_t offset)
{
    std::vector<std::uint8_t> page(kPageSize, 0);
    // An empty list is written as 0, which ends the chain on disk.
    putU32le(page.data(), m_freeList == kNone ? 0 : m_freeList);
    m_dirty[offset] = std::move(page);
    // Dropping the cached node lets allocatePage's in-use check accept this page later.
    m_cache.erase(offset);
    m_freeList = offset;
    m_changed = true;
}

// An update is made atomic by a journal: every changed page, the tag header when the root moved
// and the new file header are first written past the end of the tree; one 4-byte write of the
// journal's offset into the file header commits them; then they are copied home, the file
// header last (which clears the pointer). A writer stopped before the commit leaves the old
// tree untouched; one stopped after it leaves a journal that the next session rolls forward.
void CdxIndex::commitWrites()
{
    // With no key changed, only the header bookkeeping of a finishing table write remains.
    if (!m_changed) {
        if (m_finishesTableWrite)
            commitHeaderOnly();
        return;
    }
    Journal journal;
    journal.baseCounter = m_counter;
    std::vector<std::uint8_t> page(kPageSize);
    auto add = [&](std::uint32_t home, const std::uint8_t* bytes) {
        journal.homes.push_back(home);
        journal.images.insert(journal.images.end(), bytes, bytes + kPageSize);
    };
    // Header pages below kFirstNodeOffset are not taken from m_dirty; the tag header and file
    // header are added below.
    for (const auto& [offset, bytes] : m_dirty)
        if (offset >= kFirstNodeOffset)
            add(offset, bytes.data());
    if (m_rootChanged) {
        readPage(kTagHeaderOffset, page.data());
        // The tag header is read as it stands on disk and only its root pointer is replaced.
        putU32le(page.data() + kHdrRoot, m_root);
        add(kTagHeaderOffset, page.data());
    }
    // The file header is read again under the lock: other stations' pending marks live there.
    m_file->readExact(0, page.data(), kPageSize, "index file header");
    putU32le(page.data() + kHdrFreeList, m_freeList);
    putU32be(page.data() + kHdrCounter, m_counter + 1);
    // The header image has the journal pointer zeroed, so copying it home clears the commit
    // pointer. The counter it carries is one past the journal's base counter.
    putU32le(page.data() + kHdrJournal, 0);
    // The tree end becomes the current file size, so the journal written at m_fileSize lies past
    // it, as readJournal's treeLimit requires.
    putU32le(page.data() + kHdrTreeEnd, static_cast<std::uint32_t>(m_fileSize));
    if (m_finishesTableWrite) {
        const std::uint32_t pending = getU32le(page.data() + kHdrPending);
        // The pending count is decremented but not below 0. The stamp and state keep the larger of
        // the stored value and this station's value, so a smaller value never overwrites a larger
        // one.
        putU32le(page.data() + kHdrPending, pending == 0 ? 0 : pending - 1);
        putU32le(page.data() + kHdrTableStamp, std::max(m_tableRecords, getU32le(page.data() + kHdrTableStamp)));
        putU32le(page.data() + kHdrTableState, std::max(m_tableState, getU32le(page.data() + kHdrTableState)));
    }
    // Added last because readJournal accepts only journals whose final home is the file header.
    add(0, page.data());

    const auto at = static_cast<std::uint32_t>(m_fileSize);
    const std::vector<std::uint8_t> bytes = encodeJournal(journal);
    // The whole journal is written before the 4-byte pointer that commits it.
    m_file->writeAt(at, bytes.data(), bytes.size());
    std::uint8_t pointer[4];
    putU32le(pointer, at);
    m_file->writeAt(kHdrJournal, pointer, sizeof pointer);
    m_journalSeen = at;  // until the header is home, a failure leaves it for the next session
    // Pages are copied home in journal order, the file header last.
    for (std::size_t i = 0; i < journal.homes.size(); ++i)
        m_file->writeAt(journal.homes[i], journal.images.data() + i * kPageSize, kPageSize);
    m_journalSeen = 0;
    // The in-memory counter now equals the one in the header just written.
    ++m_counter;
    m_dirty.clear();
    m_changed = false;
    m_rootChanged = false;
    m_finishesTableWrite = false;
}

// A finished table write that changed no key: only the pending mark and the stamp change.
void CdxIndex::commitHeaderOnly()
{
    std::uint8_t fields[8];
    // The four bytes after the pending count are taken to hold the table stamp. These writes go
    // straight to the header without a journal.
    m_file->readExact(kHdrPending, fields, sizeof fields, "index file header");
    const std::uint32_t pending = getU32le(fields);
    putU32le(fields, pending == 0 ? 0 : pending - 1);
    putU32le(fields + 4, std::max(m_tableRecords, getU32le(fields + 4)));
    m_file->writeAt(kHdrPending, fields, sizeof fields);
    std::uint8_t state[4];
    m_file->readExact(kHdrTableState, state, sizeof state, "index file header");
    putU32le(state, std::max(m_tableState, getU32le(state)));
    m_file->writeAt(kHdrTableState, state, sizeof state);
    m_finishesTableWrite = false;
}

void CdxIndex::abandonWrites()
{
    m_finishesTableWrite = false;
    m_dirty.clear();
    // Cached nodes may be versions that were never written, so the whole cache is dropped.
    m_cache.clear();
    m_changed = false;
    m_rootChanged = false;
    m_valid = false;  // headers are read again before the next operation
}

void CdxIndex::updateMaxUpward(Path& path, std::size_t depth, const Entry& max)
{
    // Walks from the parent upward. It stops once a slot already holds the new maximum, or when
    // the changed slot is not its parent's last entry, since that parent's maximum is then
    // unchanged.
    for (std::size_t d = depth; d-- > 0;) {
        Node parent = *path[d].node;
        Entry& slot = parent.entries[path[d].index];
        if (slot.key == max.key && slot.recno == max.recno)
            return;
        slot.key = max.key;
        slot.recno = max.recno;
        storeNode(parent);
        // The path now points at the stored copy so later steps see the update.
        path[d].node = m_cache[parent.offset];
        if (path[d].index + 1 != parent.entries.size())
            return;
    }
}

void CdxIndex::propagate(Path& path, std::size_t depth, Node node)
{
    std::vector<std::uint8_t> page(kPageSize);
    // A node that no longer fits one page is split instead of stored.
    if (!encodeNode(node, m_codec, page.data())) {
        splitNode(path, depth, std::move(node));
        return;
    }
    m_dirty[node.offset] = std::move(page);
    auto stored = std::make_shared<const Node>(std::move(node));
    m_cache[stored->offset] = stored;
    m_changed = true;
    path[depth].node = stored;
    // A non-root node's last entry is its parent's separator, so the maximum is pushed up.
    if (depth > 0 && !stored->entries.empty())
        updateMaxUpward(path, depth, stored->entries.back());
}

void CdxIndex::splitNode(Path& path, std::size_t depth, Node node)
{
    const std::size_t n = node.entries.size();
    Node left, right;
    std::vector<std::uint8_t> scratch(kPageSize);
    for (std::size_t tried = 0; tried < n; ++tried) {
        // Candidates alternate outward from the middle. For n = 10, k tries 5, 6, 4, 7, 3 and so
        // on; any k of 0 or n is skipped, since it would leave one half empty.
        const std::size_t k = n / 2 + ((tried % 2) ? (tried + 1) / 2 : 0) - ((tried % 2) ? 0 : tried / 2);
        if (k == 0 || k >= n)
            continue;
        // Neither half keeps the root mark. A split root gets a new root below, and its old page
        // becomes the left half.
        left.attr = right.attr = node.isLeaf() ? kAttrLeaf : 0;
        left.entries.assign(node.entries.begin(), node.entries.begin() + static_cast<std::ptrdiff_t>(k));
        right.entries.assign(node.entries.begin() + static_cast<std::ptrdiff_t>(k), node.entries.end());
        // The first k for which both halves encode wins.
        if (encodeNode(left, m_codec, scratch.data()) && encodeNode(right, m_codec, scratch.data()))
            break;
        left.entries.clear();
    }
    if (left.entries.empty())
        throwCorrupt(m_path, node.offset, "index node at " + std::to_string(node.offset) + " cannot be split");
    left.offset = node.offset;
    right.offset = allocatePage();
    left.left = node.left;
    left.right = right.offset;
    right.left = left.offset;
    right.right = node.right;
    // The right neighbour's back link must now point at the new right half.
    if (node.right != kNone) {
        Node after = *readNode(node.right);
        after.left = right.offset;
        storeNode(after);
    }
    storeNode(left);
    storeNode(right);
    const Entry lmax{left.entries.back().key, left.entries.back().recno, left.offset};
    const Entry rmax{right.entries.back().key, right.entries.back().recno, right.offset};
    // Depth 0 is the root, so the tree grows one level with a two-entry root.
    if (depth == 0) {
        Node root;
        root.offset = allocatePage();
        root.attr = kAttrRoot;
        root.entries = {lmax, rmax};
        storeNode(root);
        m_root = root.offset;
        m_rootChanged = true;
        return;
    }
    Node parent = *path[depth - 1].node;
    const std::size_t idx = path[depth - 1].index;
    // The node's slot gets the left half's maximum, and the right half's slot follows it.
    // propagate may split the parent in turn.
    parent.entries[idx] = lmax;
    parent.entries.insert(parent.entries.begin() + static_cast<std::ptrdiff_t>(idx) + 1, rmax);
    propagate(path, depth - 1, std::move(parent));
}

void CdxIndex::removeChild(Path& path, std::size_t depth)
{
    // The emptied node is unlinked from both siblings and its page freed before its slot leaves
    // the parent.
    const Node gone = *path[depth].node;
    if (gone.left != kNone) {
        Node before = *readNode(gone.left);
        before.right = gone.right;
        storeNode(before);
    }
    if (gone.right != kNone) {
        Node after = *readNode(gone.right);
        after.left = gone.left;
        storeNode(after);
    }
    freePage(gone.offset);
    Node parent = *path[depth - 1].node;
    const std::size_t idx = path[depth - 1].index;
    parent.entries.erase(parent.entries.begin() + static_cast<std::ptrdiff_t>(idx));
    // An emptied non-root parent is removed the same way, up the path. An emptied root becomes an
    // empty leaf root.
    if (parent.entries.empty()) {
        if (!parent.isRoot()) {
            // A node at depth 0 without the root mark is reported as corruption.
            if (depth - 1 == 0)
                throwCorrupt(m_path, parent.offset, "index root at " + hexText(parent.offset) + " lacks the root mark");
            removeChild(path, depth - 1);
            return;
        }
        parent.attr = kAttrRoot | kAttrLeaf;  // the tag is empty again
    }
    storeNode(parent);
    path[depth - 1].node = m_cache[parent.offset];
    // After the erase, idx == size means the last slot went, so the parent's maximum changed.
    if (!parent.entries.empty() && idx == parent.entries.size() && depth - 1 > 0)
        updateMaxUpward(path, depth - 1, parent.entries.back());
}

bool CdxIndex::holdsKey(std::string_view key)
{
    // Descending with record 0, which no leaf entry holds, lands on the first entry with a key not
    // below this one.
    Path path = descend(key, 0);
    auto found = nextFrom(path.back().node, path.back().index);
    return found && found->key == key;
}

bool CdxIndex::insert(std::string_view key, std::uint32_t recno)
{
    checkKeyLength(key, m_spec.keyLen, m_path);
    Session session(*this, true);
    // In a unique tag, any record already holding the key rejects the insert.
    if (m_spec.unique && holdsKey(key))
        return false;
    Path path = descend(key, recno);
    const Step& leaf = path.back();
    const auto& entries = leaf.node->entries;
    // The same (key, record) pair is already present.
    if (leaf.index < entries.size() && entries[leaf.index].recno == recno && entries[leaf.index].key == key)
        return false;
    Node changed = *leaf.node;
    changed.entries.insert(changed.entries.begin() + static_cast<std::ptrdiff_t>(leaf.index), Entry{std::string(key), recno, 0});
    propagate(path, path.size() - 1, std::move(changed));
    session.commit();
    return true;
}

bool CdxIndex::erase(std::string_view key, std::uint32_t recno)
{
    checkKeyLength(key, m_spec.keyLen, m_path);
    Session session(*this, true);
    Path path = descend(key, recno);
    const Step& leaf = path.back();
    const auto& entries = leaf.node->entries;
    if (leaf.index >= entries.size() || entries[leaf.index].recno != recno || entries[leaf.index].key != key)
        return false;
    Node changed = *leaf.node;
    changed.entries.erase(changed.entries.begin() + static_cast<std::ptrdiff_t>(leaf.index));
    // An emptied leaf below the root is removed. A root leaf stays, even with no keys.
    if (changed.entries.empty() && path.size() > 1)
        removeChild(path, path.size() - 1);
    else
        propagate(path, path.size() - 1, std::move(changed));
    session.commit();
    return true;
}



void CdxIndex::update(const std::optional<std::string>& before, const std::optional<std::string>& after, std::uint32_t recno)
{
    Session session(*this, true);  // the erase and the insert join this session
    // Equal keys, or none on both sides, change no node, but the commit still finishes the
    // session's pending table write.
    if (before != after) {
        if (before)
            (void)erase(*before, recno);
        if (after)
            (void)insert(*after, recno);
    }
    session.commit();
}

void CdxIndex::beginTableWrite()
{
    Session session(*this, true);
    std::uint8_t field[4];
    m_file->readExact(kHdrPending, field, sizeof field, "index file header");
    // The pending count is raised directly in the header under the exclusive lock, without a
    // journal.
    putU32le(field, getU32le(field) + 1);
    m_file->writeAt(kHdrPending, field, sizeof field);
    session.commit();
}

void CdxIndex::finishTableWrite(const std::optional<std::string>& before, const std::optional<std::string>& after,
                                std::uint32_t recno, std::uint32_t tableRecords, std::uint32_t tableState)
{
    Session session(*this, true);
    // These fields are read by commitWrites or commitHeaderOnly when this session commits.
    m_finishesTableWrite = true;
    m_tableRecords = tableRecords;
    m_tableState = tableState;
    // update, erase and insert all join this session, so one commit covers the key change and the
    // header bookkeeping.
    update(before, after, recno);
    session.commit();
}

void CdxIndex::rollForward()
{
    Session session(*this, true);  // a write session copies a committed journal as it starts
    session.commit();
}

bool CdxIndex::lacksWithNoWritePending(const KeyEntry& entry)
{
    Session session(*this, false);
    std::uint8_t head[kPageSize];
    readPage(0, head);
    // While any table write is pending, a missing key proves nothing, so the answer is false.
    if (getU32le(head + kHdrPending) != 0)
        return false;
    Path path = descend(entry.key, entry.recno);
    const Step& s = path.back();
    // True only when the exact (key, record) pair is absent.
    return !(s.index < s.node->entries.size() && s.node->entries[s.index].recno == entry.recno &&
             s.node->entries[s.index].key == entry.key);
}

CdxIndex::TableAgreement CdxIndex::tableAgreement()
{
    Session session(*this, false);
    std::uint8_t head[kPageSize];
    readPage(0, head);
    return {getU32le(head + kHdrPending), getU32le(head + kHdrTableStamp), getU32le(head + kHdrTableState)};
}

void markPacked(const std::string& path, const io::FileOpener& opener)
{
    // A missing index file is left alone.
    if (!std::filesystem::exists(path))
        return;
    std::uint8_t mark[4];
    putU32le(mark, kPackedMark);
    auto file = opener(path, io::OpenMode::ReadWrite);
    // The packed mark is written in place and synced at once, outside any session.
    file->writeAt(kHdrPacked, mark, sizeof mark);
    file->sync();
}

}  // namespace bora::dbf::cdx
