// SPDX-License-Identifier: MIT
#include "dbf/expr/registry.h"

#include "dbf/expr/builtins/builtin_table.h"

#include "test_environment.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace bora;
using namespace bora::dbf;
using namespace bora::dbf::expr;
using bora::dbf::expr::fixture::TestEnvironment;

TEST(Registry, BuiltinTableIsSortedWithoutDuplicates)
{
    // The table must have entries, or the loop would check nothing.
    const auto table = builtins::builtinTable();
    ASSERT_FALSE(table.empty());
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(std::string(table[i].name));
        EXPECT_LE(table[i].minArgs, table[i].maxArgs);
        if (i > 0) {
            // Strictly increasing names prove the table is sorted and holds no duplicate.
            EXPECT_LT(table[i - 1].name, table[i].name);
        }
        // Names hold no lower-case ASCII letters.
        for (char c : table[i].name)
            EXPECT_FALSE(c >= 'a' && c <= 'z');
        // findFunction must find every entry under its own name.
        EXPECT_EQ(findFunction(table[i].name)->name, table[i].name);
    }
}

TEST(Registry, UnknownFunctionsAndWrongCountsFailAtCompileTime)
{
    TestEnvironment env;
    env.set("a", Value(1));
    // Without run, the error comes from compiling; column 5 is where the unknown name starts.
    ErrorInfo info = fixture::errorOf("a + NOSUCHFN( 1 )", env);
    EXPECT_EQ(info.genCode, gencode::kNoFunction);
    EXPECT_EQ(info.description, "unknown function NOSUCHFN at column 5 of \"a + NOSUCHFN( 1 )\"");
    info = fixture::errorOf("STR( 1, 2, 3, 4 )", env);
    EXPECT_EQ(info.genCode, gencode::kArgument);
    // The message gives the accepted range and the count that was passed.
    EXPECT_EQ(info.description, "STR takes 1 to 3 arguments, not 4 at column 1 of \"STR( 1, 2, 3, 4 )\"");
    info = fixture::errorOf("1 + upper()", env);
    // A fixed count of one is worded in the singular, and a lower-case call is reported by its
    // upper-cased name.
    EXPECT_EQ(info.description, "UPPER takes 1 argument, not 0 at column 5 of \"1 + upper()\"");
    // DELETED takes no arguments.
    EXPECT_EQ(fixture::errorOf("DELETED( a )", env).genCode, gencode::kArgument);
}

TEST(Registry, ProgramFunctionsGetOmittedArgumentsAsNil)
{
    std::vector<Value> received;
    // Registered in mixed case, the function is found in any case, as the calls below show.
    registerFunction("Rtest_Record", 1, 4, [&received](Environment&, std::span<const Value> args) {
        received.assign(args.begin(), args.end());
        return Value(true);
    });
    TestEnvironment env;
    env.set("codice", Value("         7"));
    EXPECT_EQ(fixture::evaluate("rtest_record( 'FATTCLID', FIELD -> codice, , \"VITE\" )", env), Value(true));
    // The empty place between commas arrives as a NIL Value.
    EXPECT_EQ(received, (std::vector<Value>{Value("FATTCLID"), Value("         7"), Value(), Value("VITE")}));
    fixture::evaluate("RTEST_RECORD( 'X' )", env);
    // Missing trailing arguments are filled with NIL up to the maximum of 4, so the callback
    // always gets four values.
    EXPECT_EQ(received, (std::vector<Value>{Value("X"), Value(), Value(), Value()}));
    // Fewer than the minimum of 1 fails on compiling.
    EXPECT_EQ(fixture::errorOf("RTEST_RECORD()", env).genCode, gencode::kArgument);
}

TEST(Registry, ProgramFunctionsRunAtEveryEvaluation)
{
    int calls = 0;
    registerFunction("RTEST_COUNT", 1, 1, [&calls](Environment&, std::span<const Value>) { return Value(++calls); });
    TestEnvironment env;
    const Expression e = Expression::compile("RTEST_COUNT( 'CLIENTI' ) + 0", &env);
    // Compiling does not call the function.
    EXPECT_EQ(calls, 0);
    e.evaluate(env);
    // The second evaluation calls again and gives 2, so results are not kept between evaluations.
    EXPECT_EQ(e.evaluate(env), Value(2.0));
}

TEST(Registry, ReRegisteringAffectsLaterCompilesOnly)
{
    registerFunction("RTEST_VERSION", 0, 0, [](Environment&, std::span<const Value>) { return Value(1); });
    TestEnvironment env;
    const Expression first = Expression::compile("RTEST_VERSION()", &env);
    // Re-registering under another case replaces the same name.
    registerFunction("rtest_version", 0, 0, [](Environment&, std::span<const Value>) { return Value(2); });
    // The expression compiled earlier keeps the function it was bound to.
    EXPECT_EQ(first.evaluate(env), Value(1));
    EXPECT_EQ(fixture::evaluate("RTEST_VERSION()", env), Value(2));
}

TEST(Registry, BuiltinsAndBadRegistrationsAreRefused)
{
    const Function f = [](Environment&, std::span<const Value>) { return Value(); };
    // A built-in name is refused whatever its case, as are an empty name, a minimum above the
    // maximum and an empty callback.
    EXPECT_THROW(registerFunction("upper", 1, 1, f), std::invalid_argument);
    EXPECT_THROW(registerFunction("", 0, 0, f), std::invalid_argument);
    EXPECT_THROW(registerFunction("RTEST_BAD", 2, 1, f), std::invalid_argument);
    EXPECT_THROW(registerFunction("RTEST_BAD", 0, 1, Function()), std::invalid_argument);
    // A refused registration leaves no entry behind.
    EXPECT_EQ(findFunction("RTEST_BAD"), nullptr);
}

TEST(Registry, ProgramFunctionErrorsPassThroughUnchanged)
{
    registerFunction("RTEST_FAIL", 0, 0, [](Environment&, std::span<const Value>) -> Value {
        ErrorInfo info;
        info.subsystem = "DBFCDX";
        info.genCode = gencode::kOpen;
        info.fileName = "FATTCLID.DBF";
        throw Error(info);
    });
    TestEnvironment env;
    // The error thrown by the callback reaches the caller as it was thrown.
    const ErrorInfo info = fixture::errorOf("RTEST_FAIL()", env, true);
    EXPECT_EQ(info.subsystem, "DBFCDX");
    EXPECT_EQ(info.fileName, "FATTCLID.DBF");
    // Unlike operator errors, no expression text is filled into operation.
    EXPECT_EQ(info.operation, "");
}
