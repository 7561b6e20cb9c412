// SPDX-License-Identifier: MIT
// Texts and values at the edges: dates past the calendar's end, numbers past a double's range,
// operator chains of thousands of tokens, megabyte texts in error messages.
#include "dbf/expr/expression.h"

#include "core/error.h"
#include "test_environment.h"

#include <gtest/gtest.h>

#include <pthread.h>

using namespace bora;
using namespace bora::dbf::expr;

namespace {

std::string repeated(const std::string& part, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

TEST(HostileInput, DateArithmeticOutsideTheCalendarIsRefused)
{
    struct Case {
        std::string text;
        const char* result;  // nullptr: refused
    };
    const Case cases[] = {
        {"CTOD(\"30/12/9999\") + 1", "31/12/9999"},
        {"CTOD(\"31/12/" + std::string(30, '5') + "\")", "  /  /    "},  // found by the fuzzer: int overflow
        {"CTOD(\"31/12/9999\") + 1", nullptr},
        {"1 + CTOD(\"31/12/9999\")", nullptr},
        {"CTOD(\"01/01/0001\") - 1", nullptr},
        {"CTOD(\"01/01/2000\") + 3000000000", nullptr},  // beyond a signed int of days
        {"CTOD(\"01/01/2000\") - 99999999999999999999", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.result) {
            EXPECT_EQ(fixture::evaluate(c.text).date().toText(), c.result);
            continue;
        }
        fixture::TestEnvironment env;
        const ErrorInfo info = fixture::errorOf(c.text, env, true);
        EXPECT_EQ(info.genCode, gencode::kArgument);
        EXPECT_NE(info.description.find("outside 01/01/0001..31/12/9999"), std::string::npos) << info.description;
    }
}

TEST(HostileInput, NumbersBeyondADoubleAreNotReadAsZero)
{
    const std::string huge = "1" + std::string(400, '0');
    fixture::TestEnvironment env;
    EXPECT_EQ(fixture::errorOf(huge + " + 1", env).genCode, gencode::kSyntax);
    EXPECT_EQ(fixture::errorOf("VAL(\"" + huge + "\")", env, true).genCode, gencode::kArgument);
    // Tiny values are 0 by rounding, not by accident; ordinary ones are read as before.
    EXPECT_EQ(fixture::evaluate("0." + std::string(400, '0') + "1").number(), 0.0);
    EXPECT_EQ(fixture::evaluate("VAL(\" -12.5x\")").number(), -12.5);
}

// Compiling, evaluating and freeing a tree recurse once per level: in a thread with a small
// stack, a chain of thousands of operators must be refused, not crash the program.
TEST(HostileInput, LongOperatorChainsAreRefusedBeforeTheyExhaustTheStack)
{
    struct Case {
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"1" + repeated("+1", 400), true},
        {"1" + repeated("+1", 2000), false},
        {"1" + repeated(" .AND. .T.", 1500), false},
        {repeated("-", 1000) + "1", false},
        {"1" + repeated("*1", 1200) + repeated("+1", 700), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20) + "... of " + std::to_string(c.text.size()) + " characters");
        struct Run {
            const Case* c;
            bool accepted = false;
            int genCode = 0;
        } run{&c};
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_attr_setstacksize(&attr, 256 * 1024);
        pthread_t thread;
        ASSERT_EQ(pthread_create(&thread, &attr, [](void* p) -> void* {
            auto* r = static_cast<Run*>(p);
            try {
                fixture::TestEnvironment env;
                (void)Expression::compile(r->c->text, &env).evaluate(env);
                r->accepted = true;
            } catch (const Error& e) {
                r->genCode = e.info().genCode;
            }
            return nullptr;
        }, &run), 0);
        pthread_join(thread, nullptr);
        pthread_attr_destroy(&attr);
        EXPECT_EQ(run.accepted, c.accepted);
        if (!c.accepted)
            EXPECT_EQ(run.genCode, gencode::kSyntax);
    }
}

TEST(HostileInput, ErrorsQuoteALongTextByItsStartAndTheSpotOnly)
{
    const std::string text = "\"" + std::string(1 << 20, 'A') + "\" + ) + 1";
    fixture::TestEnvironment env;
    const ErrorInfo info = fixture::errorOf(text, env);
    EXPECT_EQ(info.genCode, gencode::kSyntax);
    EXPECT_LT(info.description.size(), 400u);
    EXPECT_LT(info.operation.size(), 400u);
    EXPECT_NE(info.description.find("at column " + std::to_string((1 << 20) + 6)), std::string::npos);
    EXPECT_NE(info.description.find("AAAA..."), std::string::npos);
    EXPECT_NE(info.description.find("\" + ) + 1"), std::string::npos) << "the spot of the error is shown";
    // Evaluation errors too.
    const std::string runtime = "\"" + std::string(1 << 20, 'B') + "\" + 1";
    const ErrorInfo late = fixture::errorOf(runtime, env, true);
    EXPECT_LT(late.description.size(), 400u);
}

}  // namespace
