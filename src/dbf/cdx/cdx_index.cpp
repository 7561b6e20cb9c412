// SPDX-License-Identifier: MIT
// Opening an index file, the lock-and-revalidate protocol, and navigation over the leaf chain.
#include "dbf/cdx/cdx_index.h"

#include "core/blanks.h"
#include "dbf/cdx/cdx_header.h"
#include "dbf/cdx/cdx_index_session.h"
#include "dbf/cdx/cdx_journal.h"
#include "core/error.h"
#include "dbf/io/lock_layout.h"

#include <algorithm>

namespace bora::dbf::cdx {
namespace {

// Cap on decoded nodes kept in the cache; readNode trims the cache once it reaches this size, and
// only outside a write session.
constexpr std::size_t kMaxCachedNodes = 16384;
// At 64 per session end, a cache of 16384 dropped nodes takes 256 operations to release in full.
constexpr std::size_t kFreedPerOperation = 64;  // dropped pages freed at the end of each operation

// Raised when the index lock byte cannot be taken within Options::lockTimeout; carries the lock
// general code and a lock-violation OS code.
[[noreturn]] void throwLockTimeout(const std::string& path)
{
    ErrorInfo info;
    info.subsystem = "DBFCDX";
    info.genCode = gencode::kLock;
    info.osCode = oscode::kLockViolation;
    info.description = "index lock not obtained";
    info.fileName = path;
    info.operation = "lock";
    throw Error(std::move(info));
}

// Index of the first entry >= (key, recno).
std::size_t lowerIndex(const Node& node, std::string_view key, std::uint32_t recno)
{
    // The searched value 0 is a dummy: the comparator ignores it and compares each entry with
    // (key, recno). Entries must be sorted by compareEntry; the result is entries.size() when
    // every entry is smaller.
    auto it = std::lower_bound(node.entries.begin(), node.entries.end(), 0, [&](const Entry& e, int) {
        return compareEntry(e.key, e.recno, key, recno) < 0;
    });
    return static_cast<std::size_t>(it - node.entries.begin());
}

// A damaged interior key can send a descent into the wrong leaf; what it finds must still lie on
// the right side of the target, or navigation could go round in circles.
const std::optional<KeyEntry>& checkSide(const std::optional<KeyEntry>& found, std::string_view key, std::uint32_t recno,
                                         int side, const std::string& path)
{
    // side is 1 when found must not lie before the target and -1 when it must not lie after it;
    // the comparison's sign times side is negative only on the wrong side. Equality passes, and an
    // absent entry is returned as it is.
    if (found && compareEntry(found->key, found->recno, key, recno) * side < 0)
        throwCorrupt(path, 0, "index interior keys do not match their leaves near record " + std::to_string(found->recno));
    return found;
}

}  // namespace

// Only the outermost session locks and revalidates. m_outer is fixed from the depth before any
// increment, so sessions opened inside it (by ReadScope or by count calling first) just add to the
// depth.
CdxIndex::Session::Session(CdxIndex& index, bool write) : m_index(index), m_outer(index.m_sessionDepth == 0)
{
    if (!m_outer) {
        ++m_index.m_sessionDepth;
        return;
    }
    // A write on a read-only index is refused before any lock is taken or any state is changed.
    if (write && m_index.m_options.readOnly) {
        ErrorInfo info;
        info.subsystem = "DBFCDX";
        info.genCode = gencode::kWrite;
        info.osCode = oscode::kAccessDenied;
        info.description = "index opened read-only";
        info.fileName = m_index.m_path;
        throw Error(std::move(info));
    }
    // A rebuilt file may have taken the name since the last operation: follow it (a bounded
    // number of times, each rebuild marks the file it replaced).
    for (int attempt = 0;; ++attempt) {
        // In shared mode readers take the lock byte shared and writers exclusive, waiting up to
        // lockTimeout; without sharing nothing is locked.
        if (m_index.m_options.shared) {
            if (!m_index.m_file->waitLock(io::kIndexLockByte, 1, write ? io::LockKind::Exclusive : io::LockKind::Shared,
                                          m_index.m_options.lockTimeout))
                throwLockTimeout(m_index.m_path);
            m_locked = true;
        }
        // Depth and the writing flag are set before revalidate because loadJournal tests m_writing
        // to decide whether to copy a journal home or only overlay it.
        ++m_index.m_sessionDepth;
        m_index.m_writing = write;
        try {
            m_index.revalidate();
            // When the header carries the replaced mark, the state set above is undone, the lock
            // dropped and the path reopened before trying again. From the ninth attempt on
            // (attempt 8), the session goes ahead on the file as it stands.
            if (m_index.m_replaced && attempt < 8) {
                --m_index.m_sessionDepth;
                m_index.m_writing = false;
                if (m_locked)
                    m_index.m_file->unlock(io::kIndexLockByte, 1);
                m_locked = false;
                m_index.reopenReplaced();
                continue;
            }
        } catch (...) {
            --m_index.m_sessionDepth;
            m_index.m_writing = false;
            if (m_locked)
                m_index.m_file->unlock(io::kIndexLockByte, 1);
            throw;
        }
        return;
    }
}

// Only an outermost write session flushes; a nested commit just marks itself done.
void CdxIndex::Session::commit()
{
    if (m_outer && m_index.m_writing)
        m_index.commitWrites();
    m_done = true;
}

// Every session gives back its depth, but only the outermost one drops uncommitted writes,
// releases the lock and frees a batch of discarded nodes.
CdxIndex::Session::~Session()
{
    --m_index.m_sessionDepth;
    if (!m_outer)
        return;
    if (m_index.m_writing && !m_done)
        m_index.abandonWrites();
    m_index.m_writing = false;
    if (m_locked)
        m_index.m_file->unlock(io::kIndexLockByte, 1);
    m_index.freeSomeDiscarded();
}

// While the scope lives, every operation's own Session is nested inside this one, so all of them
// run under its single lock and validation.
CdxIndex::ReadScope::ReadScope(CdxIndex& index) : m_session(std::make_unique<Session>(index, false)) {}

CdxIndex::ReadScope::~ReadScope() = default;

CdxIndex::CdxIndex(std::string path, Options options) : m_path(std::move(path)), m_options(std::move(options)) {}

CdxIndex::~CdxIndex() = default;

std::unique_ptr<CdxIndex> CdxIndex::open(const std::string& path, const Options& options, const KindResolver& kindOf)
{
    // Plain new because the constructor is private and std::make_unique could not reach it.
    std::unique_ptr<CdxIndex> index(new CdxIndex(path, options));
    index->m_file = options.opener(path, options.readOnly ? io::OpenMode::ReadOnly : io::OpenMode::ReadWrite);
    index->m_codec.fileName = path;
    {
        // A read session opened and closed at once: it takes the lock and runs revalidate, which
        // reads and checks every header and fills m_spec and m_codec.keyLen.
        Session session(*index, false);
    }
    // The key kind, and from it the codec's pad byte, can only be chosen once the tag's expression
    // is known from the headers.
    index->m_spec.kind = kindOf(index->m_spec);
    index->m_codec.pad = padByte(index->m_spec.kind);
    // Clearing after the pad byte is set keeps no node decoded with the earlier codec in the
    // cache.
    index->m_cache.clear();
    return index;
}

void CdxIndex::readPage(std::uint32_t offset, std::uint8_t* page)
{
    // A page in the overlay, from a committed journal not yet copied home, is used in place of the
    // page on disk.
    if (auto it = m_overlay.find(offset); it != m_overlay.end())
        std::copy(it->second.begin(), it->second.end(), page);
    else
        m_file->readExact(offset, page, kPageSize, "index page");
}

// A committed journal that was not copied home (its writer died or failed half-way): a writer
// copies it now, a reader sees its pages in place of the ones on disk. A journal that does not
// check out never committed; a writer clears its pointer.
void CdxIndex::loadJournal(std::uint8_t* head)
{
    m_overlay.clear();
    // The journal pointer is a little-endian field; 0 means no journal is pending.
    m_journalSeen = getU32le(head + kHdrJournal);
    if (m_journalSeen == 0)
        return;
    const std::uint64_t fileSize = m_file->size();
    // The journal is checked against the header's update counter, read big-endian.
    const auto journal = readJournal(*m_file, m_journalSeen, getU32be(head + kHdrCounter), std::min<std::uint64_t>(m_journalSeen, fileSize));
    // An unreadable journal never committed: a writer clears the pointer on disk, and both writers
    // and readers clear it in the header buffer that readHeaders goes on to decode.
    if (!journal) {
        if (m_writing) {
            const std::uint8_t none[4] = {0, 0, 0, 0};
            m_file->writeAt(kHdrJournal, none, sizeof none);
            m_journalSeen = 0;
        }
        putU32le(head + kHdrJournal, 0);
        return;
    }
    const std::size_t n = journal->homes.size();
    // Each journal image belongs at its home offset: a writer writes it there, a reader keeps it
    // in the overlay for readPage.
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* image = journal->images.data() + i * kPageSize;
        if (m_writing)
            m_file->writeAt(journal->homes[i], image, kPageSize);
        else
            m_overlay[journal->homes[i]].assign(image, image + kPageSize);
    }
    // A reader keeps m_journalSeen non-zero, so revalidate rereads the headers in full on every
    // later operation until a writer has copied the journal home.
    if (m_writing)
        m_journalSeen = 0;
    // The journal's last image replaces the first kPageSize bytes of the header buffer, which are
    // then decoded as the file header.
    std::copy_n(journal->images.data() + (n - 1) * kPageSize, kPageSize, head);
}

