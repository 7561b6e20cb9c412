// SPDX-License-Identifier: MIT
#include "dbf/expr/parser.h"

#include "core/error.h"

#include <gtest/gtest.h>

using namespace bora;
using namespace bora::dbf;
using namespace bora::dbf::expr;

namespace {

struct TreeCase {
    const char* text;
    const char* tree;
};

struct SyntaxCase {
    const char* text;
    // Columns count from 1.
    int column;
    const char* message;
};

} // namespace

TEST(Parser, MalformedTextStopsAtTheFirstErrorWithItsColumn)
{
    // The column points where the missing part was expected, so "1 +" reports column 4, one past
    // the end. An unclosed text reports the column of its opening quote. Byte E0 is refused inside
    // a name whatever the locale.
    static constexpr SyntaxCase kCases[] = {
        {"", 1, "expected a value at the start of the text"},
        {")", 1, "expected a value at the start of the text"},
        {"1 +", 4, "expected a value after \"+\""},
        {"x = ", 5, "expected a value after \"=\""},
        {"UPPER( FIELD -> )", 17, "expected a field name after \"->\""},
        {"UPPER( x", 9, "expected \",\" or \")\" after the name X"},
        {"F( a b )", 6, "expected \",\" or \")\" after the name A"},
        {"(1 + 2", 7, "expected \")\" after the number 2"},
        {"a b", 3, "expected an operator or the end of the text after the name A"},
        {"a .AND. 'x' 'y'", 13, "expected an operator or the end of the text after a text literal"},
        {"\"abc", 1, "expected the closing \" after the text that begins here"},
        {"x = [abc", 5, "expected the closing ] after the text that begins here"},
        {"x .ANDY. y", 3, "expected .AND., .OR., .NOT., .T. or .F. after '.'"},
        {"x & y", 3, "unexpected character '&'"},
        {"x := 1", 3, "unexpected character ':'"},
        {"{ x }", 3, "expected \"||\" after \"{\""},
        {"{ || x", 7, "expected \"}\" after the name X"},
        {"{ || x } y", 10, "expected an operator or the end of the text after \"}\""},
        {"a -> 1", 6, "expected a field name after \"->\""},
        {"citt\xE0 = 1", 5, "unexpected character '\xE0'"}, // names are ASCII whatever the locale
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        try {
            parse(c.text);
            // Reached only when parse returns without throwing.
            ADD_FAILURE() << "parsed";
        } catch (const Error& e) {
            EXPECT_EQ(e.info().subsystem, "EXPR");
            EXPECT_EQ(e.info().genCode, gencode::kSyntax);
            // The description is the message followed by " at column N of " and the quoted text.
            EXPECT_EQ(e.info().description, std::string(c.message) + " at column " + std::to_string(c.column) +
                                                " of \"" + c.text + "\"");
            EXPECT_EQ(e.info().operation, c.text);
        }
    }
}

TEST(Parser, DeepNestingIsRefusedNotOverflowed)
{
    // Both texts nest 300 levels deep, past the limit of 200; repeated negations count as nesting
    // just as parentheses do.
    const std::string deep = std::string(300, '(') + "1" + std::string(300, ')');
    const std::string negations = std::string(300, '!') + ".T.";
    for (const std::string& text : {deep, negations}) {
        try {
            parse(text);
            ADD_FAILURE() << "parsed";
        } catch (const Error& e) {
            EXPECT_EQ(e.info().genCode, gencode::kSyntax);
            EXPECT_NE(e.info().description.find("nested more than 200 levels"), std::string::npos);
        }
    }
    // Fifty levels are accepted, and the parentheses leave no trace in the tree.
    EXPECT_EQ(printTree(*parse(std::string(50, '(') + "1" + std::string(50, ')'))), "1");
    // 200001 one-byte tokens with no nesting, so the token limit fires: token 4097 is also at
    // column 4097.
    std::string chain = "1";
    for (int i = 0; i < 100000; ++i)
        chain += "+1";
    try {
        parse(chain);
        ADD_FAILURE() << "parsed";
    } catch (const Error& e) {
        // Only the first 53 bytes are compared, which stops just before the quoted text.
        EXPECT_EQ(e.info().description.substr(0, 53), "expression longer than 4096 tokens at column 4097 of ");
    }
}

