// SPDX-License-Identifier: MIT
// The public face of the expression engine: compile once, evaluate per record.
#include "dbf/expr/expression.h"

#include "dbf/expr/expr_error.h"

#include "core/error.h"
#include "dbf/expr/compiler.h"
#include "dbf/expr/parser.h"

namespace bora::dbf::expr {

// Shared by every copy of an Expression: the source text for error reports, the printed tree
// returned by tree(), and the evaluator tree that compileTree built. It is held const behind a
// shared_ptr, so copying an Expression never recompiles.
struct Expression::Compiled {
    std::string text;
    std::string tree;
    std::unique_ptr<Evaluator> root;
};

Expression::Expression(std::shared_ptr<const Compiled> compiled) : m_compiled(std::move(compiled)) {}

Expression Expression::compile(std::string_view text, Environment* env)
{
    auto compiled = std::make_shared<Compiled>();
    compiled->text = std::string(text);
    const std::unique_ptr<Node> tree = parse(text);
    compiled->tree = printTree(*tree);
    // Fields are resolved through `env` here, while the parse tree still exists. The parse tree is
    // destroyed when compile returns; only its printed form is kept.
    compiled->root = compileTree(*tree, text, env);
    return Expression(std::move(compiled));
}

namespace {

// Evaluation errors of the language learn which expression raised them.
[[noreturn]] void throwWithText(ErrorInfo info, const std::string& text, const std::source_location& where)
{
    info.operation = excerpt(text);
    info.description += " in \"" + excerpt(text) + "\"";
    throw Error(std::move(info), where);
}

} // namespace

Value Expression::evaluate(Environment& env) const
{
    try {
        return m_compiled->root->eval(env);
    } catch (const Error& e) {
        // Only EXPR errors whose operation is still empty get the expression text added;
        // throwTypeMismatch sets no operation, so its errors qualify. Errors that already name a
        // text, and errors of other subsystems such as a read failure in the environment, are
        // rethrown unchanged.
        if (e.info().subsystem != "EXPR" || !e.info().operation.empty())
            throw;
        throwWithText(e.info(), m_compiled->text, e.where());
    }
}

bool Expression::isTrue(Environment& env) const
{
    const Value result = evaluate(env);
    if (result.isLogical())
        return result.logical();
    ErrorInfo info;
    info.subsystem = "EXPR";
    info.genCode = gencode::kArgument;
    // A condition that yields a number, text or date is refused rather than treated as true or
    // false; the message gives the result's type letter.
    info.description = std::string("argument error: condition of type ") + result.typeLetter();
    throwWithText(std::move(info), m_compiled->text, std::source_location::current());
}

const std::string& Expression::text() const { return m_compiled->text; }

std::string Expression::tree() const { return m_compiled->tree; }

} // namespace bora::dbf::expr
