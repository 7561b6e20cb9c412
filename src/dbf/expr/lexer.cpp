// SPDX-License-Identifier: MIT
// The tokeniser. Brackets always delimit text: the language has no arrays to subscript.
#include "dbf/expr/lexer.h"

#include "core/error.h"
#include "dbf/expr/expr_error.h"

#include <array>
#include <utility>

namespace bora::dbf::expr {
namespace {

// ASCII only, whatever the process locale: names are A-Z, 0-9 and _.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameStart(char c) { return isLetter(c) || c == '_'; }
bool isNameChar(char c) { return isNameStart(c) || isDigit(c); }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Upper-cases ASCII letters only, so the result does not depend on the process locale; for example
// "cliente" becomes "CLIENTE" and other bytes pass through unchanged.
std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// One spelling of a token: the exact characters to match and the kind they produce. Several
// spellings can share a kind, for example "!=", "<>" and "#".
struct Symbol {
    std::string_view text;
    TokenKind kind;
};

// Longest first, so that "==" wins over "=" and "->" over "-".
constexpr std::array kSymbols{
    Symbol{"==", TokenKind::ExactEqual}, Symbol{"!=", TokenKind::NotEqual}, Symbol{"<>", TokenKind::NotEqual},
    Symbol{"<=", TokenKind::LessEqual}, Symbol{">=", TokenKind::GreaterEqual}, Symbol{"->", TokenKind::Arrow},
    Symbol{"||", TokenKind::Bars},       Symbol{"#", TokenKind::NotEqual},    Symbol{"=", TokenKind::Equal},
    Symbol{"<", TokenKind::Less},        Symbol{">", TokenKind::Greater},     Symbol{"+", TokenKind::Plus},
    Symbol{"-", TokenKind::Minus},       Symbol{"*", TokenKind::Star},        Symbol{"/", TokenKind::Slash},
    Symbol{"%", TokenKind::Percent},     Symbol{"$", TokenKind::Contains},    Symbol{"!", TokenKind::Not},
    Symbol{"(", TokenKind::LeftParen},   Symbol{")", TokenKind::RightParen},  Symbol{",", TokenKind::Comma},
    Symbol{"{", TokenKind::LeftBrace},   Symbol{"}", TokenKind::RightBrace},
};

// A dot word is matched whole, from its dot to the next dot, after upper-casing. So ".and." and
// ".Or." are accepted, and ".Y." and ".N." are synonyms for true and false.
constexpr std::array kDotWords{
    Symbol{".AND.", TokenKind::And}, Symbol{".OR.", TokenKind::Or}, Symbol{".NOT.", TokenKind::Not},
    Symbol{".T.", TokenKind::True},  Symbol{".F.", TokenKind::False}, Symbol{".Y.", TokenKind::True},
    Symbol{".N.", TokenKind::False},
};

class Lexer {
public:
    explicit Lexer(std::string_view text) : m_text(text) {}

    std::vector<Token> run()
    {
        std::vector<Token> tokens;
        // Blanks only separate tokens and are dropped. A text that is empty or all blanks gives
        // just the End token.
        for (;;) {
            while (m_pos < m_text.size() && isBlank(m_text[m_pos]))
                ++m_pos;
            if (m_pos >= m_text.size())
                break;
            tokens.push_back(next());
        }
        // The End token sits one column past the last character, so an error at the end points
        // just after the text. For "A+" the End column is 3.
        tokens.push_back({TokenKind::End, {}, static_cast<int>(m_text.size()) + 1});
        return tokens;
    }

private:
    Token next()
    {
        const char c = m_text[m_pos];
        const int column = static_cast<int>(m_pos) + 1;
        if (isNameStart(c))
            return name(column);
        // A point followed by a digit starts a number (".5"); any other point starts a dot word.
        // The bound check keeps a trailing "." from reading past the text.
        if (isDigit(c) || (c == '.' && m_pos + 1 < m_text.size() && isDigit(m_text[m_pos + 1])))
            return number(column);
        if (c == '"' || c == '\'' || c == '[')
            return string(column, c == '[' ? ']' : c);
        if (c == '.')
            return dotWord(column);
        // The first spelling that matches wins. Because the two-character symbols are listed
        // first, "<=" never splits into "<" and "=".
        for (const Symbol& s : kSymbols) {
            if (m_text.substr(m_pos, s.text.size()) == s.text) {
                m_pos += s.text.size();
                return {s.kind, std::string(s.text), column};
            }
        }
        throwCompileError(gencode::kSyntax, m_text, column,
                          std::string("unexpected character '") + c + "'");
    }

    Token name(int column)
    {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && isNameChar(m_text[m_pos]))
            ++m_pos;
        return {TokenKind::Name, upper(m_text.substr(start, m_pos - start)), column};
    }

    Token number(int column)
    {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && isDigit(m_text[m_pos]))
            ++m_pos;
        // A point belongs to the number unless a letter follows: "1.AND." is 1 .AND.
        if (m_pos < m_text.size() && m_text[m_pos] == '.' &&
            !(m_pos + 1 < m_text.size() && isNameStart(m_text[m_pos + 1]))) {
            ++m_pos;
            while (m_pos < m_text.size() && isDigit(m_text[m_pos]))
                ++m_pos;
        }
        // The lexeme is kept as written, for example "12." or ".5"; the parser converts it to a
        // double. A second point starts a new token, so "1.5.3" lexes as 1.5 followed by .3.
        return {TokenKind::Number, std::string(m_text.substr(start, m_pos - start)), column};
    }

    Token string(int column, char close)
    {
        // There are no escapes: a literal ends at the first closing delimiter, so it cannot
        // contain that delimiter. Text holding a quote must use another delimiter, as in [it's].
        const std::size_t end = m_text.find(close, m_pos + 1);
        if (end == std::string_view::npos)
            throwCompileError(gencode::kSyntax, m_text, column,
                              std::string("expected the closing ") + close + " after the text that begins here");
        // The token text excludes both delimiters; "" and [] give an empty text.
        Token token{TokenKind::String, std::string(m_text.substr(m_pos + 1, end - m_pos - 1)), column};
        m_pos = end + 1;
        return token;
    }

    Token dotWord(int column)
    {
        // A point with no later point, or a word not in kDotWords such as ".X.", is reported at
        // the column of the opening point.
        const std::size_t end = m_text.find('.', m_pos + 1);
        if (end != std::string_view::npos) {
            const std::string word = upper(m_text.substr(m_pos, end - m_pos + 1));
            for (const Symbol& s : kDotWords) {
                if (word == s.text) {
                    m_pos = end + 1;
                    return {s.kind, word, column};
                }
            }
        }
        throwCompileError(gencode::kSyntax, m_text, column,
                          "expected .AND., .OR., .NOT., .T. or .F. after '.'");
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace

std::vector<Token> tokenize(std::string_view text) { return Lexer(text).run(); }

// Gives the wording used in the parser's "expected ... after ..." messages. A text literal is not
// quoted back, so a long literal does not swamp the message.
std::string describe(const Token& token)
{
    switch (token.kind) {
    case TokenKind::End: return "the end of the text";
    case TokenKind::Name: return "the name " + token.text;
    case TokenKind::Number: return "the number " + token.text;
    case TokenKind::String: return "a text literal";
    default: return "\"" + token.text + "\"";
    }
}

} // namespace bora::dbf::expr
