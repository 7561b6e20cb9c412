// SPDX-License-Identifier: MIT
// Splits expression text into tokens: names, literals, operators and the dot keywords.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bora::dbf::expr {

enum class TokenKind {
    Name,      // identifier, upper-cased in `text`
    Number,    // decimal literal as written
    String,    // text literal, `text` holds its bytes without the delimiters
    True,      // .T. / .Y.
    False,     // .F. / .N.
    And,       // .AND.
    Or,        // .OR.
    Not,       // .NOT. or !
    Plus, Minus, Star, Slash, Percent,
    Equal,     // =
    ExactEqual, // ==
    NotEqual,  // != <> #
    Less, LessEqual, Greater, GreaterEqual,
    Contains,  // $
    Arrow,     // ->
    LeftParen, RightParen, Comma,
    LeftBrace, RightBrace, Bars, // { || } of a code block
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text; // the lexeme as written (names upper-cased, literals without delimiters)
    int column = 0;   // 1-based column of the first character
};

// Tokenises the whole text, ending with an End token.
// Throws bora::Error (gencode::kSyntax) at the first character that starts no token.
std::vector<Token> tokenize(std::string_view text);

// How a token is shown in messages: "\"->\"", "the name CLIENTE", "the end of the text".
std::string describe(const Token& token);

} // namespace bora::dbf::expr
