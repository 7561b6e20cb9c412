// SPDX-License-Identifier: MIT
// Turns a parsed tree into a tree of evaluators bound to fields and functions.
#pragma once

#include "core/value.h"
#include "dbf/expr/ast.h"
#include "dbf/expr/environment.h"

#include <memory>
#include <string_view>

namespace bora::dbf::expr {

// One compiled node: evaluating it needs no name lookup.
class Evaluator {
public:
    virtual ~Evaluator() = default;
    virtual Value eval(Environment& env) const = 0;
};

// Resolves every field through `env` (which may be null when the tree has no field) and every
// function through the registry. .AND. and .OR. evaluate their right operand only when it
// decides the result; IIF evaluates only the chosen branch.
// Throws bora::Error (subsystem "EXPR"): kNoVariable for an unknown field or alias,
// kNoFunction for an unknown function, kArgument for a wrong number of arguments, each with
// the column of the name in `text`.
std::unique_ptr<Evaluator> compileTree(const Node& root, std::string_view text, Environment* env);

} // namespace bora::dbf::expr
