// SPDX-License-Identifier: MIT
// An in-memory stand-in for the workspace: named areas of named fields, a deleted mark, a record number.
#pragma once

#include "core/error.h"
#include "dbf/expr/environment.h"
#include "dbf/expr/expression.h"
#include "dbf/expr/text_case.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace bora::dbf::expr::fixture {

class TestEnvironment : public Environment {
public:
    // Sets a field of the bound area (alias empty) or of the area with that alias.
    void set(const std::string& alias, const std::string& name, Value value)
    {
        Area& area = areaNamed(upper(alias));
        for (auto& f : area.fields) {
            if (f.name == upper(name)) {
                f.value = std::move(value);
                return;
            }
        }
        area.fields.push_back({upper(name), std::move(value)});
    }
    void set(const std::string& name, Value value) { set("", name, std::move(value)); }

    void setDeleted(bool deleted) { m_deleted = deleted; }
    void setRecno(std::int64_t recno) { m_recno = recno; }
    int resolveCount() const { return m_resolveCount; }

    std::optional<FieldHandle> resolveField(std::string_view alias, std::string_view name) override
    {
        ++m_resolveCount;
        for (std::size_t a = 0; a < m_areas.size(); ++a) {
            if (m_areas[a].alias != upper(alias))
                continue;
            for (std::size_t f = 0; f < m_areas[a].fields.size(); ++f) {
                if (m_areas[a].fields[f].name == upper(name))
                    return FieldHandle{static_cast<std::int32_t>(a), static_cast<std::int32_t>(f)};
            }
        }
        return std::nullopt;
    }

    Value fieldValue(FieldHandle field) override { return m_areas[field.area].fields[field.field].value; }
    bool deleted() override { return m_deleted; }
    std::int64_t recno() override { return m_recno; }

private:
    struct Field {
        std::string name;
        Value value;
    };
    struct Area {
        std::string alias;
        std::vector<Field> fields;
    };

    static std::string upper(std::string_view s)
    {
        std::string out(s);
        upperAnsiInPlace(out);
        return out;
    }

    Area& areaNamed(const std::string& alias)
    {
        for (auto& a : m_areas) {
            if (a.alias == alias)
                return a;
        }
        return m_areas.emplace_back(Area{alias, {}});
    }

    std::vector<Area> m_areas;
    bool m_deleted = false;
    std::int64_t m_recno = 1;
    int m_resolveCount = 0;
};

// Compiles against `env` and evaluates once.
inline Value evaluate(std::string_view text, TestEnvironment& env)
{
    return Expression::compile(text, &env).evaluate(env);
}

inline Value evaluate(std::string_view text)
{
    TestEnvironment env;
    return evaluate(text, env);
}

// The error that compiling (and, when `run`, evaluating) the text raises; a test failure and an
// empty ErrorInfo when it raises none.
inline ErrorInfo errorOf(std::string_view text, Environment& env, bool run = false)
{
    try {
        const Expression e = Expression::compile(text, &env);
        if (run)
            e.evaluate(env);
    } catch (const Error& error) {
        return error.info();
    }
    ADD_FAILURE() << "no error from " << text;
    return {};
}

} // namespace bora::dbf::expr::fixture

namespace bora::dbf {

// Readable values in failure messages.
inline void PrintTo(const Value& v, std::ostream* os)
{
    switch (v.type()) {
    case Value::Type::Nil: *os << "NIL"; break;
    case Value::Type::Text: *os << '"' << v.text() << '"'; break;
    case Value::Type::Number: *os << v.number(); break;
    case Value::Type::Date: *os << "date " << v.date().toText(); break;
    case Value::Type::Logical: *os << (v.logical() ? ".T." : ".F."); break;
    }
}

} // namespace bora::dbf
