// SPDX-License-Identifier: MIT
// DBSETVIEW, DBCLEARVIEW and ORDLIST on the index orders of the current work area.
#include "data/views/views.h"

#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "core/call_site.h"
#include "core/error.h"
#include "core/error_handling.h"
#include "dbf/expr/expression.h"
#include "dbf/expr/text_case.h"
#include "dbf/workspace/workspace_environment.h"
#include "data/user/user_interface.h"

#include <filesystem>
#include <map>
#include <memory>
#include <utility>

namespace bora::data {
namespace {

using dbf::cdx::OrderSet;
using dbf::workspace::WorkArea;

// The order controlling each work area before its first view (0: natural order).
std::map<std::pair<dbf::workspace::Workspace*, int>, int>& rememberedOrders()
{
    static std::map<std::pair<dbf::workspace::Workspace*, int>, int> orders;
    return orders;
}

bool isViewOrder(OrderSet& orders, int number, int areaNumber)
{
    return number > 0 &&
           std::filesystem::path(orders.order(number).path()).filename() == viewIndexFile(areaNumber);
}

// The index files of the area in their order, its view index left out.
std::vector<std::string> filesExceptView(OrderSet& orders, int areaNumber)
{
    std::vector<std::string> files;
    for (int i = 1; i <= orders.count(); ++i)
        if (!isViewOrder(orders, i, areaNumber))
            files.push_back(orders.order(i).path());
    return files;
}

// The controlling order's scopes; open ends without one.
struct Scopes {
    std::optional<bora::Value> top, bottom;
};
Scopes scopesOf(OrderSet& orders)
{
    if (orders.controlling() == 0)
        return {};
    dbf::cdx::Order& o = orders.order(orders.controlling());
    return {o.topScope(), o.bottomScope()};
}

void reopen(OrderSet& orders, const std::vector<std::string>& files)
{
    orders.clear();
    for (const std::string& file : files)
        orders.add(file);
}

// While a view is being built: unless keepView() is called, the destructor puts back the area's
// own index files with the order that was controlling and its scopes, and the record that was
// current, and deletes the view file, so that an error cannot leave the area without its indexes.
class OrdersBeforeView {
public:
    OrdersBeforeView(WorkArea& area, OrderSet& orders)
        : m_area(area), m_orders(orders), m_areaNumber(area.number()), m_recno(area.recno()),
          m_files(filesExceptView(orders, m_areaNumber)), m_scopes(scopesOf(orders))
    {
        const int controlling = orders.controlling();
        if (controlling > 0 && !isViewOrder(orders, controlling, m_areaNumber))
            m_controllingFile = orders.order(controlling).path();
    }
    ~OrdersBeforeView()
    {
        if (m_kept)
            return;
        try {
            reopen(m_orders, m_files);
            m_orders.setControlling(0);
            for (std::size_t i = 0; i < m_files.size(); ++i)
                if (m_files[i] == m_controllingFile)
                    m_orders.setControlling(static_cast<int>(i) + 1);
            if (m_orders.controlling() > 0)
                m_orders.setScope(m_scopes.top, m_scopes.bottom);
            m_area.goTo(m_recno);
        } catch (const bora::Error&) {
            // The error being handled is the one to show; the area keeps what could be opened.
        }
        removeViewIndexFile(m_areaNumber);
    }
    OrdersBeforeView(const OrdersBeforeView&) = delete;
    OrdersBeforeView& operator=(const OrdersBeforeView&) = delete;

