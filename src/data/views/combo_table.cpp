// SPDX-License-Identifier: MIT
// Opening, positioning and closing the copy of a table that a drop-down list shows.
#include "data/views/combo_table.h"

#include "core/blanks.h"
#include "core/error.h"
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/views/views.h"
#include "dbf/expr/text_case.h"

#include <cstdio>

namespace bora::data {
namespace {

// Gives the position of the named field in the area, or throws an argument error that names both
// the field and the alias under the DBCOMBO operation.
int listedFieldIndex(dbf::workspace::WorkArea& area, const std::string& name)
{
    if (const auto index = area.fieldIndex(name))
        return *index;
    bora::ErrorInfo info;
    info.subsystem = "BORA";
    info.genCode = bora::gencode::kArgument;
    info.description = "No field " + name + " in " + area.alias();
    info.operation = "DBCOMBO";
    throw bora::Error(info);
}

} // namespace

// m_previous records the current area before the open, so close() can select it again. A
// constructor that throws never reaches the destructor, so the catch below closes whatever was
// opened.
ComboTable::ComboTable(const ComboSource& source, const bora::Value& startValue)
    : m_alias(GETNEWALIAS()), m_previous(workspace().currentNumber())
{
    try {
        open(source);
        goToStart(startValue);
    } catch (...) {
        close();
        throw;
    }
}

ComboTable::~ComboTable()
{
    close();
}

void ComboTable::open(const ComboSource& source)
{
    // DBOPEN leaves the new area current, so m_area is read right after it. ORDADD then attaches
    // the index to that same area.
    DBOPEN(true, "", source.table, m_alias, true, false);
    m_area = &workspace().currentArea();
    if (!source.indexFile.empty())
        ORDADD(source.indexFile);
    dbf::cdx::OrderSet& orders = orderSet(*m_area);
    // The scope is set only when an order controls the area. Top and bottom get the same value.
    if (!source.scope.empty() && orders.controlling() > 0)
        orders.setScope(bora::Value(source.scope), bora::Value(source.scope));
    if (!source.conditionText.empty())
        DBSETVIEW(viewCondition(source.conditionText), source.conditionText, source.keyExpression, true,
                  source.unique);
    // The field lookup comes after the open, so a missing field still leaves a table that the
    // constructor's catch closes.
    m_field = listedFieldIndex(*m_area, source.fieldName);
}

void ComboTable::goToStart(const bora::Value& startValue)
{
    // A non-text start value gives an empty key, so the area stays on the first record. For
    // example, "ab  " becomes "ab", then "AB" is sought.
    std::string wanted(startValue.isText() ? bora::trimRight(startValue.text()) : std::string_view());
    dbf::cdx::OrderSet& orders = orderSet(*m_area);
    m_area->goTop();
    if (!wanted.empty() && orders.controlling() > 0) {
        dbf::expr::upperAnsiInPlace(wanted);
        // A failed seek can leave the area past the end; goTop brings it back to the first record.
        if (!orders.seek(bora::Value(wanted)))
            m_area->goTop();
    }
}

void ComboTable::close() noexcept
{
    try {
        DBCLOSE(m_alias); // ignores an alias that is not open
    } catch (...) {
        // Closing after a failure: the failure itself is what the handler reports.
    }
    // The previous area is selected even when DBCLOSE throws.
    workspace().select(m_previous);
}

bora::Value ComboTable::value() const
{
    return m_area->fieldValue(m_field);
}

std::string ComboTable::cellText() const
{
    const bora::Value value = m_area->fieldValue(m_field);
    const dbf::table::FieldDef& def = m_area->field(m_field);
    switch (def.type) {
    case 'M': {
        std::string text = value.isText() ? value.text() : std::string();
        for (char& c : text)
            if (c == '\r' || c == '\n')
                c = ' ';
        return text;
    }
    case 'N': {
        char buffer[64];
        // The field's length and decimals set the width and precision, so length 8 with 2 decimals
        // turns 3.5 into "    3.50".
        std::snprintf(buffer, sizeof buffer, "%*.*f", int(def.length), int(def.decimals), value.number());
        return buffer;
    }
    case 'D':
        return value.date().isEmpty() ? std::string(8, ' ') : value.date().toText();
    default:
        return value.isText() ? value.text() : std::string();
    }
}

bool ComboTable::rightAligned() const
{
    return m_area->field(m_field).type == 'N';
}

} // namespace bora::data
