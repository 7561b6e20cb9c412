// SPDX-License-Identifier: MIT
// Product, service and order lookups, and the default VAT rate.
#include "common/lookups/product_lookups.h"

#include "common/lookups/lookup_fixture.h"
#include "data/access/current_workspace.h"
#include "data/access/table_access.h"
#include "data/schema/schema_names.h"
#include "core/error.h"

namespace bora::common {
namespace {

using test::code;
using test::padded;

// Every test in this fixture starts from the sample tables. The base SetUp runs first so the
// workspace exists before fillSample writes into it.
class ProductLookups : public test::LookupFixture {
protected:
    void SetUp() override
    {
        LookupFixture::SetUp();
        fillSample();
    }
};

TEST_F(ProductLookups, ProductsAndServices)
{
    // Each row states what all seven MAGAZZINO lookups give for one name. Names in other cases
    // ("bullone", "PULIZIA") still resolve, so the lookups ignore case. The last three names find
    // nothing: each lookup then gives 0 or empty text rather than an error.
    const struct {
        const char* name;
        double price;
        std::string description, unit, type;
        double rate, stock, minimum;
    } cases[] = {
        {"Vite M6", 0.25, "Vite", "Pz", "P", 22, 100, 10},
        {"bullone", 1.0, "", "  ", "P", 10, 5, 0},
        // A service takes the default rate (21), not the 4 its record holds.
        {"Montaggio", 40.0, "", "  ", "S", 21, 0, 0},
        // Both a product and a service: the service's values win; stock is the product's.
        {"PULIZIA", 50.0, "Servizio pulizia", "Hr", "S", 21, 7, 0},
        {"Unknown", 0, "", "", "", 0, 0, 0},
        {"", 0, "", "", "", 0, 0, 0},
        {"--- SERVIZI ---", 0, "", "", "", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(PREZMAGA(c.name), c.price);
        EXPECT_EQ(DESCMAGA(c.name), c.description);
        EXPECT_EQ(UNITMAGA(c.name), c.unit);
        EXPECT_EQ(TIPOMAGA(c.name), c.type);
        EXPECT_EQ(IVAMAGA(c.name), c.rate);
        EXPECT_EQ(GIACMAGA(c.name), c.stock);
        EXPECT_EQ(SCORMAGA(c.name), c.minimum);
    }
}

// Orders are found by the code that code() builds. A blank ten-character code and an empty one
// miss just like an absent code: number 0, an empty date and empty text.
TEST_F(ProductLookups, CustomerOrdersByCode)
{
    EXPECT_EQ(NUMEORDC(code(1)), 7);
    EXPECT_EQ(DATAORDC(code(1)), *bora::Date::fromYmd(2026, 3, 10));
    // The customer name comes back with its full 35-character width.
    EXPECT_EQ(CLIEORDC(code(1)), padded("VERDI SNC", 35));
    EXPECT_EQ(IVAORDC(code(1)), 22);
    for (const std::string& missing : {code(2), std::string(10, ' '), std::string()}) {
        SCOPED_TRACE("[" + missing + "]");
        EXPECT_EQ(NUMEORDC(missing), 0);
        EXPECT_TRUE(DATAORDC(missing).isEmpty());
        EXPECT_EQ(CLIEORDC(missing), "");
    }
}

TEST_F(ProductLookups, DefaultRateFromTheParameters)
{
    auto& ws = data::workspace();
    // Area 30 is selected first. This shows that ALIQIVA leaves the selection alone and closes the
    // PARAMETRI table it opened.
    ws.select(30);
    EXPECT_EQ(ALIQIVA(), 21);
    EXPECT_EQ(ws.currentNumber(), 30);
    EXPECT_EQ(ws.area("PARAMETRI"), nullptr);
}

using EmptyFolder = test::LookupFixture;

TEST_F(EmptyFolder, DefaultRateIsZeroWithoutParametersRecord)
{
    // With the parameters table emptied there is no record to read, and the rate falls back to 0
    // rather than throwing.
    fill(data::tables::PARAMETRI, {});
    EXPECT_EQ(ALIQIVA(), 0);
}

TEST_F(ProductLookups, AliasNotOpenIsAnError)
{
    // Once the alias a lookup family reads is closed, that lookup throws bora::Error instead of
    // returning a miss value. Each family is checked against its own alias.
    data::DBCLOSE("MAGAZZINO_");
    EXPECT_THROW((void)PREZMAGA("Vite M6"), bora::Error);
    data::DBCLOSE("ORDICLI_");
    EXPECT_THROW((void)CLIEORDC(code(1)), bora::Error);
}

} // namespace
} // namespace bora::common