void CdxIndex::readHeaders()
{
    // kHeaderSize bytes: first the file header, later the tag header read as two pages.
    std::vector<std::uint8_t> buf(kHeaderSize);
    m_file->readExact(0, buf.data(), kHeaderSize, "index file header");
    loadJournal(buf.data());
    // The replaced mark is read after the journal is applied, so a committed header image decides
    // it.
    m_replaced = getU32le(buf.data() + kHdrReplaced) == kReplacedMark;
    // A packed mark is an error only on a file that has not been replaced; a replaced one is let
    // through so the session can follow the name to the rebuilt file.
    if (getU32le(buf.data() + kHdrPacked) == kPackedMark && !m_replaced)
        throwCorrupt(m_path, kHdrPacked, "index was not rebuilt after its table was packed");
    m_fileSize = m_file->size();
    // A tree end that is page-aligned, not below the first node and within the file narrows the
    // range node pointers may use; otherwise the physical size bounds them. Example: a file of
    // 8192 bytes with tree end 6144 admits nodes starting up to 6144 minus one page.
    if (const std::uint32_t end = getU32le(buf.data() + kHdrTreeEnd);
        end != 0 && end % kPageSize == 0 && end >= kFirstNodeOffset && end <= m_fileSize)
        m_fileSize = end;
    const TagHeader dir = decodeTagHeader(buf.data(), 0, m_path, true);
    if (dir.root + kPageSize > m_fileSize)
        throwCorrupt(m_path, 0, "index directory root " + hexText(dir.root) + " lies beyond the end of the file");
    std::vector<std::uint8_t> page(kPageSize);
    readPage(dir.root, page.data());
    // Directory keys are kDirKeyLen bytes padded with blanks.
    const NodeCodec dirCodec{kDirKeyLen, 0x20, m_path};
    const Node dirNode = decodeNode(page.data(), dir.root, dirCodec);
    if (!dirNode.isLeaf() || dirNode.entries.size() != 1)
        throwCorrupt(m_path, dir.root, "index directory at " + hexText(dir.root) + " does not hold exactly one tag");
    // The directory's single leaf entry carries the tag header's offset in its record-number
    // field.
    const std::uint32_t tagOffset = dirNode.entries[0].recno;
    // The tag header must be page-aligned, lie past the file header and fit whole within the
    // bounded file size.
    if (tagOffset % kPageSize != 0 || tagOffset < kHeaderSize || tagOffset + kHeaderSize > m_fileSize)
        throwCorrupt(m_path, dir.root, "index directory points to tag header " + hexText(tagOffset) + " out of range");
    // Read as two pages through readPage so that journal overlay images apply to the tag header
    // too.
    readPage(tagOffset, buf.data());
    readPage(tagOffset + kPageSize, buf.data() + kPageSize);
    const TagHeader tag = decodeTagHeader(buf.data(), tagOffset, m_path, false);
    if (tag.root + kPageSize > m_fileSize)
        throwCorrupt(m_path, tagOffset, "index root " + hexText(tag.root) + " lies beyond the end of the file");
    // The tag name is the directory key with its trailing blanks trimmed.
    m_spec.name = std::string(trimRight(dirNode.entries[0].key));
    m_spec.keyExpr = tag.keyExpr;
    m_spec.forExpr = tag.forExpr;
    m_spec.keyLen = tag.keyLen;
    m_spec.unique = (tag.options & kOptUnique) != 0;
    m_spec.descending = tag.descending;
    m_codec.keyLen = tag.keyLen;
    m_root = tag.root;
    // Free list and counter come from the file header, the only header that keeps them.
    m_freeList = dir.freeList;
    m_counter = dir.counter;
    if (tagOffset != kTagHeaderOffset)
        throwCorrupt(m_path, dir.root, "index tag header is at " + hexText(tagOffset) + " instead of 0x600");
}

