// SPDX-License-Identifier: MIT
// OrderSet: attaching and building orders, navigation in the controlling order within its
// scopes, and index maintenance on every record write of the area.
#include "dbf/cdx/order_set.h"

#include "dbf/cdx/cdx_builder.h"
#include "dbf/cdx/cdx_header.h"
#include "dbf/cdx/direct_key.h"
#include "core/error.h"
#include "dbf/workspace/deleted_switch.h"
#include "dbf/workspace/work_area.h"
#include "dbf/workspace/workspace.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace bora::dbf::cdx {

OrderSet::OrderSet(workspace::Workspace& workspace, workspace::WorkArea& area)
    : m_workspace(workspace), m_area(&area), m_areaNumber(area.number()), m_env(workspace, area),
      m_previousObserver(area.observer()), m_previousOrder(area.order())
{
    area.setObserver(this);
}

OrderSet& OrderSet::of(workspace::Workspace& workspace, workspace::WorkArea& area)
{
    if (auto* own = dynamic_cast<OrderSet*>(area.attachment()))
        return *own;
    auto made = std::make_unique<OrderSet>(workspace, area);
    made->m_ownedByArea = true;
    OrderSet& result = *made;
    area.attach(std::move(made));
    return result;
}

OrderSet::~OrderSet()
{
    if (m_ownedByArea)
        return;  // the area destroys its own orders and has already forgotten them
    workspace::WorkArea* area = m_workspace.area(m_areaNumber);
    if (area != m_area)
        return;  // the area was closed first
    // A free-standing set over an area that has orders of its own hands the hooks back to them.
    if (area->observer() == this)
        area->setObserver(m_previousObserver);
    if (area->order() == this)
        area->setOrder(m_previousOrder);
}

CdxIndex::Options OrderSet::indexOptions() const
{
    CdxIndex::Options options;
    options.shared = m_area->table().isShared();
    options.readOnly = m_area->table().isReadOnly();
    options.opener = m_workspace.opener();
    return options;
}

int OrderSet::add(const std::string& path)
{
    m_orders.push_back(std::make_unique<Order>(path, m_env, indexOptions(), true));
    if (m_orders.size() == 1)
        setControlling(1);
    return count();
}



void OrderSet::build(const std::string& path, const TagSpec& spec, const expr::Expression& key, const std::string& keyExpr,
                     const expr::Expression* condition, const std::string& forExpr)
{
    CdxBuilder builder(spec);
    BuildKeys keys(m_env, key, keyExpr, condition, forExpr, spec.kind, spec.keyLen);
    table::DbfTable& table = m_area->table();
    const std::uint32_t records = table.recordCount();
    builder.reserve(records);
    table::RecordBuffer buffer(table.header().recordLength);
    std::string keyBytes;
    {
        table::TablePass pass(table, records);
        for (std::uint32_t recno = 1; recno <= records; ++recno) {
            table.readRecord(recno, buffer);
            if (keys.take(table, buffer, recno, keyBytes))
                builder.add(keyBytes, recno);
        }
    }
    builder.setTableRecords(records);
    builder.setTableState(table.stamp());
    builder.write(path, m_workspace.opener());
}

int OrderSet::create(const std::string& path, const std::string& keyExpr, const std::string& forExpr, bool unique)
{
    m_area->commit();
    const expr::Expression key = expr::Expression::compile(keyExpr, &m_env);
    std::optional<expr::Expression> condition;
    if (!forExpr.empty())
        condition = expr::Expression::compile(forExpr, &m_env);
    const KeyShape shape = keyShapeOf(key, m_env);
    TagSpec spec{tagNameOfPath(path), storedExpressionText(keyExpr), storedExpressionText(forExpr),
                 static_cast<std::uint16_t>(shape.length), shape.kind, unique, false};
    build(path, spec, key, keyExpr, condition ? &*condition : nullptr, forExpr);
    return add(path);
}

