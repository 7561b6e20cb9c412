// SPDX-License-Identifier: MIT
// One index order of a work area: an open index file, its compiled key and condition, its scopes.
#pragma once

#include "dbf/cdx/cdx_index.h"
#include "dbf/cdx/record_environment.h"
#include "dbf/expr/expression.h"

#include <memory>
#include <optional>
#include <string>

namespace bora::dbf::cdx {

class Order {
public:
    // Opens the index file at path and compiles its stored key and condition in env's area.
    // Throws bora::Error: open failures, damaged files, expressions that do not compile.
    Order(const std::string& path, RecordEnvironment& env, const CdxIndex::Options& options, bool maintained);

    const std::string& path() const { return m_index->path(); }
    const TagSpec& spec() const { return m_index->spec(); }
    CdxIndex& index() { return *m_index; }
    // False for a view index: built once, later writes add nothing to it (see OrderSet::createView).
    bool maintained() const { return m_maintained; }

    // The key of the record env currently evaluates, and whether it belongs in the tag.
    std::string keyOf(RecordEnvironment& env) const;
    bool accepts(RecordEnvironment& env) const;

    // Scopes as search keys (see searchKey); nullopt = open end.
    void setScope(const std::optional<Value>& top, const std::optional<Value>& bottom);
    const std::optional<Value>& topScope() const { return m_topValue; }
    const std::optional<Value>& bottomScope() const { return m_bottomValue; }
    // Whether an entry lies inside the scopes.
    bool afterTop(const KeyEntry& entry) const;
    bool beforeBottom(const KeyEntry& entry) const;
    // First and last entries inside the scopes.
    std::optional<KeyEntry> firstInScope();
    std::optional<KeyEntry> lastInScope();

private:
    std::unique_ptr<CdxIndex> m_index;
    std::optional<expr::Expression> m_key;
    std::optional<expr::Expression> m_for;
    bool m_maintained;
    std::optional<Value> m_topValue, m_bottomValue;
    std::optional<std::string> m_top, m_bottom;
};

// Kind and natural length of a key expression, from its value on a blank record of env's area.
struct KeyShape {
    KeyKind kind;
    std::size_t length;
};
KeyShape keyShapeOf(const expr::Expression& key, RecordEnvironment& env);

}  // namespace bora::dbf::cdx
