// SPDX-License-Identifier: MIT
#include "dbf/expr/expression.h"

#include "dbf/expr/registry.h"

#include "test_environment.h"

#include <gtest/gtest.h>

using namespace bora;
using namespace bora::dbf;
using namespace bora::dbf::expr;
using bora::dbf::expr::fixture::TestEnvironment;

namespace {

Date ymd(int y, int m, int d) { return *Date::fromYmd(y, m, d); }

// A document header with its customer and the delivery-note header the transfer view looks at.
TestEnvironment documentEnvironment()
{
    // Unaliased names are fields of the current record, and the two-argument set gives aliased
    // fields. The codes are padded texts, and GIACENZA 3 is below SCORTA 10.
    TestEnvironment env;
    env.set("codice", Value("        12"));
    env.set("data", Value(ymd(2017, 2, 10)));
    env.set("cliente", Value("Rossi Mario    "));
    env.set("descriz", Value("Viti e bulloni"));
    env.set("pagato", Value(false));
    env.set("giacenza", Value::fieldNumber(3, 5, 0));
    env.set("scorta", Value::fieldNumber(10, 5, 0));
    env.set("ordine", Value("         4"));
    env.set("ddt", Value(false));
    env.set("fattura", Value(false));
    env.set("prodotto", Value("Vite M6"));
    env.set("DDTCLI", "cliente", Value("ROSSI MARIO    "));
    env.set("FATTCLI", "cliente", Value("BIANCHI        "));
    return env;
}

// Each function is registered with its minimum and maximum argument counts;
// ConditionsTheSearchesBuild calls this before compiling any case that names them.
void registerProgramStandIns()
{
    // Stand-ins for the program's own functions, with their argument counts.
    registerFunction("SCADENZA", 0, 0, [](Environment&, std::span<const Value>) { return Value(ymd(2017, 3, 31)); });
    registerFunction("CLIEORDC", 1, 1, [](Environment&, std::span<const Value> args) {
        // Returns the customer that matches DDTCLI->cliente, but only for order "         4".
        return Value(args[0].text() == "         4" ? "ROSSI MARIO    " : "");
    });
    registerFunction("TIPOMAGA", 1, 1, [](Environment&, std::span<const Value> args) {
        // rfind at position 0 is a prefix test: "P" for texts starting with Vite, "S" otherwise.
        return Value(args[0].text().rfind("Vite", 0) == 0 ? "P" : "S");
    });
    registerFunction("INDETT", 2, 4, [](Environment&, std::span<const Value> args) {
        // true when the header 12 has a row with product VITE M6 or a description containing VITE
        const bool header = args[1].text() == "        12";
        // An argument left empty, as in INDETT(a, b, , "VITE"), arrives as NIL; the fourth
        // argument exists only when four are passed.
        const bool product = !args[2].isNil() && args[2].text() == "VITE M6";
        // The fourth argument is found as a substring of "VITI E VITE", so "VITE" matches and
        // "DADO" does not.
        const bool text = args.size() > 3 && !args[3].isNil() && std::string("VITI E VITE").find(args[3].text()) != std::string::npos;
        return Value(header && (product || text));
    });
}

} // namespace

TEST(Expression, UnknownFieldsAndAliasesFailAtCompileTime)
{
    TestEnvironment env = documentEnvironment();
    // Column 8 is the 1-based position where FIELD starts, and the field name is reported
    // upper-cased.
    ErrorInfo info = fixture::errorOf("UPPER( FIELD -> ragsoc )", env);
    EXPECT_EQ(info.genCode, gencode::kNoVariable);
    EXPECT_EQ(info.description, "unknown field RAGSOC at column 8 of \"UPPER( FIELD -> ragsoc )\"");
    // An unknown alias is reported together with its field, at column 10, where ORDICLI starts
    // after "codice = ".
    info = fixture::errorOf("codice = ORDICLI -> cliente", env);
    EXPECT_EQ(info.genCode, gencode::kNoVariable);
    EXPECT_EQ(info.description, "unknown alias or field ORDICLI->CLIENTE at column 10 of \"codice = ORDICLI -> cliente\"");
    // A known alias with an unknown field fails the same way.
    EXPECT_EQ(fixture::errorOf("DDTCLI -> numero", env).genCode, gencode::kNoVariable);
    // Without an environment, compiling refuses any field reference but still accepts expressions
    // that use none; STR of 3 is right-aligned in ten characters.
    EXPECT_THROW(Expression::compile("FIELD -> codice", nullptr), Error);
    EmptyEnvironment none;
    EXPECT_EQ(Expression::compile("STR( 1 + 2 )", nullptr).evaluate(none), Value("         3"));
    EXPECT_EQ(fixture::errorOf("x", none).genCode, gencode::kNoVariable);
}