int OrderSet::createView(const std::string& path, const std::string& keyExpr, const std::function<bool()>& condition,
                         bool unique)
{
    std::string keyText = keyExpr;
    if (keyText.empty())
        keyText = m_controlling ? active().spec().keyExpr : "RECNO()";
    m_area->commit();
    const expr::Expression key = expr::Expression::compile(keyText, &m_env);
    const KeyShape shape = keyShapeOf(key, m_env);
    TagSpec spec{tagNameOfPath(path), storedExpressionText(keyText), "!DELETED()",
                 static_cast<std::uint16_t>(shape.length), shape.kind, unique, false};
    // The condition sees the area's current record: the area reads each record once, in physical
    // order, and the key is taken from that same record.
    CdxBuilder builder(spec);
    table::DbfTable& table = m_area->table();
    const std::uint32_t records = table.recordCount();
    {
        workspace::OrderSwitch natural(*m_area, nullptr);
        table::TablePass pass(table, records);
        m_env.clearImage();
        for (std::uint32_t recno = 1; recno <= records; ++recno) {
            m_area->goTo(recno);
            if (!m_area->deleted() && condition())
                builder.add(encodeKey(key.evaluate(m_env), spec.kind, spec.keyLen), recno);
        }
    }
    builder.write(path, m_workspace.opener());
    m_orders.push_back(std::make_unique<Order>(path, m_env, indexOptions(), false));
    setControlling(count());
    m_area->goTop();
    return count();
}

void OrderSet::remove(int number)
{
    (void)order(number);
    m_batchOrder = nullptr;
    m_orders.erase(m_orders.begin() + (number - 1));
    if (m_controlling == number)
        setControlling(0);
    else if (m_controlling > number)
        --m_controlling;
}

void OrderSet::clear()
{
    m_batchOrder = nullptr;
    setControlling(0);
    m_orders.clear();
}

Order& OrderSet::order(int number)
{
    if (number < 1 || number > count())
        throwEngineArgument("no index order " + std::to_string(number) + " in work area " + std::to_string(m_areaNumber));
    return *m_orders[static_cast<std::size_t>(number - 1)];
}

void OrderSet::setControlling(int number)
{
    if (number != 0)
        (void)order(number);
    m_controlling = number;
    m_area->setOrder(number ? this : nullptr);
}

Order& OrderSet::active()
{
    if (m_controlling == 0)
        throwEngineArgument("work area " + std::to_string(m_areaNumber) + " has no controlling index order");
    return order(m_controlling);
}

KeyEntry OrderSet::entryOf(std::uint32_t recno)
{
    Order& o = active();
    if (m_area->recno() == recno && !m_area->eof()) {
        m_env.clearImage();
        return KeyEntry{o.keyOf(m_env), recno};
    }
    table::RecordBuffer buffer(m_area->table().header().recordLength);
    m_area->table().readRecord(recno, buffer);
    ImageScope scope(m_env, buffer.bytes(), recno);
    return KeyEntry{o.keyOf(m_env), recno};
}

// A record number the index gives must lie in its table: an entry past the end is damage, not
// the end of the order. The count is read again only when the entry passes the one known.
std::uint32_t OrderSet::withinTable(Order& o, const KeyEntry& e)
{
    if (e.recno == 0 || (e.recno > m_knownRecords && e.recno > (m_knownRecords = m_area->recordCount())))
        throwCorrupt(o.index().path(), 0,
                     "index entry points to record " + std::to_string(e.recno) + " past the end of its table of " +
                         std::to_string(m_knownRecords) + " records");
    m_lastStep = e;
    return e.recno;
}

// The step from a record the order itself gave last: its key now should be the one the index
// gave it. When it is not, and the index holds no entry for the record under its present key
// although its condition takes the record in and no write to the table is under way, the index
// does not reflect its table; going on would wander through it, possibly without end.
KeyEntry OrderSet::walkedEntry(Order& o, std::uint32_t recno)
{
    const KeyEntry from = entryOf(recno);
    if (m_lastStep.recno != recno || from == m_lastStep || !o.maintained())
        return from;  // a view keeps the keys it was built with
    bool accepted;
    if (m_area->recno() == recno && !m_area->eof()) {
        m_env.clearImage();
        accepted = o.accepts(m_env);
    } else {
        table::RecordBuffer buffer(m_area->table().header().recordLength);
        m_area->table().readRecord(recno, buffer);
        ImageScope scope(m_env, buffer.bytes(), recno);
        accepted = o.accepts(m_env);
    }
    if (accepted && o.index().lacksWithNoWritePending(from))
        throwCorrupt(o.index().path(), 0,
                     "index holds record " + std::to_string(recno) + " under a key its fields do not give");
    return from;
}