TEST(Parser, TreesShowPrecedenceAndAssociativity)
{
    // Cases: "-" and "/" group from the left, and %, * and / share one level. .AND. binds tighter
    // than .OR. "!" binds looser than a comparison ("!a = b" negates the comparison) but tighter
    // than .AND. All comparisons share one level, grouped from the left. Omitted arguments print
    // as NIL. An alias stays before "->", but FIELD and _FIELD are dropped. A code block leaves
    // only its body. A text prints with a delimiter it does not contain, so brackets are used when
    // it holds both quotes.
    static constexpr TreeCase kCases[] = {
        {"1 - 2 - 3", "(- (- 1 2) 3)"},
        {"8 / 4 / 2", "(/ (/ 8 4) 2)"},
        {"a % b / c", "(/ (% A B) C)"},
        {"1 + 2 * 3", "(+ 1 (* 2 3))"},
        {"(1 + 2) * 3", "(* (+ 1 2) 3)"},
        {"-2 * -x", "(* (- 2) (- X))"},
        {"- - 1", "(- (- 1))"},
        {"+1", "(+ 1)"},
        {"a .OR. b .AND. c", "(.OR. A (.AND. B C))"},
        {"a .AND. b .OR. c", "(.OR. (.AND. A B) C)"},
        {"a .or. b .or. c", "(.OR. (.OR. A B) C)"},
        {"!a .AND. b", "(.AND. (.NOT. A) B)"},
        {"!a = b", "(.NOT. (= A B))"},
        {".NOT. .not. x", "(.NOT. (.NOT. X))"},
        {"a = !b", "(= A (.NOT. B))"},
        {"a = b + c", "(= A (+ B C))"},
        {"a < b = c", "(= (< A B) C)"},
        {"a <> b # c != d", "(!= (!= (!= A B) C) D)"},
        {"a == b", "(== A B)"},
        {"a <= b .AND. c >= d", "(.AND. (<= A B) (>= C D))"},
        {"1.AND.2", "(.AND. 1 2)"},
        {".T. .OR. .f.", "(.OR. .T. .F.)"},
        {"a\t.AND.\r\nb", "(.AND. A B)"},
        {"'x' $ UPPER( FIELD -> descriz ) .AND. y", "(.AND. ($ \"x\" (UPPER DESCRIZ)) Y)"},
        {"INDETT( 'FATTCLID', FIELD -> codice, , \"VITE\" )", "(INDETT \"FATTCLID\" CODICE NIL \"VITE\")"},
        {"f()", "(F)"},
        {"f( , )", "(F NIL NIL)"},
        {"f( a, )", "(F A NIL)"},
        {"ddtcli -> cliente", "DDTCLI->CLIENTE"},
        {"_field->x", "X"},
        {"Field->x", "X"},
        {"{ || a .and. !Deleted() }", "(.AND. A (.NOT. (DELETED)))"},
        {"\"a\" + [\"] + 'b'", "(+ (+ \"a\" '\"') \"b\")"},
        {"[it's \"x\"]", "[it's \"x\"]"},
        {"STR( YEAR( FIELD -> data ), 4 ) + STR( FIELD -> numero )", "(+ (STR (YEAR DATA) 4) (STR NUMERO))"},
        {"!FIELD -> pagato .AND. DATE() >= SCADENZA() .AND. \"ROSSI\" = UPPER( FIELD -> cliente )",
         "(.AND. (.AND. (.NOT. PAGATO) (>= (DATE) (SCADENZA))) (= \"ROSSI\" (UPPER CLIENTE)))"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(printTree(*parse(c.text)), c.tree);
    }
}