void CdxIndex::revalidate()
{
    // Without sharing no other process changes the file, so once read the headers stay valid.
    if (m_valid && !m_options.shared)
        return;
    if (m_valid) {
        std::uint8_t bytes[kHdrWatchEnd];
        m_file->readExact(0, bytes, sizeof bytes, "index file header");
        // The quick check reads only the first kHdrWatchEnd bytes: same free list and counter, no
        // journal on disk or seen earlier, and no replaced mark. Anything else forces a full
        // reread.
        if (getU32le(bytes + kHdrFreeList) == m_freeList && getU32be(bytes + kHdrCounter) == m_counter &&
            getU32le(bytes + kHdrJournal) == 0 && m_journalSeen == 0 && getU32le(bytes + kHdrReplaced) != kReplacedMark)
            return;
    }
    // m_valid stays false if readHeaders throws, so the next session rereads everything.
    m_valid = false;
    discardCache();
    readHeaders();
    m_valid = true;
}

// Nodes are moved to m_discarded instead of being freed here; callers may still hold them through
// their shared_ptr.
void CdxIndex::discardCache()
{
    m_discarded.reserve(m_discarded.size() + m_cache.size());
    for (auto& item : m_cache)
        m_discarded.push_back(std::move(item.second));
    m_cache.clear();
}