std::uint32_t OrderSet::firstRecord()
{
    Order& o = active();
    const auto e = o.firstInScope();
    if (!e)
        return 0;
    // A forward pass from the top goes on from this entry, even if the record moves meanwhile.
    m_batchOrder = &o;
    m_batchEnd = *e;
    return withinTable(o, *e);
}

std::uint32_t OrderSet::lastRecord()
{
    m_batchOrder = nullptr;  // moved by a single step: a pass goes on from the record
    Order& o = active();
    const auto e = o.lastInScope();
    return e ? withinTable(o, *e) : 0;
}

std::uint32_t OrderSet::nextRecord(std::uint32_t recno)
{
    m_batchOrder = nullptr;  // moved by a single step: a pass goes on from the record
    Order& o = active();
    const auto e = o.index().next(walkedEntry(o, recno));
    if (!e || !o.beforeBottom(*e))
        return 0;
    return o.afterTop(*e) ? withinTable(o, *e) : firstRecord();
}

std::vector<std::uint32_t> OrderSet::nextRecords(std::uint32_t recno, std::size_t count)
{
    Order& o = active();
    const KeyEntry from = m_batchOrder == &o && m_batchEnd.recno == recno ? m_batchEnd : entryOf(recno);
    m_batchOrder = nullptr;
    std::vector<std::uint32_t> records;
    for (const KeyEntry& e : o.index().nextEntries(from, count)) {
        if (!o.beforeBottom(e))
            break;
        if (!o.afterTop(e)) {
            // From before the scope: into it from its first record, as nextRecord does.
            if (records.empty())
                records.push_back(firstRecord());
            break;
        }
        records.push_back(withinTable(o, e));
        m_batchOrder = &o;
        m_batchEnd = e;
    }
    return records;
}

std::uint32_t OrderSet::previousRecord(std::uint32_t recno)
{
    m_batchOrder = nullptr;  // moved by a single step: a pass goes on from the record
    Order& o = active();
    const auto e = o.index().prev(walkedEntry(o, recno));
    if (!e || !o.afterTop(*e))
        return 0;
    return o.beforeBottom(*e) ? withinTable(o, *e) : lastRecord();
}

bool OrderSet::seek(const Value& key, bool soft)
{
    Order& o = active();
    m_area->commit();
    const std::string wanted = searchKey(key, o.spec().kind, o.spec().keyLen);
    auto e = o.index().firstAtLeast(wanted);
    if (e && !o.afterTop(*e))
        e = o.firstInScope();
    if (e && !o.beforeBottom(*e))
        e.reset();
    const bool found = e && e->key.compare(0, wanted.size(), wanted) == 0;
    if (!e || (!found && !soft)) {
        m_area->goTo(0);
        return false;
    }
    m_area->goTo(e->recno);
    if (m_area->deleted() && workspace::deletedHidden()) {
        m_area->skip(1);
        if (m_area->eof())
            return false;
        return found && entryOf(m_area->recno()).key.compare(0, wanted.size(), wanted) == 0;
    }
    return found;
}

void OrderSet::setScope(const std::optional<Value>& top, const std::optional<Value>& bottom)
{
    active().setScope(top, bottom);
}

std::uint64_t OrderSet::keyCount(int number)
{
    Order& o = number ? order(number) : active();
    const CdxIndex::ReadScope oneState(o.index());
    const auto lo = o.firstInScope();
    const auto hi = o.lastInScope();
    return lo && hi ? o.index().countBetween(*lo, *hi) : 0;
}

std::uint64_t OrderSet::keyPosition()
{
    if (m_area->eof())
        return 0;
    Order& o = active();
    const KeyEntry at = entryOf(m_area->recno());
    const CdxIndex::ReadScope oneState(o.index());
    if (!o.afterTop(at) || !o.beforeBottom(at) || !o.index().contains(at))
        return 0;
    const auto lo = o.firstInScope();
    return lo ? o.index().countBetween(*lo, at) : 0;
}

