// SPDX-License-Identifier: MIT
// The evaluator nodes and the pass that builds them from the parsed tree.
#include "dbf/expr/compiler.h"

#include "core/error.h"
#include "dbf/expr/expr_error.h"
#include "dbf/expr/operators.h"
#include "dbf/expr/registry.h"

#include <array>
#include <vector>

namespace bora::dbf::expr {
namespace {

using EvalPtr = std::unique_ptr<Evaluator>;

// Holds a literal, or the result of a fold. foldConstant recognises an operand as constant only
// when it is this class.
class ConstantEval final : public Evaluator {
public:
    explicit ConstantEval(Value value) : m_value(std::move(value)) {}
    Value eval(Environment&) const override { return m_value; }

private:
    Value m_value;
};

class FieldEval final : public Evaluator {
public:
    explicit FieldEval(FieldHandle field) : m_field(field) {}
    // The field is read through the environment on every evaluation, so the value follows the
    // current record.
    Value eval(Environment& env) const override { return env.fieldValue(m_field); }

private:
    FieldHandle m_field;
};

class UnaryEval final : public Evaluator {
public:
    UnaryEval(Op op, EvalPtr operand) : m_op(op), m_operand(std::move(operand)) {}
    // Operator semantics and type errors come from applyUnary.
    Value eval(Environment& env) const override { return applyUnary(m_op, m_operand->eval(env)); }

private:
    Op m_op;
    EvalPtr m_operand;
};

class BinaryEval final : public Evaluator {
public:
    BinaryEval(Op op, EvalPtr left, EvalPtr right) : m_op(op), m_left(std::move(left)), m_right(std::move(right)) {}
    Value eval(Environment& env) const override
    {
        // The left operand is named first so that it is evaluated before the right one. The order
        // of evaluation of function arguments is unspecified in C++.
        const Value left = m_left->eval(env);
        return applyBinary(m_op, left, m_right->eval(env));
    }

private:
    Op m_op;
    EvalPtr m_left;
    EvalPtr m_right;
};

// .AND. / .OR.: the right operand is evaluated only when the left one does not decide.
class LogicalEval final : public Evaluator {
public:
    LogicalEval(Op op, EvalPtr left, EvalPtr right) : m_op(op), m_left(std::move(left)), m_right(std::move(right)) {}
    Value eval(Environment& env) const override
    {
        const std::string_view name = opName(m_op);
        const bool left = requireLogical(m_left->eval(env), name);
        // `m_op == Op::Or` is the value that decides the result. For .OR., a true left operand
        // returns .T. at once; for .AND., a false one returns .F. Otherwise the result is the
        // right operand, which must also be logical.
        if (left == (m_op == Op::Or))
            return left;
        return requireLogical(m_right->eval(env), name);
    }

private:
    Op m_op;
    EvalPtr m_left;
    EvalPtr m_right;
};

class IifEval final : public Evaluator {
public:
    IifEval(EvalPtr condition, EvalPtr whenTrue, EvalPtr whenFalse)
        : m_condition(std::move(condition)), m_true(std::move(whenTrue)), m_false(std::move(whenFalse)) {}
    Value eval(Environment& env) const override
    {
        // Only the chosen branch is evaluated, so an error or a field read in the other branch
        // never happens.
        return requireLogical(m_condition->eval(env), "IIF") ? m_true->eval(env) : m_false->eval(env);
    }

private:
    EvalPtr m_condition;
    EvalPtr m_true;
    EvalPtr m_false;
};

class CallEval final : public Evaluator {
public:
    CallEval(const FunctionInfo* function, std::vector<EvalPtr> args) : m_function(function), m_args(std::move(args)) {}
    Value eval(Environment& env) const override
    {
        // Arguments live on the stack for the common short calls: keys evaluate per record.
        constexpr std::size_t kInline = 4;
        // With at most four arguments, the values sit in a fixed array. Slots past m_args.size()
        // stay default-constructed and are left out of the span.
        if (m_args.size() <= kInline) {
            std::array<Value, kInline> values;
            for (std::size_t i = 0; i < m_args.size(); ++i)
                values[i] = m_args[i]->eval(env);
            return m_function->call(env, std::span<const Value>(values.data(), m_args.size()));
        }
        // With more than four arguments, a vector is built instead.
        std::vector<Value> values;
        values.reserve(m_args.size());
        for (const auto& arg : m_args)
            values.push_back(arg->eval(env));
        return m_function->call(env, values);
    }

private:
    const FunctionInfo* m_function;
    std::vector<EvalPtr> m_args;
};

// Built-ins whose result depends on more than their arguments: never computed in advance.
bool dependsOnState(std::string_view name) { return name == "DATE" || name == "DELETED" || name == "RECNO"; }

// A built-in call on constant arguments, or an operator on constants, computed once now. When
// that raises an error the node is kept, so the error comes at evaluation as usual.
EvalPtr foldConstant(EvalPtr node, const std::vector<const Evaluator*>& operands)
{
    // Folding happens only when every operand is a ConstantEval. Any other operand means the
    // result depends on a field or on state.
    for (const Evaluator* operand : operands) {
        if (!dynamic_cast<const ConstantEval*>(operand))
            return node;
    }
    // With constant operands, no field is read, so an empty environment is enough.
    EmptyEnvironment none;
    try {
        return std::make_unique<ConstantEval>(node->eval(none));
    } catch (const Error&) {
        return node;
    }
}

class Compiler {
public:
    Compiler(std::string_view text, Environment* env) : m_text(text), m_env(env) {}