void CdxIndex::freeSomeDiscarded()
{
    // Drops up to 64 entries from the end; a node's memory goes only when its last holder lets go.
    m_discarded.resize(m_discarded.size() - std::min(m_discarded.size(), kFreedPerOperation));
}

void CdxIndex::reopenReplaced()
{
    // The old handle is released before the path is opened again, so the new handle reaches the
    // rebuilt file.
    m_file.reset();
    m_file = m_options.opener(m_path, m_options.readOnly ? io::OpenMode::ReadOnly : io::OpenMode::ReadWrite);
    // Marking the index invalid makes the session's next revalidate read every header of the new
    // file.
    m_valid = false;
    m_replaced = false;
    m_cache.clear();
    m_overlay.clear();
}

std::shared_ptr<const Node> CdxIndex::readNode(std::uint32_t offset)
{
    // A cached node is returned without the range check below; that check was made when it was
    // first read.
    if (auto it = m_cache.find(offset); it != m_cache.end())
        return it->second;
    // The sum is taken in 64 bits so an offset near 4 GiB cannot wrap round and pass.
    if (offset % kPageSize != 0 || offset < kFirstNodeOffset || std::uint64_t(offset) + kPageSize > m_fileSize)
        throwCorrupt(m_path, offset, "index node pointer " + hexText(offset) + " is out of range (file size " +
                                         std::to_string(m_fileSize) + ")");
    std::uint8_t page[kPageSize];
    readPage(offset, page);
    auto node = std::make_shared<const Node>(decodeNode(page, offset, m_codec));
    // Leaves are dropped first; if interior nodes alone still fill half the cap (8192), the whole
    // cache goes. The new node is added afterwards, so it is always cached.
    if (m_cache.size() >= kMaxCachedNodes && !m_writing) {
        // Interior nodes are few and on every path: keep them, drop the leaves.
        for (auto it = m_cache.begin(); it != m_cache.end();) {
            if (it->second->isLeaf()) {
                m_discarded.push_back(std::move(it->second));
                it = m_cache.erase(it);
            } else {
                ++it;
            }
        }
        if (m_cache.size() >= kMaxCachedNodes / 2)
            discardCache();
    }
    m_cache.emplace(offset, node);
    return node;
}

