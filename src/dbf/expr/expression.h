// SPDX-License-Identifier: MIT
// A compiled xBase expression: the key of an index, the condition of a view or a search filter.
#pragma once

#include "core/value.h"
#include "dbf/expr/environment.h"

#include <memory>
#include <string>
#include <string_view>

namespace bora::dbf::expr {

class Evaluator;

// Compiled once, evaluated many times. Copies share the compiled tree; evaluation does not
// change it, so one expression may be evaluated from several threads with their own environments.
class Expression {
public:
    // Compiles `text`. Fields and aliases are resolved through `env` now, functions through the
    // registry now (register program functions before compiling what calls them). `env` may be
    // null for a text that refers to no field.
    // Throws bora::Error, subsystem "EXPR": gencode::kSyntax for malformed text,
    // kNoVariable for an unknown field or alias, kNoFunction for an unknown function, kArgument
    // for a wrong number of arguments; the description gives the text and the 1-based column.
    static Expression compile(std::string_view text, Environment* env);

    // Evaluates against `env` (the environment given to compile, see Environment).
    // Throws bora::Error, subsystem "EXPR", gencode::kArgument when an operator or function
    // meets a value of the wrong type; errors of the environment and of program functions pass.
    Value evaluate(Environment& env) const;

    // Evaluates a condition. Throws as evaluate, and kArgument when the result is not logical.
    bool isTrue(Environment& env) const;

    const std::string& text() const;

    // The parsed tree in prefix form, e.g. "(.OR. A (.AND. B C))": what tests compare.
    std::string tree() const;

private:
    struct Compiled;
    explicit Expression(std::shared_ptr<const Compiled> compiled);
    std::shared_ptr<const Compiled> m_compiled;
};

} // namespace bora::dbf::expr
