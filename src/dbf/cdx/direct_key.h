// SPDX-License-Identifier: MIT
// Keys and conditions of a build read straight from the record bytes, for the expressions whose
// value is plain to see there: character fields, upper-cased or not, joined by "+"; a single
// field of another type; the condition "!DELETED()". They give the very bytes the expression
// evaluator gives, without its values on the way (a build evaluates every record).
#pragma once

#include "dbf/cdx/cdx_key.h"
#include "dbf/cdx/record_environment.h"
#include "dbf/expr/expression.h"
#include "dbf/table/record_buffer.h"
#include "dbf/workspace/work_area.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bora::dbf::cdx {

class DirectKey {
public:
    // The direct reading of keyExpr over the area's table, or nullopt when the expression is not
    // of the kinds above (or its key would not be keyLen bytes): the caller evaluates it instead.
    static std::optional<DirectKey> of(std::string_view keyExpr, workspace::WorkArea& area, KeyKind kind, std::size_t keyLen);

    // The key of record recno, whose bytes are in record, into out (keyLen bytes).
    // Throws as reading the field's value does (a damaged date or number).
    void read(table::DbfTable& table, const table::RecordBuffer& record, std::uint32_t recno, std::string& out) const;

private:
    struct Part {
        std::uint32_t offset;
        std::uint32_t length;
        bool upper;
    };
    std::vector<Part> m_parts;  // character parts, in order
    int m_field = -1;           // or a single field of another type, through its value
    KeyKind m_kind = KeyKind::Character;
    std::size_t m_keyLen = 0;
};

// One build's way to each record's key and to whether the record enters the tag: straight from
// the record bytes where DirectKey can, through the evaluator for the rest.
class BuildKeys {
public:
    // key and condition (null: every record) are compiled in env from keyText and forText.
    BuildKeys(RecordEnvironment& env, const expr::Expression& key, std::string_view keyText,
              const expr::Expression* condition, std::string_view forText, KeyKind kind, std::size_t keyLen);

    // Whether record recno (its bytes in record) enters the tag; when it does, its key is in out.
    // Throws as the evaluator does.
    bool take(table::DbfTable& table, const table::RecordBuffer& record, std::uint32_t recno, std::string& out);

private:
    RecordEnvironment& m_env;
    const expr::Expression& m_key;
    const expr::Expression* m_condition;
    std::optional<DirectKey> m_direct;
    bool m_notDeleted = false;  // the condition is "!DELETED()", read off the record's mark
    KeyKind m_kind;
    std::size_t m_keyLen;
};

// Whether a condition text is "!DELETED()" (or ".NOT. DELETED()"): true exactly for the records
// not marked deleted.
bool isNotDeletedCondition(std::string_view forExpr);

}  // namespace bora::dbf::cdx