CdxIndex::Path CdxIndex::descend(std::string_view key, std::uint32_t recno)
{
    Path path;
    // At each interior level the first entry not below the target is taken, or the last entry when
    // the target lies beyond them all; the leaf's index may be entries.size(). Each Step records
    // the node and chosen index for later edits and navigation.
    std::uint32_t offset = m_root;
    for (std::size_t depth = 0; depth < kMaxTreeDepth; ++depth) {
        auto node = readNode(offset);
        // Only the node reached first, the root, must carry the root mark.
        if (depth == 0 && !node->isRoot())
            throwCorrupt(m_path, offset, "index root at " + hexText(offset) + " lacks the root mark");
        if (node->isLeaf()) {
            path.push_back({node, lowerIndex(*node, key, recno)});
            return path;
        }
        std::size_t i = lowerIndex(*node, key, recno);
        if (i == node->entries.size())
            i = node->entries.size() - 1;
        path.push_back({node, i});
        offset = node->entries[i].child;
    }
    // Reached only after kMaxTreeDepth interior levels, which a sound tree cannot have.
    throwCorrupt(m_path, offset, "index tree is deeper than " + std::to_string(kMaxTreeDepth) +
                                     " levels below root " + hexText(m_root) + ": its child pointers form a loop");
}

std::shared_ptr<const Node> CdxIndex::sibling(const Node& leaf, bool right)
{
    // Besides fetching the neighbour, checks that it is a leaf that links back, and that the left
    // leaf's last entry sorts strictly below the right leaf's first; empty leaves skip the order
    // check.
    const std::uint32_t link = right ? leaf.right : leaf.left;
    if (link == kNone)
        return nullptr;
    auto next = readNode(link);
    const std::uint32_t back = right ? next->left : next->right;
    if (!next->isLeaf() || back != leaf.offset)
        throwCorrupt(m_path, leaf.offset, "index leaf at " + hexText(leaf.offset) + " has a sibling " + hexText(link) +
                                              " that does not link back to it");
    if (!leaf.entries.empty() && !next->entries.empty()) {
        const Entry& a = right ? leaf.entries.back() : next->entries.back();
        const Entry& b = right ? next->entries.front() : leaf.entries.front();
        if (compareEntry(a.key, a.recno, b.key, b.recno) >= 0)
            throwCorrupt(m_path, link, "index leaf at " + hexText(link) + " is out of key order with its sibling");
    }
    return next;
}

bool CdxIndex::reachEntry(std::shared_ptr<const Node>& leaf, std::size_t& index)
{
    // The step bound is one more than the pages the file can hold, so walking past it means the
    // chain repeats a leaf.
    for (std::uint64_t steps = 0; steps <= m_fileSize / kPageSize; ++steps) {
        if (index < leaf->entries.size())
            return true;
        auto right = sibling(*leaf, true);
        if (!right)
            return false;
        leaf = std::move(right);
        index = 0;
    }
    throwCorrupt(m_path, leaf->offset, "index leaf chain loops through empty leaves");
}

