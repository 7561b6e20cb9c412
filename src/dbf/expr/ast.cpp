// SPDX-License-Identifier: MIT
// Printing of parsed trees, the form in which tests pin down precedence and associativity.
#include "dbf/expr/ast.h"

namespace bora::dbf::expr {
namespace {

std::string quoted(const std::string& text)
{
    // The first delimiter absent from the text is chosen: double quotes, then single quotes, then
    // brackets. For example, He said "hi" prints as 'He said "hi"'.
    if (text.find('"') == std::string::npos)
        return '"' + text + '"';
    if (text.find('\'') == std::string::npos)
        return '\'' + text + '\'';
    return '[' + text + ']';
}

} // namespace

std::string_view opName(Op op)
{
    switch (op) {
    case Op::Add: return "+";
    case Op::Subtract: return "-";
    case Op::Multiply: return "*";
    case Op::Divide: return "/";
    case Op::Modulo: return "%";
    case Op::Equal: return "=";
    case Op::ExactEqual: return "==";
    case Op::NotEqual: return "!=";
    case Op::Less: return "<";
    case Op::LessEqual: return "<=";
    case Op::Greater: return ">";
    case Op::GreaterEqual: return ">=";
    case Op::Contains: return "$";
    case Op::And: return ".AND.";
    case Op::Or: return ".OR.";
    case Op::Not: return ".NOT.";
    // Unary minus and plus print the same symbols as subtraction and addition; the number of
    // children in the printed tree tells them apart, as (- 1) against (- 1 2).
    case Op::Negate: return "-";
    case Op::Plus: return "+";
    case Op::None: break;
    }
    // Op::None gives "?".
    return "?";
}

std::string printTree(const Node& node)
{
    switch (node.kind) {
    case NodeKind::Number: return node.text;
    case NodeKind::String: return quoted(node.text);
    case NodeKind::Logical: return node.logical ? ".T." : ".F.";
    case NodeKind::Nil: return "NIL";
    case NodeKind::Field: return node.alias.empty() ? node.text : node.alias + "->" + node.text;
    case NodeKind::Call:
    case NodeKind::Unary:
    case NodeKind::Binary: break;
    }
    // Calls and operators print in prefix form: the call name or operator, then each child
    // separated by a space, all in parentheses. For example, a+b*c prints as (+ a (* b c)).
    std::string out = "(";
    out += node.kind == NodeKind::Call ? std::string_view(node.text) : opName(node.op);
    for (const auto& child : node.children)
        out += ' ' + printTree(*child);
    return out + ')';
}

} // namespace bora::dbf::expr
