// SPDX-License-Identifier: MIT
// Lookups called from condition texts, as views and search filters call them.
#include "common/lookups/expression_functions.h"

#include "common/lookups/lookup_fixture.h"
#include "data/access/current_workspace.h"
#include "data/access/table_access.h"
#include "data/schema/schema_names.h"
#include "core/error.h"
#include "dbf/expr/expression.h"
#include "dbf/workspace/workspace_environment.h"

namespace bora::common {
namespace {

using test::code;

// The lookup functions are registered before any condition is compiled. The three order rows all
// belong to order code(1).
class ExpressionFunctions : public test::LookupFixture {
protected:
    void SetUp() override
    {
        LookupFixture::SetUp();
        registerLookupFunctions();
        fillSample();
        namespace f = data::fields;
        fill(data::tables::ORDICLID,
             {{{f::CODICE, code(1)}, {f::ORDINE, code(1)}, {f::PRODOTTO, "Vite M6"}, {f::DDT, false}},
              {{f::CODICE, code(2)}, {f::ORDINE, code(1)}, {f::PRODOTTO, "Montaggio"}, {f::DDT, false}},
              {{f::CODICE, code(3)}, {f::ORDINE, code(1)}, {f::PRODOTTO, "Bullone"}, {f::DDT, true}}});
        // Opening ORDICLID last makes it the current area, which matching() scans.
        data::DBOPEN(true, "", std::string(data::tables::ORDICLID));
    }

    // The records of the current table (ORDICLID) for which the condition text is true.
    std::vector<std::uint32_t> matching(const std::string& condition)
    {
        auto& ws = data::workspace();
        auto& area = ws.currentArea();
        // The environment is bound to the current area's number, so FIELD -> names resolve against
        // that table.
        dbf::workspace::WorkspaceEnvironment env(ws, area.number());
        // The condition is compiled once and then evaluated for each record.
        const auto expression = dbf::expr::Expression::compile(condition, &env);
        std::vector<std::uint32_t> records;
        // The scan runs from the top in natural order, so the record numbers come out ascending.
        for (area.goTop(); !area.eof(); area.skip(1))
            if (expression.isTrue(env))
                records.push_back(area.recno());
        return records;
    }
};

TEST_F(ExpressionFunctions, ConditionsOfTheOrderRowTransfer)
{
    const std::string condition = "CLIEORDC( FIELD -> ordine ) = \"VERDI SNC\" .AND. !FIELD -> ddt .AND. "
                                  "TIPOMAGA( FIELD -> prodotto ) = \"P\"";
    // Order 1 belongs to VERDI SNC. Row 2 is excluded because Montaggio is a service, and row 3
    // because its DDT flag is set.
    EXPECT_EQ(matching(condition), std::vector<std::uint32_t>{1});
    // Only Montaggio is of type S. Both = and == work in a condition.
    EXPECT_EQ(matching("TIPOMAGA( FIELD -> prodotto ) == 'S'"), std::vector<std::uint32_t>{2});
}

TEST_F(ExpressionFunctions, PriceListAndRowSearchConditions)
{
    // Bullone is in Neri's (code 2) customer list, and Vite M6 is in Rossi's (code 1) supplier
    // list.
    EXPECT_EQ(matching("HALISTCLI( '" + code(2) + "', FIELD -> prodotto )"), std::vector<std::uint32_t>{3});
    EXPECT_EQ(matching("HALISTFOR( '" + code(1) + "', FIELD -> prodotto )"), std::vector<std::uint32_t>{1});
    // INDETT with the product, and with the text after an omitted product.
    EXPECT_EQ(matching("INDETT( 'ORDICLID', FIELD -> ordine, \"BULLONE\" )"), (std::vector<std::uint32_t>{1, 2, 3}));
    // No row of the order holds STAFFA, so no record matches.
    EXPECT_EQ(matching("INDETT( 'ORDICLID', FIELD -> ordine, , \"STAFFA\" )"), std::vector<std::uint32_t>{});
}

// The overdue-invoice clause of the invoice search: unpaid, due on the given day or earlier (the
// due day itself included).
TEST_F(ExpressionFunctions, DueDateOfTheCurrentInvoice)
{
    namespace f = data::fields;
    // The lambda wraps each date in a Value, as fill expects.
    const auto ymd = [](int y, int m, int d) { return bora::Value(*bora::Date::fromYmd(y, m, d)); };
    // Invoice 1 falls due 28/02/2017, on the cutoff day. Invoice 2 falls due 31/03/2017, after it.
    // Invoice 3 is cash, so it is due on its own date, 28/02. Invoice 4 is already paid.
    fill(data::tables::FATTCLI,
         {{{f::CODICE, code(1)}, {f::DATA, ymd(2017, 1, 15)}, {f::PAGAMENTO, "30 giorni data fattura FM"}},
          {{f::CODICE, code(2)}, {f::DATA, ymd(2016, 12, 31)}, {f::PAGAMENTO, "60 giorni data fattura FM"}},
          {{f::CODICE, code(3)}, {f::DATA, ymd(2017, 2, 28)}, {f::PAGAMENTO, "Rimessa diretta"}},
          {{f::CODICE, code(4)}, {f::DATA, ymd(2017, 1, 2)}, {f::PAGAMENTO, "Rimessa diretta"},
           {f::PAGATO, true}}});
    // Opening FATTCLI now makes it current, so matching() scans invoices and SCADENZA reads the
    // invoice under the pointer.
    data::DBOPEN(true, "", std::string(data::tables::FATTCLI));
    const std::string overdue = "!FIELD -> pagato .AND. CTOD( \"28/02/2017\" ) >= SCADENZA()";
    EXPECT_EQ(matching(overdue), (std::vector<std::uint32_t>{1, 3}));
    EXPECT_EQ(matching("SCADENZA() = CTOD( \"31/03/2017\" )"), std::vector<std::uint32_t>{2});
    // SCADENZA takes no argument, so passing one is an error.
    EXPECT_THROW(matching("SCADENZA( 1 ) = DATE()"), bora::Error);
}

TEST_F(ExpressionFunctions, WrongArgumentsAreErrors)
{
    // TIPOMAGA needs a text argument, and INDETT needs more than the table name.
    EXPECT_THROW(matching("TIPOMAGA( 1 ) = 'P'"), bora::Error);
    EXPECT_THROW(matching("INDETT( 'ORDICLID' )"), bora::Error);
}

} // namespace
} // namespace bora::common