void OrderSet::goToKeyPosition(std::int64_t position)
{
    Order& o = active();
    m_area->commit();
    std::optional<KeyEntry> e;
    {
        const CdxIndex::ReadScope oneState(o.index());  // stepFrom starts from an entry still there
        const auto end = position > 0 ? o.firstInScope() : o.lastInScope();
        if (end && position != 0)
            e = o.index().stepFrom(*end, position > 0 ? position - 1 : position + 1);
    }
    if (!e || !o.afterTop(*e) || !o.beforeBottom(*e)) {
        m_area->goTo(0);
        return;
    }
    m_area->goTo(e->recno);
    if (m_area->deleted() && workspace::deletedHidden())
        m_area->skip(1);
}

// A record of the view whose key changed moves to its new place; a deleted one leaves. A record
// that is not in the view stays out.
void OrderSet::followInView(CdxIndex& view, const std::string& before, const std::optional<std::string>& after,
                            std::uint32_t recno)
{
    if (view.erase(before, recno) && after)
        view.update(std::nullopt, after, recno);
}

// Index files are told apart by name: the files of one table lie in its folder. A missing file
// is no stale one: the start-up check builds it from the table.
void OrderSet::openRequiredFiles()
{
    const auto nameOf = [](const std::string& path) {
        std::string name = std::filesystem::path(path).filename().string();
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return name;
    };
    for (const std::string& path : m_required) {
        const std::string name = nameOf(path);
        const bool open = std::any_of(m_orders.begin(), m_orders.end(), [&](const std::unique_ptr<Order>& o) {
            return o->maintained() && nameOf(o->index().path()) == name;
        });
        if (!open && std::filesystem::exists(path))
            m_orders.push_back(std::make_unique<Order>(path, m_env, indexOptions(), true));
    }
}

void OrderSet::beforeWrite(workspace::WorkArea&, const workspace::RecordChange& change)
{
    m_batchOrder = nullptr;
    m_lastStep = KeyEntry{};  // the record's key may change now
    openRequiredFiles();
    m_pending.assign(m_orders.size(), Pending{});
    for (std::size_t i = 0; i < m_orders.size(); ++i) {
        Order& o = *m_orders[i];
        // A view keeps the records it was built with, and no others; it only follows them when
        // they are deleted or their key changes, so that it never shows a deleted record or a
        // renamed one at its old place.
        if (!o.maintained() && change.appended)
            continue;
        if (!change.appended) {
            ImageScope scope(m_env, change.before, change.recno);
            if (o.accepts(m_env))
                m_pending[i].before = o.keyOf(m_env);
        }
        ImageScope scope(m_env, change.after, change.recno);
        if (o.accepts(m_env))
            m_pending[i].after = o.keyOf(m_env);
    }
    // Only once every key is known: an index is marked as following a table write that may
    // not finish, and a writer stopped before afterWrite leaves the mark for the next start.
    for (std::size_t i = 0; i < m_orders.size(); ++i)
        if (m_orders[i]->maintained()) {
            m_orders[i]->index().beginTableWrite();
            m_pending[i].begun = true;
        }
}

void OrderSet::beforePack(workspace::WorkArea&)
{
    for (const std::unique_ptr<Order>& o : m_orders)
        if (o->maintained())
            markPacked(o->index().path(), m_workspace.opener());
    for (const std::string& path : m_required)
        markPacked(path, m_workspace.opener());
}

void OrderSet::afterWrite(workspace::WorkArea&, const workspace::RecordChange& change)
{
    const bool any = std::any_of(m_pending.begin(), m_pending.end(), [](const Pending& p) { return p.begun; });
    const std::uint32_t records = any ? m_area->table().recordCount() : 0;
    for (std::size_t i = 0; i < m_pending.size() && i < m_orders.size(); ++i) {
        const Pending& p = m_pending[i];
        if (p.begun)
            m_orders[i]->index().finishTableWrite(p.before, p.after, change.recno, records, m_area->table().lastStamp());
        else if (!m_orders[i]->maintained() && p.before && p.before != p.after)
            followInView(m_orders[i]->index(), *p.before, p.after, change.recno);
    }
    m_pending.clear();
}

}  // namespace bora::dbf::cdx