std::optional<KeyEntry> CdxIndex::nextFrom(std::shared_ptr<const Node> leaf, std::size_t index)
{
    if (!reachEntry(leaf, index))
        return std::nullopt;
    return KeyEntry{leaf->entries[index].key, leaf->entries[index].recno};
}

// The place of the first entry after `at` in the leaf a descent for `at` ended in.
std::size_t CdxIndex::indexAfter(const Step& leafStep, const KeyEntry& at)
{
    const std::vector<Entry>& entries = leafStep.node->entries;
    std::size_t i = leafStep.index;
    // The descent stops at the first entry not below `at`: that is `at` itself, which is skipped,
    // or, when `at` is gone, already the entry after it.
    if (i < entries.size() && entries[i].recno == at.recno && entries[i].key == at.key)
        ++i;
    return i;
}

std::optional<KeyEntry> CdxIndex::prevFrom(std::shared_ptr<const Node> leaf, std::size_t index)
{
    // index counts the entries before the wanted position; at 0 or past the leaf's size the walk
    // moves left and starts from the end of that leaf.
    for (std::uint64_t steps = 0; steps <= m_fileSize / kPageSize; ++steps) {
        if (index > 0 && index <= leaf->entries.size())
            return KeyEntry{leaf->entries[index - 1].key, leaf->entries[index - 1].recno};
        leaf = sibling(*leaf, false);
        if (!leaf)
            return std::nullopt;
        index = leaf->entries.size();
    }
    throwCorrupt(m_path, leaf->offset, "index leaf chain loops through empty leaves");
}

std::optional<KeyEntry> CdxIndex::first()
{
    Session session(*this, false);
    // An empty key with record 0 sorts before every entry, so the descent ends in the leftmost
    // leaf; nextFrom skips empty leaves from there.
    Path path = descend({}, 0);
    return nextFrom(path.back().node, 0);
}

std::optional<KeyEntry> CdxIndex::last()
{
    Session session(*this, false);
    // keyLen bytes of 0xFF with the highest record number sort at or above any entry, so the
    // descent ends in the rightmost leaf and prevFrom starts from its end.
    const std::string top(m_spec.keyLen, '\xFF');
    Path path = descend(top, 0xFFFFFFFFu);
    return prevFrom(path.back().node, path.back().node->entries.size());
}

std::optional<KeyEntry> CdxIndex::next(const KeyEntry& at)
{
    Session session(*this, false);
    Path path = descend(at.key, at.recno);
    const Step& s = path.back();
    auto found = nextFrom(s.node, indexAfter(s, at));
    // Getting `at` back means the walk returned to where it began.
    if (found && *found == at)
        throwCorrupt(m_path, s.node->offset, "index leaf chain returns to record " + std::to_string(at.recno));
    return checkSide(found, at.key, at.recno, 1, m_path);
}

std::vector<KeyEntry> CdxIndex::nextEntries(const KeyEntry& at, std::size_t count)
{
    Session session(*this, false);
    std::vector<KeyEntry> entries;
    // The reserve is needed: `before` points into entries, and without spare capacity a push_back
    // could reallocate and leave it dangling.
    entries.reserve(count);
    Path path = descend(at.key, at.recno);
    std::shared_ptr<const Node> leaf = path.back().node;
    std::size_t i = indexAfter(path.back(), at);
    const KeyEntry* before = &at;
    while (entries.size() < count && reachEntry(leaf, i)) {
        const Entry& e = leaf->entries[i++];
        // Each entry must sort strictly above the one before, starting from `at`, or the chain
        // runs backwards or repeats.
        if (compareEntry(e.key, e.recno, before->key, before->recno) <= 0)
            throwCorrupt(m_path, leaf->offset, "index entries run backwards near record " + std::to_string(e.recno));
        entries.push_back(KeyEntry{e.key, e.recno});
        before = &entries.back();
    }
    return entries;
}

