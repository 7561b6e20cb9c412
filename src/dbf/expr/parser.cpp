// SPDX-License-Identifier: MIT
// Recursive-descent parser, one function per precedence level.
#include "dbf/expr/parser.h"

#include "core/error.h"
#include "dbf/expr/expr_error.h"
#include "dbf/expr/lexer.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace bora::dbf::expr {
namespace {

using NodePtr = std::unique_ptr<Node>;

// Returns Op::None for every token that is not relational, which ends the loop in relational().
// All relational operators share one precedence level and associate to the left: "A = B = C"
// parses as (= (= A B) C).
Op relationalOp(TokenKind kind)
{
    switch (kind) {
    case TokenKind::Equal: return Op::Equal;
    case TokenKind::ExactEqual: return Op::ExactEqual;
    case TokenKind::NotEqual: return Op::NotEqual;
    case TokenKind::Less: return Op::Less;
    case TokenKind::LessEqual: return Op::LessEqual;
    case TokenKind::Greater: return Op::Greater;
    case TokenKind::GreaterEqual: return Op::GreaterEqual;
    case TokenKind::Contains: return Op::Contains;
    default: return Op::None;
    }
}

// A node's height is one more than its highest child's. Storing it in each node lets chained()
// check a new operator in constant time instead of walking the subtree.
int heightOf(const Node& node)
{
    int height = 0;
    for (const auto& child : node.children)
        height = std::max(height, child->height);
    return height + 1;
}

NodePtr makeBinary(Op op, int column, NodePtr left, NodePtr right)
{
    auto node = std::make_unique<Node>();
    node->kind = NodeKind::Binary;
    node->op = op;
    node->column = column;
    node->children.push_back(std::move(left));
    node->children.push_back(std::move(right));
    node->height = heightOf(*node);
    return node;
}

NodePtr makeUnary(Op op, int column, NodePtr operand)
{
    auto node = std::make_unique<Node>();
    node->kind = NodeKind::Unary;
    node->op = op;
    node->column = column;
    node->children.push_back(std::move(operand));
    node->height = heightOf(*node);
    return node;
}

// Deeper nesting or longer texts than any key or condition needs are refused before the
// recursive passes over the tree (compiling, evaluating, freeing) can exhaust the stack.
constexpr int kMaxDepth = 200;
// The token count includes the End token. When it is exceeded, run() reports at the column of the
// first token past the limit; that element exists because the size exceeds the limit.
constexpr std::size_t kMaxTokens = 4096;
// An operator chain ("1+1+1...") is parsed by a loop but still gives a tree one level deeper per
// operator: trees higher than this are refused as they grow.
constexpr int kMaxHeight = 500;


class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text), m_tokens(tokenize(text)) {}

    NodePtr run()
    {
        if (m_tokens.size() > kMaxTokens)
            throwCompileError(gencode::kSyntax, m_text, m_tokens[kMaxTokens].column,
                              "expression longer than " + std::to_string(kMaxTokens) + " tokens");
        // A code block "{|| body}" compiles to its body alone. The bars must be empty, since "||"
        // is a single token and no parameters are read, and nothing may follow the closing brace.
        if (peek().kind == TokenKind::LeftBrace) {
            advance();
            expect(TokenKind::Bars, "\"||\"");
            NodePtr body = expression();
            expect(TokenKind::RightBrace, "\"}\"");
            expectEnd();
            return body;
        }
        NodePtr root = expression();
        expectEnd();
        return root;
    }

