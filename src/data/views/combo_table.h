// SPDX-License-Identifier: MIT
// The table side of a drop-down list (DBCOMBO): a copy of a master table in a free work area,
// positioned on the entry field's value, and the text of its one column.
#pragma once

#include "core/value.h"
#include "dbf/workspace/work_area.h"

#include <string>

namespace bora::data {

struct ComboSource {
    std::string table;          // table name (as DBOPEN takes it)
    std::string indexFile;      // opened with ORDADD; empty: natural order
    std::string scope;          // top and bottom scope of the order; empty: none
    std::string conditionText;  // a view over the records satisfying it; empty: every record
    std::string keyExpression;  // key of that view
    bool unique = false;        // unique keys in that view
    std::string fieldName;      // the field listed
};

// While alive, the table is open shared in the lowest free work area under an alias from
// GETNEWALIAS, with its index, scope and view, and that area is current. The destructor closes
// it (its view file too) and makes the area that was current before current again.
class ComboTable {
public:
    // Opens the copy and goes to the first record whose key begins with startValue (trailing
    // blanks dropped, upper-cased), or to the first record when there is none or no order.
    // Throws what the opening throws, or an argument error when the field does not exist;
    // nothing stays open then.
    ComboTable(const ComboSource& source, const bora::Value& startValue);
    ~ComboTable();
    ComboTable(const ComboTable&) = delete;
    ComboTable& operator=(const ComboTable&) = delete;

    [[nodiscard]] dbf::workspace::WorkArea& area() const { return *m_area; }
    // The listed field's value on the current record.
    [[nodiscard]] bora::Value value() const;
    // The column text of the current record: text as is, memo on one line, numbers as stored
    // (right-aligned in the field's width), dates as "dd/mm/yyyy" or 8 blanks.
    [[nodiscard]] std::string cellText() const;
    // Numbers are right-justified in the list.
    [[nodiscard]] bool rightAligned() const;

private:
    void open(const ComboSource& source);
    void goToStart(const bora::Value& startValue);
    void close() noexcept;

    std::string m_alias;
    int m_previous = 0;
    dbf::workspace::WorkArea* m_area = nullptr;
    int m_field = 0;
};

} // namespace bora::data