TEST(Expression, FieldsResolveOnceIgnoringCase)
{
    TestEnvironment env = documentEnvironment();
    const Expression e = Expression::compile("field->CLIENTE + Cliente + ddtcli->Cliente", &env);
    // resolveCount counts name lookups made at compile time: one per reference, three here.
    const int resolved = env.resolveCount();
    EXPECT_EQ(resolved, 3);
    EXPECT_EQ(e.evaluate(env), Value("Rossi Mario    Rossi Mario    ROSSI MARIO    "));
    env.set("cliente", Value("Verdi          "));
    // A new value is seen without another lookup, because evaluation reads through what compile
    // resolved.
    EXPECT_EQ(e.evaluate(env), Value("Verdi          Verdi          ROSSI MARIO    "));
    EXPECT_EQ(env.resolveCount(), resolved);
    // tree() shows + grouped left to right with names upper-cased, while text() keeps the source
    // as written.
    EXPECT_EQ(e.tree(), "(+ (+ CLIENTE CLIENTE) DDTCLI->CLIENTE)");
    EXPECT_EQ(e.text(), "field->CLIENTE + Cliente + ddtcli->Cliente");
}

TEST(Expression, RecordFunctionsAskTheEnvironment)
{
    TestEnvironment env;
    env.setRecno(42);
    env.setDeleted(true);
    // DELETED() and RECNO() are asked of the environment at each evaluation, so the same compiled
    // expression flips when the flag changes.
    const Expression notDeleted = Expression::compile("!DELETED()", &env);
    EXPECT_FALSE(notDeleted.isTrue(env));
    env.setDeleted(false);
    EXPECT_TRUE(notDeleted.isTrue(env));
    EXPECT_EQ(fixture::evaluate("RECNO() + 1", env), Value(43.0));
}

TEST(Expression, EvaluationErrorsNameTheExpression)
{
    TestEnvironment env = documentEnvironment();
    // Adding text to a number compiles fine and fails only at evaluation, with the expression text
    // as the operation.
    const Expression sum = Expression::compile("FIELD -> cliente + FIELD -> giacenza", &env);
    try {
        sum.evaluate(env);
        ADD_FAILURE() << "evaluated";
    } catch (const Error& e) {
        EXPECT_EQ(e.info().genCode, gencode::kArgument);
        EXPECT_EQ(e.info().operation, "FIELD -> cliente + FIELD -> giacenza");
        EXPECT_EQ(e.info().description, "argument error: + of type C and N in \"FIELD -> cliente + FIELD -> giacenza\"");
    }
    const Expression notACondition = Expression::compile("FIELD -> cliente", &env);
    try {
        // isTrue refuses any result that is not logical.
        notACondition.isTrue(env);
        ADD_FAILURE() << "accepted a text as a condition";
    } catch (const Error& e) {
        EXPECT_EQ(e.info().genCode, gencode::kArgument);
        EXPECT_EQ(e.info().operation, "FIELD -> cliente");
    }
}

TEST(Expression, ConditionsTheSearchesBuild)
{
    registerProgramStandIns();
    struct Case {
        const char* text;
        bool expected;
    };
    // "ROSSI" is false but "ROSSI MARIO    X" is true, because only the right's 15 characters are
    // compared. The SCADENZA case holds for any today on or after 31/03/2017. A { || ... } code
    // block is accepted as a condition.
    static constexpr Case kCases[] = {
        // date range, customer, upper-cased as the searches hand them over
        {"CTOD( \"01/02/2017\" ) <= FIELD -> DATA .AND. CTOD( \"28/02/2017\" ) >= FIELD -> DATA", true},
        {"CTOD( \"11/02/2017\" ) <= FIELD -> DATA", false},
        {"CTOD( \"10/02/2017\" ) <= FIELD -> DATA .AND. CTOD( \"10/02/2017\" ) >= FIELD -> DATA", true},
        {"\"ROSSI MARIO    \" = UPPER( FIELD -> CLIENTE )", true},
        {"\"ROSSI\" = UPPER( FIELD -> CLIENTE )", false}, // the left is compared over the right's length
        {"\"ROSSI MARIO    X\" = UPPER( FIELD -> CLIENTE )", true},
        {"\"ROSSA\" = UPPER( FIELD -> CLIENTE )", false},
        {"\"VITI\" $ UPPER( FIELD -> DESCRIZ )", true},
        {"\"DADI\" $ UPPER( FIELD -> DESCRIZ )", false},
        {"FIELD -> giacenza < FIELD -> scorta", true},
        {"!FIELD -> PAGATO .AND. DATE() >= SCADENZA()", true},
        {"INDETT( 'FATTCLID', FIELD -> CODICE, \"VITE M6\" )", true},
        {"INDETT( 'FATTCLID', FIELD -> CODICE, , \"VITE\" )", true},
        {"INDETT( 'FATTCLID', FIELD -> CODICE, , \"DADO\" )", false},
        {"CLIEORDC( FIELD -> ordine ) = DDTCLI -> cliente .AND. !FIELD -> ddt .AND. TIPOMAGA( FIELD -> prodotto ) = \"P\"",
         true},
        {"CLIEORDC( FIELD -> ordine ) = FATTCLI -> cliente .AND. FIELD -> ddt .AND. !FIELD -> fattura", false},
        {"{ || \"VITI\" $ UPPER( FIELD -> DESCRIZ ) .and. !Deleted() }", true},
    };
    TestEnvironment env = documentEnvironment();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Expression::compile(c.text, &env).isTrue(env), c.expected);
    }
    // Once the record is marked deleted, !Deleted() makes the block false even though giacenza is
    // below scorta.
    env.setDeleted(true);
    EXPECT_FALSE(Expression::compile("{ || FIELD -> giacenza < FIELD -> scorta .and. !Deleted() }", &env).isTrue(env));
}
