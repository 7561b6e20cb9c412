// SPDX-License-Identifier: MIT
// The parsed form of an expression, before it is compiled against an environment.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bora::dbf::expr {

enum class NodeKind {
    Number,  // `number`, written as `text`
    String,  // `text`
    Logical, // `logical`
    Nil,     // an omitted argument
    Field,   // `alias` -> `text`; alias empty for a bare name or FIELD ->
    Call,    // function `text` with `children` as arguments
    Unary,   // `op` applied to children[0]
    Binary,  // children[0] `op` children[1]
};

enum class Op {
    None,
    Add, Subtract, Multiply, Divide, Modulo,
    Equal, ExactEqual, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains,
    And, Or, Not, Negate, Plus,
};

struct Node {
    NodeKind kind = NodeKind::Nil;
    Op op = Op::None;
    std::string text;
    std::string alias;
    double number = 0.0;
    bool logical = false;
    int column = 0; // 1-based column where the node begins (a binary node: its operator)
    int height = 1; // levels from this node down to its deepest leaf
    std::vector<std::unique_ptr<Node>> children;
};

// The operator as the canonical tree shows it: "+", "==", "!=", ".AND.", ".NOT."...
std::string_view opName(Op op);

// Prefix form with one pair of parentheses per operator or call: "(- (- 1 2) 3)",
// "(UPPER RAGSOC)", "(INDETT \"FATTCLID\" CODICE NIL \"VITE\")", "DDTCLI->CLIENTE", ".T.".
std::string printTree(const Node& node);

} // namespace bora::dbf::expr
