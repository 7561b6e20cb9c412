// SPDX-License-Identifier: MIT
// The index orders of one work area: attaching index files, the controlling order, seeks,
// scopes, key counts and positions, keeping every order up to date on writes, and view indexes.
#pragma once

#include "dbf/cdx/order.h"
#include "dbf/workspace/record_hooks.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bora::dbf::cdx {

// Installs itself on the area as its record observer and navigation order while it lives; the
// area then moves in the controlling order (natural order when there is none) and every record
// write updates every maintained order, the controlling one or not: a record enters an order
// while its condition holds and leaves it when the condition turns false (a deletion mark under
// "!DELETED()").
// The orders of a work area are normally the area's own (of()): the area keeps them until its
// table closes. A free-standing set (constructor) must be destroyed before the workspace;
// closing the area first is allowed.
class OrderSet final : public workspace::RecordObserver,
                       public workspace::NavigationOrder,
                       public workspace::AreaAttachment {
public:
    // The orders owned by area, made (with no index file) on first use.
    static OrderSet& of(workspace::Workspace& workspace, workspace::WorkArea& area);

    OrderSet(workspace::Workspace& workspace, workspace::WorkArea& area);
    ~OrderSet() override;
    OrderSet(const OrderSet&) = delete;
    OrderSet& operator=(const OrderSet&) = delete;

    // Opens an index file and appends it to the area's orders; the first one added becomes the
    // controlling order. Returns its number (from 1).
    int add(const std::string& path);
    // Builds an index file anew over every record of the table (in record order), replacing any
    // file at path, then adds it. The key and condition texts are stored without "FIELD ->".
    int create(const std::string& path, const std::string& keyExpr, const std::string& forExpr = "!DELETED()",
               bool unique = false);
    // Builds a view index: only the records for which condition() is true while the area is on
    // them, stored condition "!DELETED()", unique keys when asked (the lowest record of each
    // key). It is added and made the controlling order. Later writes add nothing to it; a record
    // of the view that is deleted leaves it, and one whose key changes moves to its new place.
    int createView(const std::string& path, const std::string& keyExpr, const std::function<bool()>& condition,
                   bool unique);
    // The index files that every write of the area must keep up to date (all the table has):
    // a write opens those that are not among the orders yet, after the others and without
    // changing the controlling order. A file that exists but cannot be opened stops the write
    // before anything is written (the error of its opening); a missing one is built from the
    // table by the next start.
    void requireIndexFiles(std::vector<std::string> paths) { m_required = std::move(paths); }

    // Closes one order (the controlling order becomes natural if it was this one) or all.
    void remove(int number);
    void clear();

    int count() const { return static_cast<int>(m_orders.size()); }
    Order& order(int number);  // REQUIRES: 1 <= number <= count()
    // 0 when the natural order is controlling.
    int controlling() const { return m_controlling; }
    void setControlling(int number);

    // Seeks key in the controlling order (over the length of a text key): positions the area on
    // the first matching record and returns true; otherwise, with soft, on the next key in scope,
    // else (or when there is none) at end of file. REQUIRES a controlling order.
    bool seek(const Value& key, bool soft = false);
    // Scopes of the controlling order; nullopt = open end.
    void setScope(const std::optional<Value>& top, const std::optional<Value>& bottom);
    // Keys within the scopes of order number (default: the controlling one).
    std::uint64_t keyCount(int number = 0);
    // 1-based position of the current record among the keys in scope; 0 when it is not there.
    std::uint64_t keyPosition();
    // Positions the area on the record at a 1-based key position within the scopes; a negative
    // position counts from the last key (-1: the last), which reaches the lower half of a long
    // order without walking its upper half. Past either end: end of file.
    void goToKeyPosition(std::int64_t position);

    // NavigationOrder.
    std::uint32_t firstRecord() override;
    std::uint32_t lastRecord() override;
    std::uint32_t nextRecord(std::uint32_t recno) override;
    std::vector<std::uint32_t> nextRecords(std::uint32_t recno, std::size_t count) override;
    std::uint32_t previousRecord(std::uint32_t recno) override;

    // RecordObserver.
    void beforeWrite(workspace::WorkArea& area, const workspace::RecordChange& change) override;
    void afterWrite(workspace::WorkArea& area, const workspace::RecordChange& change) override;
    // Marks every index file of the area as packed (see markPacked) until it is built again.
    void beforePack(workspace::WorkArea& area) override;

private:
    struct Pending {
        std::optional<std::string> before;  // key in the order before the write, if it was in
        std::optional<std::string> after;   // key after the write, if it belongs in
        bool begun = false;                  // the index was told that a table write began
    };
    Order& active();
    static void followInView(CdxIndex& view, const std::string& before, const std::optional<std::string>& after,
                             std::uint32_t recno);
    KeyEntry entryOf(std::uint32_t recno);
    std::uint32_t withinTable(Order& o, const KeyEntry& e);
    KeyEntry walkedEntry(Order& o, std::uint32_t recno);
    void openRequiredFiles();
    CdxIndex::Options indexOptions() const;
    // Reads every record once and adds the key of those the condition (null: all) accepts.
    void build(const std::string& path, const TagSpec& spec, const expr::Expression& key, const std::string& keyExpr,
               const expr::Expression* condition, const std::string& forExpr);

    workspace::Workspace& m_workspace;
    workspace::WorkArea* m_area;
    int m_areaNumber;
    RecordEnvironment m_env;
    std::vector<std::unique_ptr<Order>> m_orders;
    int m_controlling = 0;
    std::vector<Pending> m_pending;
    std::vector<std::string> m_required;
    // The entry the last step gave (its record's key is checked on the next step from it), and
    // the table's record count as last read.
    KeyEntry m_lastStep;
    std::uint32_t m_knownRecords = 0;
    // The last entry nextRecords gave, and the order it belongs to: the next batch goes on from
    // this place in the key sequence, whatever another station did to that record meanwhile.
    // Forgotten when this set writes a record or its orders change.
    const Order* m_batchOrder = nullptr;
    KeyEntry m_batchEnd;
    bool m_ownedByArea = false;
    workspace::RecordObserver* m_previousObserver;  // what a free-standing set hands back
    workspace::NavigationOrder* m_previousOrder;
};

// Puts back the controlling order of a set on every exit of a scope that switches it for a while.
class ControllingOrderKeeper {
public:
    explicit ControllingOrderKeeper(OrderSet& orders) : m_orders(orders), m_number(orders.controlling()) {}
    ~ControllingOrderKeeper() { m_orders.setControlling(m_number); }
    ControllingOrderKeeper(const ControllingOrderKeeper&) = delete;
    ControllingOrderKeeper& operator=(const ControllingOrderKeeper&) = delete;

private:
    OrderSet& m_orders;
    int m_number;
};

}  // namespace bora::dbf::cdx
