// SPDX-License-Identifier: MIT
// Speed of compiling and evaluating index keys and a search condition over one in-memory record.
#include "dbf/expr/expression.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

using namespace bora;
using namespace bora::dbf;
using namespace bora::dbf::expr;

namespace {

// A record of an invoice header: the fields the keys and the condition read.
class RecordEnvironment final : public Environment {
public:
    // Only names given without an alias resolve, and each must equal one of kNames exactly
    // (compared with ==). The handle carries area 1 and the name's index, which also indexes
    // m_values.
    std::optional<FieldHandle> resolveField(std::string_view alias, std::string_view name) override
    {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (alias.empty() && name == kNames[i])
                return FieldHandle{1, static_cast<std::int32_t>(i)};
        }
        return std::nullopt;
    }
    Value fieldValue(FieldHandle field) override { return m_values[static_cast<std::size_t>(field.field)]; }
    // The record is never deleted, so the !Deleted() part of the search condition is always true.
    bool deleted() override { return false; }
    std::int64_t recno() override { return 1; }

    // Stands for moving to another record: the date and number change.
    void advance(int i)
    {
        // The date moves one Julian day per step and wraps after 365 steps; i = 366 gives 2457756.
        m_values[1] = Date::fromJulianDay(2457755 + i % 365);
        // The number i % 99999 always fits the field's width of 5 with 0 decimals.
        m_values[2] = Value::fieldNumber(i % 99999, 5, 0);
    }

private:
    // The order of these names must match the order of m_values, since a resolved index reads that
    // slot.
    static constexpr std::array<std::string_view, 4> kNames{"CLIENTE", "DATA", "NUMERO", "DESCRIZ"};
    std::array<Value, 4> m_values{Value("Ferramenta Rossi e figli srl       "), Value(*Date::fromYmd(2017, 3, 9)),
                                  Value::fieldNumber(7, 5, 0), Value("Viti, bulloni e dadi assortiti")};
};

// Compiles the key once, outside the loop. Each iteration then changes the date and number before
// evaluating, so the evaluation sees new values every time.
void evaluateKey(benchmark::State& state, const char* text)
{
    RecordEnvironment env;
    const Expression key = Expression::compile(text, &env);
    int i = 0;
    for (auto _ : state) {
        env.advance(++i);
        benchmark::DoNotOptimize(key.evaluate(env));
    }
    // Reports each iteration as one item, so items per second equals evaluations per second.
    state.SetItemsProcessed(state.iterations());
}

void BM_UpperNameKey(benchmark::State& state) { evaluateKey(state, "UPPER( FIELD -> cliente )"); }
void BM_YearNumberKey(benchmark::State& state)
{
    evaluateKey(state, "STR( YEAR( FIELD -> data ), 4 ) + STR( FIELD -> numero )");
}
void BM_DateKey(benchmark::State& state) { evaluateKey(state, "FIELD -> data"); }
void BM_SearchCondition(benchmark::State& state)
{
    evaluateKey(state, "CTOD( \"01/01/2017\" ) <= FIELD -> DATA .AND. CTOD( \"31/12/2017\" ) >= FIELD -> DATA "
                       ".AND. \"VITI\" $ UPPER( FIELD -> DESCRIZ ) .and. !Deleted()");
}

// Times compilation alone, with a fresh compile of the same key on every iteration.
void BM_CompileYearNumberKey(benchmark::State& state)
{
    RecordEnvironment env;
    for (auto _ : state)
        benchmark::DoNotOptimize(Expression::compile("STR( YEAR( FIELD -> data ), 4 ) + STR( FIELD -> numero )", &env));
}

} // namespace

BENCHMARK(BM_UpperNameKey);
BENCHMARK(BM_YearNumberKey);
BENCHMARK(BM_DateKey);
BENCHMARK(BM_SearchCondition);
BENCHMARK(BM_CompileYearNumberKey);