private:
    const Token& peek() const { return m_tokens[m_pos]; }
    const Token& advance() { return m_tokens[m_pos++]; }

    [[noreturn]] void fail(std::string_view what) const
    {
        // The error points at the token that could not be used and names the one before it. For "A
        // +", the message is "expected a value after \"+\"" at column 4, the End column.
        const std::string after = m_pos == 0 ? "at the start of the text" : "after " + describe(m_tokens[m_pos - 1]);
        throwCompileError(gencode::kSyntax, m_text, peek().column, "expected " + std::string(what) + " " + after);
    }

    void expect(TokenKind kind, std::string_view what)
    {
        if (peek().kind != kind)
            fail(what);
        advance();
    }

    void expectEnd()
    {
        if (peek().kind != TokenKind::End)
            fail("an operator or the end of the text");
    }

    // Counts one level of recursion for as long as it lives.
    class Nesting {
    public:
        // Depth grows on each expression(), parenthesis, argument and prefix operator, and shrinks
        // when the guard leaves scope, including during unwinding by an exception. It bounds
        // recursion that the height check cannot see before the child is built.
        explicit Nesting(Parser& parser) : m_parser(parser)
        {
            if (++m_parser.m_depth > kMaxDepth)
                throwCompileError(gencode::kSyntax, m_parser.m_text, m_parser.peek().column,
                                  "expression nested more than " + std::to_string(kMaxDepth) + " levels deep");
        }
        ~Nesting() { --m_parser.m_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& m_parser;
    };

    // Every link of an operator chain and every call is checked as it is made.
    NodePtr chained(NodePtr node)
    {
        // Called on each node as soon as it is built. For "1+1+...", the error comes at the
        // operator that makes the tree higher than kMaxHeight, with that operator's column.
        if (node->height > kMaxHeight)
            throwCompileError(gencode::kSyntax, m_text, node->column,
                              "expression more than " + std::to_string(kMaxHeight) + " operators deep");
        return node;
    }

    NodePtr expression()
    {
        // Only this entry point and the prefix operators count depth. The binary levels loop
        // rather than recurse on themselves, so their growth is bounded by the height check
        // instead.
        const Nesting nesting(*this);
        return orLevel();
    }

    NodePtr orLevel()
    {
        NodePtr left = andLevel();
        // Precedence, loosest first: .OR., .AND., .NOT., relational, additive, multiplicative,
        // prefix sign or negation, primary. Each loop builds a left-leaning tree, so "A .OR. B
        // .OR. C" is (.OR. (.OR. A B) C).
        while (peek().kind == TokenKind::Or) {
            const int column = advance().column;
            left = chained(makeBinary(Op::Or, column, std::move(left), andLevel()));
        }
        return left;
    }

    NodePtr andLevel()
    {
        NodePtr left = notLevel();
        while (peek().kind == TokenKind::And) {
            const int column = advance().column;
            left = chained(makeBinary(Op::And, column, std::move(left), notLevel()));
        }
        return left;
    }

    NodePtr notLevel()
    {
        // At this level "!" and .NOT. bind looser than comparisons: ".NOT. A = B" is .NOT. (A =
        // B). Inside an operand, unary() handles them instead.
        if (peek().kind == TokenKind::Not) {
            const Nesting nesting(*this);
            const int column = advance().column;
            return chained(makeUnary(Op::Not, column, notLevel()));
        }
        return relational();
    }

    NodePtr relational()
    {
        NodePtr left = additive();
        for (Op op; (op = relationalOp(peek().kind)) != Op::None;) {
            const int column = advance().column;
            left = chained(makeBinary(op, column, std::move(left), additive()));
        }
        return left;
    }

    NodePtr additive()
    {
        NodePtr left = term();
        // "+" and "-" share one level, so "1-2+3" is (1-2)+3, that is 2.
        while (peek().kind == TokenKind::Plus || peek().kind == TokenKind::Minus) {
            const Token& t = advance();
            const Op op = t.kind == TokenKind::Plus ? Op::Add : Op::Subtract;
            left = chained(makeBinary(op, t.column, std::move(left), term()));
        }
        return left;
    }

    NodePtr term()
    {
        NodePtr left = unary();
        for (;;) {
            const TokenKind k = peek().kind;
            const Op op = k == TokenKind::Star ? Op::Multiply
                        : k == TokenKind::Slash ? Op::Divide
                        : k == TokenKind::Percent ? Op::Modulo : Op::None;
            if (op == Op::None)
                return left;
            const int column = advance().column;
            left = chained(makeBinary(op, column, std::move(left), unary()));
        }
    }

    NodePtr unary()
    {
        const TokenKind k = peek().kind;
        // A negation met inside an operand ("a = !b") binds to that operand.
        if (k == TokenKind::Minus || k == TokenKind::Plus || k == TokenKind::Not) {
            const Nesting nesting(*this);
            const int column = advance().column;
            // Prefix operators nest by recursion, each counting one depth level: "--A" is (Negate
            // (Negate A)).
            const Op op = k == TokenKind::Minus ? Op::Negate : k == TokenKind::Plus ? Op::Plus : Op::Not;
            return chained(makeUnary(op, column, unary()));
        }
        return primary();
    }

    NodePtr primary();
    NodePtr literal(NodeKind kind);
    NodePtr nameOrCall();
    NodePtr call(const Token& name);

    std::string_view m_text;
    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
    int m_depth = 0;
};

