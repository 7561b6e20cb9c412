// SPDX-License-Identifier: MIT
#include "core/ansi.h"
#include "dbf/expr/expression.h"

#include "test_environment.h"

#include <gtest/gtest.h>

using namespace bora;
using namespace bora::dbf;
using namespace bora::dbf::expr;
using bora::dbf::expr::fixture::TestEnvironment;

namespace {

// Resizes to exactly `width` bytes: shorter text is filled with spaces and longer text is cut, so
// "de Luca" at 35 gains 28 spaces.
std::string padded(std::string text, std::size_t width)
{
    text.resize(width, ' ');
    return text;
}

// One record holding every field a key names, at the widths of the tables.
TestEnvironment keyFixture()
{
    // Text fields hold the values a table would store, at their full width: codes right-aligned in
    // ten bytes and names space-padded to 35 (20 for userid).
    TestEnvironment env;
    env.set("codice", Value("        17"));
    // ansi() gives the single-byte code-page bytes, so the accented letters below are one byte
    // each and UPPER can map them.
    env.set("fornitore", Value(padded(ansi("Ferramenta Città srl"), 35)));
    env.set("cliente", Value(padded(ansi("Caffè Nerò"), 35)));
    env.set("agente", Value(padded("de Luca", 35)));
    env.set("vettore", Value(padded("Bartolini", 35)));
    env.set("prodotto", Value(padded("vite m6 x 20", 35)));
    env.set("tipo", Value("P"));
    env.set("data", Value(*Date::fromYmd(2017, 3, 9)));
    // Besides the value 7, the number carries a width of 5 and no decimals; STR without a width
    // uses them.
    env.set("numero", Value::fieldNumber(7, 5, 0));
    env.set("ordine", Value("         4"));
    env.set("ddt", Value("         5"));
    env.set("fattura", Value("         6"));
    env.set("nota", Value("         8"));
    env.set("userid", Value(padded("MARIO", 20)));
    return env;
}

struct KeyCase {
    const char* key;
    Value expected;
};

} // namespace

TEST(KeyExpressions, EveryIndexKeyOnAFixtureRecord)
{
    const Date date = *Date::fromYmd(2017, 3, 9);
    // STR(YEAR(data), 4) gives "2017" and STR(numero) pads 7 to the field width 5 ("    7"), so
    // the key is 9 bytes.
    const std::string year7 = "2017    7";
    const KeyCase kCases[] = {
        {"UPPER( FIELD -> fornitore )", padded(ansi("FERRAMENTA CITTÀ SRL"), 35)},
        {"FIELD -> fornitore + UPPER( FIELD -> prodotto )",
         padded(ansi("Ferramenta Città srl"), 35) + padded("VITE M6 X 20", 35)},
        {"UPPER( FIELD -> cliente )", padded(ansi("CAFFÈ NERÒ"), 35)},
        {"FIELD -> cliente + UPPER( FIELD -> prodotto )", padded(ansi("Caffè Nerò"), 35) + padded("VITE M6 X 20", 35)},
        {"UPPER( FIELD -> agente )", padded("DE LUCA", 35)},
        {"FIELD -> tipo + UPPER( FIELD -> prodotto )", "P" + padded("VITE M6 X 20", 35)},
        {"STR( YEAR( FIELD -> data ), 4 ) + STR( FIELD -> numero )", year7},
        {"FIELD -> ordine", "         4"},
        {"FIELD -> data", date},
        {"FIELD -> ddt", "         5"},
        {"FIELD -> fattura", "         6"},
        {"FIELD -> codice", "        17"},
        {"FIELD -> nota", "         8"},
        {"UPPER( FIELD -> vettore )", padded("BARTOLINI", 35)},
        {"FIELD -> userid", padded("MARIO", 20)},
        {"DTOS( FIELD -> data )", "20170309"},
        {"UPPER( FIELD -> prodotto )", padded("VITE M6 X 20", 35)},
    };
    TestEnvironment env = keyFixture();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.key);
        // Compiling against `env` resolves every FIELD -> name there; the key is then evaluated on
        // the same record.
        const Expression key = Expression::compile(c.key, &env);
        EXPECT_EQ(key.evaluate(env), c.expected);
    }
}

TEST(KeyExpressions, YearAndNumberKeysHaveFixedWidth)
{
    TestEnvironment env = keyFixture();
    const Expression key = Expression::compile("STR( YEAR( FIELD -> data ), 4 ) + STR( FIELD -> numero )", &env);
    // The printed tree shows upper-cased field names without the FIELD -> prefix.
    EXPECT_EQ(key.tree(), "(+ (STR (YEAR DATA) 4) (STR NUMERO))");
    // 99999 fills the five places exactly, so the key stays 9 bytes with no overflow stars.
    env.set("numero", Value::fieldNumber(99999, 5, 0));
    EXPECT_EQ(key.evaluate(env), Value("201799999"));
    // A zero number still gives STR its width of 5 ("    0"), and an empty date gives YEAR 0,
    // which STR pads to "   0".
    env.set("numero", Value::fieldNumber(0, 5, 0));
    env.set("data", Value(Date()));
    // A header without a date yet still gives a key of the full width.
    EXPECT_EQ(key.evaluate(env), Value("   0    0"));
}

TEST(KeyExpressions, IndexConditionLeavesDeletedRecordsOut)
{
    TestEnvironment env = keyFixture();
    const Expression condition = Expression::compile("!DELETED()", &env);
    // The fixture record starts undeleted, so the condition holds until the mark is set.
    EXPECT_TRUE(condition.isTrue(env));
    env.setDeleted(true);
    EXPECT_FALSE(condition.isTrue(env));
}
