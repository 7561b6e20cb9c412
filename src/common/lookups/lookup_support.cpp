// SPDX-License-Identifier: MIT
// What the business lookups share: the open lookup aliases, seek keys and short-lived tables.
#include "common/lookups/lookup_support.h"

#include "core/blanks.h"
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "core/error.h"
#include "dbf/expr/text_case.h"

namespace bora::common::lookup {

using bora::Value;
using dbf::workspace::WorkArea;

// Finds the alias in the program's workspace without selecting it. When the alias is not open, it
// throws a bora::Error of kind kArgument that names the alias as the operation.
WorkArea& requireArea(std::string_view alias)
{
    if (WorkArea* area = data::workspace().area(alias))
        return *area;
    bora::ErrorInfo info;
    info.subsystem = "BORA";
    info.genCode = bora::gencode::kArgument;
    info.description = "Alias not open";
    info.operation = std::string(alias);
    throw bora::Error(info);
}

bool isBlank(std::string_view text)
{
    // The empty text counts as blank; only spaces count, not other whitespace.
    return text.find_first_not_of(' ') == std::string_view::npos;
}

bool isNoProduct(std::string_view product)
{
    // The "---" prefix matches the choice-list headers, such as "--- PRODOTTI ---", so a header
    // row is treated like an empty product.
    return isBlank(product) || product.starts_with("---");
}

std::string trimRight(std::string_view text)
{
    return std::string(bora::trimRight(text));
}

std::string upperKey(std::string_view text)
{
    // Works on a copy, so the caller's text is unchanged.
    std::string key(text);
    dbf::expr::upperAnsiInPlace(key);
    return key;
}

namespace {

// The index orders of the area; an area without them cannot be sought (a programming error).
dbf::cdx::OrderSet& ordersOf(WorkArea& area)
{
    // A controlling order of 0 means no index is in control; this is checked before any seek or
    // scope is attempted.
    if (dbf::cdx::OrderSet& orders = data::orderSet(area); orders.controlling() > 0)
        return orders;
    bora::ErrorInfo info;
    info.subsystem = "BORA";
    info.genCode = bora::gencode::kArgument;
    info.description = "No controlling index";
    info.operation = area.alias();
    throw bora::Error(info);
}

} // namespace

bool seekKey(WorkArea& area, std::string_view key)
{
    // The key is wrapped as a text Value, so it must be built the way the index keys are, for
    // example upper-cased with upperKey.
    return ordersOf(area).seek(Value(std::string(key)));
}

void restrictToKey(WorkArea& area, std::string_view key)
{
    // The same value as top and bottom leaves visible only the records whose key equals key; goTop
    // then moves to the first of them.
    const Value scope{std::string(key)};
    ordersOf(area).setScope(scope, scope);
    area.goTop();
}

std::optional<Value> findField(std::string_view alias, std::string_view key, std::string_view field)
{
    WorkArea& area = requireArea(alias);
    // The guard puts back the previously selected area on every return, the nullopt return and
    // thrown errors included.
    dbf::workspace::AreaGuard guard(data::workspace());
    data::workspace().select(area.number());
    if (!seekKey(area, key))
        return std::nullopt;
    // On success the record pointer is left on the found record.
    return area.fieldValue(field);
}

Value seekField(std::string_view alias, std::string_view key, std::string_view field)
{
    // A key that is not found gives the nil Value.
    return findField(alias, key, field).value_or(Value());
}

bool seekFound(std::string_view alias, std::string_view key)
{
    WorkArea& area = requireArea(alias);
    dbf::workspace::AreaGuard guard(data::workspace());
    data::workspace().select(area.number());
    return seekKey(area, key);
}

std::string textOf(const Value& value)
{
    return value.isText() ? value.text() : std::string();
}

double numberOf(const Value& value)
{
    return value.isNumber() ? value.number() : 0.0;
}

bora::Date dateOf(const Value& value)
{
    return value.isDate() ? value.date() : bora::Date();
}

bool logicalOf(const Value& value)
{
    return value.isLogical() && value.logical();
}

TemporaryTable::TemporaryTable(std::string_view table, std::string_view index, std::string_view alias)
    : m_previousArea(data::workspace().currentNumber())
{
    try {
        // Without an alias, GETNEWALIAS picks a new one for the table.
        m_alias = alias.empty() ? data::GETNEWALIAS() : std::string(alias);
        data::DBOPEN(true, "", std::string(table), m_alias, true, false);
        // m_open is set only after DBOPEN returns, so the catch block's close() does not close a
        // table that failed to open.
        m_open = true;
        if (!index.empty())
            data::ORDADD(std::string(index));
    } catch (...) {
        // When ORDADD fails, this closes the table that DBOPEN opened before the error is
        // rethrown.
        close();
        data::workspace().select(m_previousArea);
        throw;
    }
}

TemporaryTable::~TemporaryTable()
{
    try {
        close();
    } catch (...) {
        // Destructors run during unwinding: the error that unwinds is the one to report.
    }
    // The previous area is selected again even when close failed.
    data::workspace().select(m_previousArea);
}

WorkArea& TemporaryTable::area()
{
    // The alias is looked up on each call, so calling this after close() throws.
    return requireArea(m_alias);
}

void TemporaryTable::close()
{
    if (!m_open)
        return;
    // m_open is cleared before DBCLOSE runs, so a DBCLOSE that throws is not tried again from the
    // destructor.
    m_open = false;
    data::DBCLOSE(m_alias);
}

} // namespace bora::common::lookup
