// SPDX-License-Identifier: MIT
// The index orders of the work areas and the operations on the first index.
#include "data/access/orders.h"

#include "data/access/current_workspace.h"
#include "core/call_site.h"
#include "core/error.h"
#include "dbf/expr/text_case.h"

#include <memory>

namespace bora::data {
namespace {

using dbf::workspace::WorkArea;

// Puts the scopes of an order back when leaving the scope of this object.
class ScopeKeeper {
public:
    // Both scopes are read at construction and set back in the destructor, also when an error
    // unwinds.
    explicit ScopeKeeper(dbf::cdx::Order& order) : m_order(order), m_top(order.topScope()), m_bottom(order.bottomScope()) {}
    ~ScopeKeeper() { m_order.setScope(m_top, m_bottom); }
    ScopeKeeper(const ScopeKeeper&) = delete;
    ScopeKeeper& operator=(const ScopeKeeper&) = delete;

private:
    dbf::cdx::Order& m_order;
    std::optional<bora::Value> m_top;
    std::optional<bora::Value> m_bottom;
};

} // namespace

dbf::cdx::OrderSet& orderSet(WorkArea& area)
{
    // The order set belongs to the area within the current workspace.
    return dbf::cdx::OrderSet::of(workspace(), area);
}

void ORDADD(const std::string& indexFile, std::source_location where)
{
    const bora::ProgramCallSite site(where);
    std::string name = indexFile;
    const std::size_t slash = name.find_last_of("/\\");
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string file = name.substr(start);
    dbf::expr::upperAnsiInPlace(file);
    // .NTX is added only when the file part has no dot.
    if (file.find('.') == std::string::npos)
        file += ".NTX";
    orderSet(workspace().currentArea()).add(name.substr(0, start) + file);
}

double TOTREC(bool mainOrder, std::source_location where)
{
    const bora::ProgramCallSite site(where);
    WorkArea& area = workspace().currentArea();
    dbf::cdx::OrderSet& orders = orderSet(area);
    const int controlling = orders.controlling();
    // use is an order number, with 0 meaning record order; with mainOrder and at least one order
    // it is 1, otherwise the controlling order: with order 2 controlling and mainOrder, order 1 is
    // counted under order 2's scopes.
    const int use = mainOrder && orders.count() > 0 ? 1 : controlling;
    // Without an order to count, the visible records of the area are counted.
    if (use == 0)
        return static_cast<double>(area.countVisible());
    std::optional<bora::Value> top, bottom;
    // When no order controls, top and bottom stay empty and the count runs without scope.
    if (controlling > 0) {
        top = orders.order(controlling).topScope();
        bottom = orders.order(controlling).bottomScope();
    }
    dbf::cdx::Order& counted = orders.order(use);
    // The counted order gets its own scopes back after the count.
    ScopeKeeper keep(counted);
    counted.setScope(top, bottom);
    return static_cast<double>(orders.keyCount(use));
}

bool ISDUP(const std::string& key, std::source_location where)
{
    const bora::ProgramCallSite site(where);
    WorkArea& area = workspace().currentArea();
    dbf::cdx::OrderSet& orders = orderSet(area);
    // Without any index, the search is refused with an argument error.
    if (orders.count() == 0) {
        bora::ErrorInfo info;
        info.subsystem = "BORA";
        info.genCode = bora::gencode::kArgument;
        info.description = "No index to search";
        info.operation = "ISDUP";
        throw bora::Error(info);
    }
    // The record is remembered so that the seek leaves no visible move.
    const std::uint32_t recno = area.recno();
    bool found = false;
    {
        // The block makes the keepers restore the controlling order and the scopes before the
        // record is restored.
        dbf::cdx::ControllingOrderKeeper keepOrder(orders);
        dbf::cdx::Order& first = orders.order(1);
        ScopeKeeper keep(first);
        orders.setControlling(1);
        // Clearing the scopes lets the seek cover the whole first index.
        first.setScope(std::nullopt, std::nullopt);
        area.goTop();
        std::string upper = key;
        // The key is upper-cased before the seek: "rossi" seeks "ROSSI".
        dbf::expr::upperAnsiInPlace(upper);
        found = orders.seek(bora::Value(upper));
    }
    // The record is restored whatever the seek found.
    area.goTo(recno);
    return found;
}

} // namespace bora::data
