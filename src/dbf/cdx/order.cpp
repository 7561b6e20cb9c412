// SPDX-License-Identifier: MIT
// Order: key evaluation through the compiled key expression, and scope bounds.
#include "dbf/cdx/order.h"

#include "core/error.h"

namespace bora::dbf::cdx {

KeyShape keyShapeOf(const expr::Expression& key, RecordEnvironment& env)
{
    table::RecordBuffer blank(env.area().table().header().recordLength);
    ImageScope scope(env, blank.bytes(), 0);
    // The key must give a value even over a record with no data in it; its kind and natural length
    // then fix the tag's shape, whatever the records later hold.
    const Value value = key.evaluate(env);
    if (value.isNil())
        throwEngineArgument("index key expression " + key.text() + " gives no value");
    return KeyShape{keyKindOf(value), naturalKeyLength(value)};
}

Order::Order(const std::string& path, RecordEnvironment& env, const CdxIndex::Options& options, bool maintained)
    : m_maintained(maintained)
{
    // The open calls back with the tag's stored spec; the callback compiles its key and FOR
    // expressions, keeping them in m_key and m_for, and reports the key's kind.
    m_index = CdxIndex::open(path, options, [&](const TagSpec& spec) {
        m_key = expr::Expression::compile(spec.keyExpr, &env);
        if (!spec.forExpr.empty())
            m_for = expr::Expression::compile(spec.forExpr, &env);
        return keyShapeOf(*m_key, env).kind;
    });
}

std::string Order::keyOf(RecordEnvironment& env) const
{
    return encodeKey(m_key->evaluate(env), spec().kind, spec().keyLen);
}

bool Order::accepts(RecordEnvironment& env) const
{
    return !m_for || m_for->isTrue(env);
}

void Order::setScope(const std::optional<Value>& top, const std::optional<Value>& bottom)
{
    m_topValue = top;
    m_bottomValue = bottom;
    // Both bounds are cleared first, so a bound left out of a new scope no longer applies.
    m_top.reset();
    m_bottom.reset();
    if (top)
        m_top = searchKey(*top, spec().kind, spec().keyLen);
    if (bottom)
        m_bottom = searchKey(*bottom, spec().kind, spec().keyLen);
}

bool Order::afterTop(const KeyEntry& entry) const
{
    // A prefix comparison: with a top of "SM", both "SMITH" and "SMALL" are at or after it, while
    // "SAND" is before it.
    return !m_top || entry.key.compare(0, m_top->size(), *m_top) >= 0;
}

bool Order::beforeBottom(const KeyEntry& entry) const
{
    return !m_bottom || entry.key.compare(0, m_bottom->size(), *m_bottom) <= 0;
}

std::optional<KeyEntry> Order::firstInScope()
{
    auto e = m_top ? m_index->firstAtLeast(*m_top) : m_index->first();
    // The first entry at or after top is turned down when it lies past bottom, so an empty range
    // gives nullopt.
    return e && beforeBottom(*e) ? e : std::nullopt;
}

std::optional<KeyEntry> Order::lastInScope()
{
    auto e = m_bottom ? m_index->lastAtMost(*m_bottom) : m_index->last();
    return e && afterTop(*e) ? e : std::nullopt;
}

}  // namespace bora::dbf::cdx