NodePtr Parser::primary()
{
    switch (peek().kind) {
    case TokenKind::Number: return literal(NodeKind::Number);
    case TokenKind::String: return literal(NodeKind::String);
    case TokenKind::True:
    case TokenKind::False: {
        NodePtr node = literal(NodeKind::Logical);
        // literal() has already advanced, so the previous token is the logical literal itself.
        node->logical = m_tokens[m_pos - 1].kind == TokenKind::True;
        return node;
    }
    case TokenKind::LeftParen: {
        advance();
        // Parentheses create no node; they only group, and they count one nesting level through
        // expression().
        NodePtr inner = expression();
        expect(TokenKind::RightParen, "\")\"");
        return inner;
    }
    case TokenKind::Name: return nameOrCall();
    default: fail("a value");
    }
}

NodePtr Parser::literal(NodeKind kind)
{
    const Token& t = advance();
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->text = t.text;
    node->column = t.column;
    // The lexer reads no exponent, so an overflow means a long digit string. It is refused only
    // when a nonzero digit comes before the point, or when there is no point at all. A long
    // fraction such as "0.000…1" underflows and is accepted. For "0000", both finds return npos,
    // the comparison is false, and the number is accepted.
    if (kind == NodeKind::Number &&
        std::from_chars(t.text.data(), t.text.data() + t.text.size(), node->number).ec == std::errc::result_out_of_range &&
        t.text.find_first_of("123456789") < t.text.find('.'))
        throwCompileError(gencode::kSyntax, m_text, t.column, "number too large");  // a tiny one reads as 0
    return node;
}

NodePtr Parser::nameOrCall()
{
    // A "(" right after a name makes a function call, so a field name can never be followed
    // directly by a parenthesis.
    const Token& name = advance();
    if (peek().kind == TokenKind::LeftParen)
        return call(name);
    auto node = std::make_unique<Node>();
    node->kind = NodeKind::Field;
    node->column = name.column;
    // A bare name keeps an empty alias, which resolveField takes as the bound area.
    if (peek().kind != TokenKind::Arrow) {
        node->text = name.text;
        return node;
    }
    advance();
    if (peek().kind != TokenKind::Name)
        fail("a field name");
    // FIELD -> (and _FIELD ->) names the area the expression is evaluated for.
    if (name.text != "FIELD" && name.text != "_FIELD")
        node->alias = name.text;
    node->text = advance().text;
    return node;
}

NodePtr Parser::call(const Token& name)
{
    auto node = std::make_unique<Node>();
    node->kind = NodeKind::Call;
    node->text = name.text;
    node->column = name.column;
    advance(); // (
    // "F()" gives a call with no children. An empty argument is recorded only when a comma is
    // present.
    if (peek().kind == TokenKind::RightParen) {
        advance();
        return node;
    }
    for (;;) {
        const TokenKind k = peek().kind;
        if (k == TokenKind::Comma || k == TokenKind::RightParen) {
            // An empty argument, as in "F(,2)" or "F(1,)", becomes a node with default fields and
            // only its column set. This keeps later arguments in their positions for the compiler.
            auto omitted = std::make_unique<Node>();
            omitted->column = peek().column;
            node->children.push_back(std::move(omitted));
        } else {
            node->children.push_back(expression());
        }
        if (peek().kind == TokenKind::RightParen) {
            advance();
            // The call's height is set and checked only once the closing parenthesis is read. Each
            // argument went through expression(), so it was depth-checked as it was parsed.
            node->height = heightOf(*node);
            return chained(std::move(node));
        }
        // Anything else after an argument fails. For "F(1 2)", the error is expected "," or ")"
        // after the number 1, at the column of the 2.
        expect(TokenKind::Comma, "\",\" or \")\"");
    }
}

} // namespace

std::unique_ptr<Node> parse(std::string_view text) { return Parser(text).run(); }

} // namespace bora::dbf::expr
