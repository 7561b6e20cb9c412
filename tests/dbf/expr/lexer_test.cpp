// SPDX-License-Identifier: MIT
#include "dbf/expr/lexer.h"

#include <gtest/gtest.h>

using namespace bora;
using namespace bora::dbf::expr;

namespace {

// The collected kinds include the End token that closes every token list, which is why each
// expected list ends with K::End.
std::vector<TokenKind> kinds(std::string_view text)
{
    std::vector<TokenKind> out;
    for (const Token& t : tokenize(text))
        out.push_back(t.kind);
    return out;
}

} // namespace

TEST(Lexer, ReadsEveryOperatorAndDelimiter)
{
    using K = TokenKind;
    // A lone "=" is Equal, while "==" is ExactEqual; "!=", "<>" and "#" all give the same NotEqual
    // kind.
    EXPECT_EQ(kinds("a->b == != <> # <= >= < > = $ + - * / % ( , ) { || }"),
              (std::vector<K>{K::Name, K::Arrow, K::Name, K::ExactEqual, K::NotEqual, K::NotEqual, K::NotEqual,
                              K::LessEqual, K::GreaterEqual, K::Less, K::Greater, K::Equal, K::Contains, K::Plus,
                              K::Minus, K::Star, K::Slash, K::Percent, K::LeftParen, K::Comma, K::RightParen,
                              K::LeftBrace, K::Bars, K::RightBrace, K::End}));
    // Dot words are read without regard to case; .Y. and .N. are further spellings of true and
    // false, and "!" is the same token as .NOT.
    EXPECT_EQ(kinds(".t. .F. .y. .N. .and. .Or. .NOT. !"),
              (std::vector<K>{K::True, K::False, K::True, K::False, K::And, K::Or, K::Not, K::Not, K::End}));
}

TEST(Lexer, LiteralsKeepTheirBytesAndColumns)
{
    const auto tokens = tokenize("\"a'b\" 'c\"d' [e\"'f] 1.5 .25 7. x_1");
    // Seven literals plus the End token.
    ASSERT_EQ(tokens.size(), 8u);
    EXPECT_EQ(tokens[0].text, "a'b");
    EXPECT_EQ(tokens[1].text, "c\"d");
    EXPECT_EQ(tokens[2].text, "e\"'f");
    // Columns count from 1: the two quoted texts and their spaces take 12 bytes, so "[" is at 13.
    EXPECT_EQ(tokens[2].column, 13);
    EXPECT_EQ(tokens[3].text, "1.5");
    EXPECT_EQ(tokens[4].text, ".25");
    EXPECT_EQ(tokens[5].text, "7.");
    // A trailing dot stays part of the number instead of starting a dot word.
    EXPECT_EQ(tokens[5].kind, TokenKind::Number);
}

TEST(Lexer, NamesAreUpperCasedAndNumbersStopBeforeDotWords)
{
    const auto tokens = tokenize("Field->Ragsoc 1.AND.2");
    EXPECT_EQ(tokens[0].text, "FIELD");
    EXPECT_EQ(tokens[2].text, "RAGSOC");
    // The number stops before ".AND.", so "1." is not read as a number followed by "AND.2".
    EXPECT_EQ(tokens[3].text, "1");
    EXPECT_EQ(tokens[4].kind, TokenKind::And);
    EXPECT_EQ(tokens[5].text, "2");
}