std::optional<KeyEntry> CdxIndex::prev(const KeyEntry& at)
{
    Session session(*this, false);
    Path path = descend(at.key, at.recno);
    // The landed index counts entries below `at` in this leaf, so the entry before it is the
    // previous one whether or not `at` is still present.
    auto found = prevFrom(path.back().node, path.back().index);
    if (found && *found == at)
        throwCorrupt(m_path, path.back().node->offset, "index leaf chain returns to record " + std::to_string(at.recno));
    return checkSide(found, at.key, at.recno, -1, m_path);
}

std::optional<KeyEntry> CdxIndex::firstAtLeast(std::string_view prefix)
{
    Session session(*this, false);
    // Record 0 makes the descent stop before every entry carrying a key equal to the prefix.
    Path path = descend(prefix, 0);
    return checkSide(nextFrom(path.back().node, path.back().index), prefix, 0, 1, m_path);
}

std::optional<KeyEntry> CdxIndex::lastAtMost(std::string_view prefix)
{
    Session session(*this, false);
    // Example: keyLen 6 and prefix "AB" give "AB" plus four 0xFF bytes; with the highest record
    // number, every key starting "AB" sorts at or below it.
    std::string top(prefix.substr(0, m_spec.keyLen));
    top.resize(m_spec.keyLen, '\xFF');
    Path path = descend(top, 0xFFFFFFFFu);
    return checkSide(prevFrom(path.back().node, path.back().index), top, 0xFFFFFFFFu, -1, m_path);
}

bool CdxIndex::contains(const KeyEntry& entry)
{
    Session session(*this, false);
    Path path = descend(entry.key, entry.recno);
    const Step& s = path.back();
    // Only the landed position is examined: an entry equal to (key, recno) can only be there.
    return s.index < s.node->entries.size() && s.node->entries[s.index].recno == entry.recno &&
           s.node->entries[s.index].key == entry.key;
}

std::optional<KeyEntry> CdxIndex::stepFrom(const KeyEntry& from, std::int64_t steps)
{
    Session session(*this, false);
    Path path = descend(from.key, from.recno);
    std::shared_ptr<const Node> leaf = path.back().node;
    std::size_t index = std::min(path.back().index, leaf->entries.size());  // entries before `from`
    // Backward counts are built as -(steps+1)+1 so that the lowest int64 value does not overflow;
    // steps -3 gives 3.
    std::uint64_t remaining = steps < 0 ? std::uint64_t(-(steps + 1)) + 1 : std::uint64_t(steps);
    for (std::uint64_t pages = 0; leaf && pages <= m_fileSize / kPageSize; ++pages) {
        if (steps >= 0) {
            // Forward example: index 2 in a leaf of 5 with steps 4: 3 available, so 1 remains and
            // entry 1 of the right sibling is returned. Steps 0 returns `from` itself.
            const std::size_t available = leaf->entries.size() - index;
            if (remaining < available) {
                const Entry& e = leaf->entries[index + std::size_t(remaining)];
                return KeyEntry{e.key, e.recno};
            }
            remaining -= available;
            leaf = sibling(*leaf, true);
            index = 0;
        } else {
            // Backward example: index 3 with steps -1 returns entry 2, the one just before `from`;
            // remaining is never 0 here.
            if (remaining <= index) {
                const Entry& e = leaf->entries[index - std::size_t(remaining)];
                return KeyEntry{e.key, e.recno};
            }
            remaining -= index;
            leaf = sibling(*leaf, false);
            index = leaf ? leaf->entries.size() : 0;
        }
    }
    // A leaf still held means the page bound ran out, not an end of the tag.
    if (leaf)
        throwCorrupt(m_path, leaf->offset, "index leaf chain loops through empty leaves");
    return std::nullopt;
}

std::uint64_t CdxIndex::count()
{
    // The outer session holds one lock, so the nested first, last and countBetween all read one
    // state of the tag.
    Session session(*this, false);
    auto lo = first();
    auto hi = last();
    return lo && hi ? countBetween(*lo, *hi) : 0;
}

}  // namespace bora::dbf::cdx