    const std::vector<std::string>& files() const { return m_files; }
    void keepView() { m_kept = true; }

private:
    WorkArea& m_area;
    OrderSet& m_orders;
    int m_areaNumber;
    std::uint32_t m_recno;
    std::vector<std::string> m_files;
    std::string m_controllingFile;
    Scopes m_scopes;
    bool m_kept = false;
};

// The wait box "Elaborazione in corso..." while alive, when asked for.
class ProcessingBox {
public:
    explicit ProcessingBox(bool show) : m_shown(show)
    {
        if (m_shown)
            user().openWaitBox("Elaborazione in corso...");
    }
    ~ProcessingBox()
    {
        if (m_shown)
            user().closeWaitBox();
    }
    ProcessingBox(const ProcessingBox&) = delete;
    ProcessingBox& operator=(const ProcessingBox&) = delete;

private:
    bool m_shown;
};

// The path as ORDADD completes it, made absolute and upper-cased, for comparing index files.
std::string comparablePath(const std::string& indexFile)
{
    std::filesystem::path path(indexFile);
    if (path.filename().string().find('.') == std::string::npos)
        path += ".NTX";
    std::string text = std::filesystem::absolute(path).lexically_normal().string();
    dbf::expr::upperAnsiInPlace(text);
    return text;
}

// What clearing a view of the current area returns to, noted once before the first attempt.
struct ClearPlan {
    std::vector<std::string> files; // the index files except the view
    std::string controllingFile;    // the controlling index file unless it is the view
    Scopes scopes;
};

ClearPlan planClear()
{
    WorkArea& area = workspace().currentArea();
    OrderSet& orders = orderSet(area);
    const int controlling = orders.controlling();
    ClearPlan plan{filesExceptView(orders, area.number()), {}, scopesOf(orders)};
    if (controlling > 0 && !isViewOrder(orders, controlling, area.number()))
        plan.controllingFile = orders.order(controlling).path();
    return plan;
}

void clearOnce(const ClearPlan& plan, bool keep)
{
    WorkArea& area = workspace().currentArea();
    OrderSet& orders = orderSet(area);
    const int number = area.number();
    orders.clear();
    removeViewIndexFile(number);
    reopen(orders, plan.files);

    int target = 0;
    for (std::size_t i = 0; i < plan.files.size(); ++i)
        if (plan.files[i] == plan.controllingFile)
            target = static_cast<int>(i) + 1;
    const auto remembered = rememberedOrders().find({&workspace(), number});
    if (!keep && remembered != rememberedOrders().end())
        target = remembered->second;
    orders.setControlling(target);
    if (target > 0)
        orders.setScope(plan.scopes.top, plan.scopes.bottom);
    area.goTop();
}

} // namespace

ViewCondition viewCondition(const std::string& conditionText)
{
    auto& ws = workspace();
    auto env = std::make_shared<dbf::workspace::WorkspaceEnvironment>(ws, ws.currentArea().number());
    const dbf::expr::Expression test =
        dbf::expr::Expression::compile("(" + conditionText + ") .AND. !DELETED()", env.get());
    return [env, test] { return test.isTrue(*env); };
}

void DBSETVIEW(const ViewCondition& condition, const std::string& conditionText, const std::string& keyExpression,
               std::optional<bool> quiet, bool unique, std::source_location where)
{
    const bora::ProgramCallSite site(where);
    WorkArea& area = workspace().currentArea();
    OrderSet& orders = orderSet(area);
    const int number = area.number();
    const int controlling = orders.controlling();
    std::string key = keyExpression;
    if (key.empty())
        key = controlling > 0 ? orders.order(controlling).spec().keyExpr : "RECNO()";
    const bool silent = quiet.value_or(user().waitBoxText().has_value());
    try {
        const ViewCondition test = condition ? condition : viewCondition(conditionText);
        ProcessingBox box(!silent);
        const Scopes scopes = scopesOf(orders);
        OrdersBeforeView before(area, orders);
        if (!isViewOrder(orders, controlling, number))
            rememberedOrders()[{&workspace(), number}] = controlling;
        orders.clear();
        reopen(orders, before.files());
        orders.createView(viewIndexFile(number), key, test, unique);
        orders.setScope(scopes.top, scopes.bottom);
        before.keepView();
        area.goTop();
    } catch (const bora::Error& e) {
        bora::handleError(e);
        bora::interruptOperation();
    }
}

void DBCLEARVIEW(bool keep, std::source_location where)
{
    const bora::ProgramCallSite site(where);
    // Every attempt returns to the index files open before the first one: a failed attempt has
    // closed some of them.
    const ClearPlan plan = planClear();
    for (int attempt = 0; attempt < kClearViewAttempts; ++attempt) {
        try {
            clearOnce(plan, keep);
            return;
        } catch (const bora::Error& e) {
            bora::handleError(e);
        }
    }
    // Clearing keeps failing (an index file gone, for instance): every record in natural order.
    WorkArea& area = workspace().currentArea();
    orderSet(area).clear();
    removeViewIndexFile(area.number());
    rememberedOrders().erase({&workspace(), area.number()});
    area.goTop();
}

std::vector<std::string> ORDLIST()
{
    OrderSet& orders = orderSet(workspace().currentArea());
    std::vector<std::string> files;
    for (int i = 1; i <= orders.count(); ++i)
        files.push_back(orders.order(i).path());
    return files;
}

std::vector<std::string> ORDLIST(const std::string& indexFile)
{
    const std::string excluded = comparablePath(indexFile);
    std::vector<std::string> files = ORDLIST();
    std::erase_if(files, [&](const std::string& file) { return comparablePath(file) == excluded; });
    return files;
}

std::vector<std::string> ORDLIST(const std::vector<std::string>& indexFiles)
{
    for (const std::string& file : indexFiles)
        ORDADD(file);
    return {};
}

} // namespace bora::data