    EvalPtr compile(const Node& node)
    {
        switch (node.kind) {
        // Literals become constants directly, with no folding needed.
        case NodeKind::Number: return std::make_unique<ConstantEval>(Value(node.number));
        case NodeKind::String: return std::make_unique<ConstantEval>(Value(node.text));
        case NodeKind::Logical: return std::make_unique<ConstantEval>(Value(node.logical));
        case NodeKind::Nil: return std::make_unique<ConstantEval>(Value());
        case NodeKind::Field: return field(node);
        case NodeKind::Call: return call(node);
        case NodeKind::Unary: {
            // The raw pointer is taken before the operand is moved into UnaryEval. Moving the
            // unique_ptr does not move the object, so the pointer still names the operand.
            EvalPtr operand = compile(*node.children[0]);
            const Evaluator* raw = operand.get();
            return foldConstant(std::make_unique<UnaryEval>(node.op, std::move(operand)), {raw});
        }
        case NodeKind::Binary: break;
        }
        // Both operands are compiled before the node is chosen. This means an error in the left
        // subtree is reported before one in the right subtree.
        EvalPtr left = compile(*node.children[0]);
        EvalPtr right = compile(*node.children[1]);
        const std::vector<const Evaluator*> operands{left.get(), right.get()};
        // .AND. and .OR. get the short-circuit node. Every other binary operator evaluates both
        // sides.
        if (node.op == Op::And || node.op == Op::Or)
            return foldConstant(std::make_unique<LogicalEval>(node.op, std::move(left), std::move(right)), operands);
        return foldConstant(std::make_unique<BinaryEval>(node.op, std::move(left), std::move(right)), operands);
    }

private:
    EvalPtr field(const Node& node)
    {
        std::optional<FieldHandle> handle;
        // With no environment, the handle stays empty and any field is reported as unknown.
        if (m_env)
            handle = m_env->resolveField(node.alias, node.text);
        if (!handle) {
            const std::string what = node.alias.empty() ? "unknown field " + node.text
                                                        : "unknown alias or field " + node.alias + "->" + node.text;
            // For example, a missing CLIENTE under alias DDTCLI gives "unknown alias or field
            // DDTCLI->CLIENTE" at the node's column.
            throwCompileError(gencode::kNoVariable, m_text, node.column, what);
        }
        return std::make_unique<FieldEval>(*handle);
    }

    EvalPtr call(const Node& node)
    {
        const FunctionInfo* function = findFunction(node.text);
        if (!function)
            throwCompileError(gencode::kNoFunction, m_text, node.column, "unknown function " + node.text);
        const int count = static_cast<int>(node.children.size());
        // The count is checked before any argument is compiled. SUBSTR with one argument gives
        // "SUBSTR takes 2 to 3 arguments, not 1", and LEN with two gives "LEN takes 1 argument,
        // not 2".
        if (count < function->minArgs || count > function->maxArgs) {
            const std::string range = function->minArgs == function->maxArgs
                                          ? std::to_string(function->minArgs)
                                          : std::to_string(function->minArgs) + " to " + std::to_string(function->maxArgs);
            throwCompileError(gencode::kArgument, m_text, node.column,
                              node.text + " takes " + range + (range == "1" ? " argument" : " arguments") +
                                  ", not " + std::to_string(count));
        }
        std::vector<EvalPtr> args;
        for (const auto& child : node.children)
            args.push_back(compile(*child));
        // Optional arguments the call leaves out arrive as Nil.
        while (static_cast<int>(args.size()) < function->maxArgs)
            args.push_back(std::make_unique<ConstantEval>(Value()));
        // IIF arrives here with exactly three evaluators, because its count bounds are 3 to 3. It
        // is not folded.
        if (function->name == "IIF")
            return std::make_unique<IifEval>(std::move(args[0]), std::move(args[1]), std::move(args[2]));
        // The pointers are collected before `args` is moved into CallEval. They stay valid because
        // only the owning pointers move.
        std::vector<const Evaluator*> operands;
        for (const auto& arg : args)
            operands.push_back(arg.get());
        auto callNode = std::make_unique<CallEval>(function, std::move(args));
        // Program functions may read tables: only built-ins are computed in advance.
        if (!function->builtin || dependsOnState(function->name))
            return callNode;
        // A built-in with constant arguments, such as UPPER("a"), becomes a single ConstantEval
        // holding its result.
        return foldConstant(std::move(callNode), operands);
    }

    std::string_view m_text;
    Environment* m_env;
};

} // namespace

// A new Compiler is made for each call. `text` is used only for the column-bearing error messages,
// and `env` only to resolve fields.
std::unique_ptr<Evaluator> compileTree(const Node& root, std::string_view text, Environment* env)
{
    return Compiler(text, env).compile(root);
}

} // namespace bora::dbf::expr
