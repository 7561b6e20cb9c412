// SPDX-License-Identifier: MIT
// Supplier, customer, agent and price-list lookups through the open lookup aliases.
#include "common/lookups/master_lookups.h"

#include "common/lookups/lookup_fixture.h"
#include "data/access/current_workspace.h"
#include "data/access/table_access.h"
#include "core/error.h"

namespace bora::common {
namespace {

using test::code;
using test::padded;

// Every test in this suite reads the sample firm through its open aliases.
class MasterLookups : public test::LookupFixture {
protected:
    void SetUp() override
    {
        LookupFixture::SetUp();
        fillSample();
    }
};

TEST_F(MasterLookups, ByNameIgnoringCaseAndOverTheKeyLength)
{
    const struct {
        const char* name;
        // The pointer type requires every lookup in the table to take one name and return a text.
        std::string (*lookup)(std::string_view);
        const char* argument;
        std::string expected;
    } cases[] = {
        {"supplier code", CODIFORN, "rossi srl", code(1)},
        {"supplier payment", PAGAFORN, "Bianchi Spa", padded("Rimessa diretta", 35)},
        {"shorter name finds the first beginning with it", CODIFORN, "ROS", code(1)},
        {"unknown supplier", CODIFORN, "Gialli", ""},
        {"empty supplier", CODIFORN, "", ""},
        {"blank supplier", PAGAFORN, "   ", ""},
        {"customer code", CODICLIE, "neri", code(2)},
        {"customer payment", PAGACLIE, "VERDI SNC", padded("Rimessa diretta", 35)},
        {"unknown customer", PAGACLIE, "Viola", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.lookup(c.argument), c.expected);
    }
    // Only Neri is flagged exclusive. An unknown customer counts as not exclusive.
    EXPECT_TRUE(ESCCLIE("Neri"));
    EXPECT_FALSE(ESCCLIE("Verdi snc"));
    EXPECT_FALSE(ESCCLIE("Viola"));
    // Agent names match ignoring case. An unknown agent gives a commission of 0.
    EXPECT_EQ(PROVAGEN("ALFA"), 7);
    EXPECT_EQ(PROVAGEN("Omega"), 0);
}

TEST_F(MasterLookups, SupplierPriceListRows)
{
    const std::string rossi = code(1);
    // Rows are found by supplier code and product name, ignoring the case of the name.
    EXPECT_EQ(DESCLISF(rossi, "vite m6"), "Vite zincata");
    EXPECT_EQ(UNITLISF(rossi, "Vite M6"), "Pz");
    EXPECT_DOUBLE_EQ(PREZLISF(rossi, "Vite M6"), 0.12);
    EXPECT_EQ(SCONLISF(rossi, "Vite M6"), 5);
    EXPECT_EQ(IVALISF(rossi, "Vite M6"), 22);
    EXPECT_FALSE(SERVLISF(rossi, "Vite M6"));
    EXPECT_TRUE(SERVLISF(rossi, "Trasporto"));
    EXPECT_TRUE(HALISTFOR(rossi, "VITE M6"));
    // Another supplier's row is not this supplier's.
    EXPECT_FALSE(HALISTFOR(rossi, "Bullone"));
    // Bullone belongs to Bianchi only, so each of Rossi's lookups gives its empty value.
    EXPECT_EQ(PREZLISF(rossi, "Bullone"), 0);
    EXPECT_FALSE(SERVLISF(rossi, "Bullone"));
    EXPECT_EQ(DESCLISF(rossi, "Bullone"), "");
}

TEST_F(MasterLookups, HeaderEntriesAndEmptyNamesAreNoProduct)
{
    const std::string rossi = code(1);
    for (const char* product : {"--- SERVIZI ---", "--- PRODOTTI ---", "", "   "}) {
        SCOPED_TRACE(product);
        // Headers and empty names count as services, while an unknown product such as Bullone does
        // not.
        EXPECT_TRUE(SERVLISF(rossi, product));
        EXPECT_EQ(PREZLISF(rossi, product), 0);
        EXPECT_EQ(DESCLISF(rossi, product), "");
        EXPECT_EQ(UNITLISF(rossi, product), "");
        EXPECT_FALSE(HALISTFOR(rossi, product));
        EXPECT_FALSE(HALISTCLI(code(1), product));
        EXPECT_EQ(PREZLISC(code(1), product), 0);
    }
}

TEST_F(MasterLookups, CustomerPriceFallsBackToTheProductFile)
{
    // Verdi's own list has Vite M6, so its price and discount come from LISTCLI.
    EXPECT_DOUBLE_EQ(PREZLISC(code(1), "Vite M6"), 0.20);
    EXPECT_EQ(SCONLISC(code(1), "Vite M6"), 10);
    EXPECT_TRUE(HALISTCLI(code(1), "vite m6"));
    // Bullone is only in Neri's list: Verdi pays the list price of MAGAZZINO.
    EXPECT_FALSE(HALISTCLI(code(1), "Bullone"));
    // Verdi's list has no Bullone, so its price comes from MAGAZZINO with no discount.
    EXPECT_DOUBLE_EQ(PREZLISC(code(1), "Bullone"), 1.0);
    EXPECT_EQ(SCONLISC(code(1), "Bullone"), 0);
    // Neri's list price (0.9) takes precedence over the product file (1.0).
    EXPECT_DOUBLE_EQ(PREZLISC(code(2), "Bullone"), 0.9);
    // A product in neither table gives 0.
    EXPECT_EQ(PREZLISC(code(1), "Unknown"), 0);
}

TEST_F(MasterLookups, KeepTheCurrentWorkArea)
{
    auto& ws = data::workspace();
    // A high area is selected first, so a lookup that left its alias current would change the
    // number checked below.
    ws.select(40);
    EXPECT_EQ(CODIFORN("ROSSI SRL"), code(1));
    EXPECT_DOUBLE_EQ(PREZLISC(code(1), "Bullone"), 1.0);
    EXPECT_EQ(ws.currentNumber(), 40);
}

TEST_F(MasterLookups, AliasNotOpenIsAnError)
{
    auto& ws = data::workspace();
    // Closing the alias leaves HALISTCLI with nothing to read.
    data::DBCLOSE("LISTCLI_");
    ws.select(3);
    EXPECT_THROW((void)HALISTCLI(code(1), "Vite M6"), bora::Error);
    // Also when the argument would not need a seek.
    EXPECT_THROW((void)HALISTCLI(code(1), ""), bora::Error);
    // Even after the throw, the current area is the one selected before the call.
    EXPECT_EQ(ws.currentNumber(), 3);
}

} // namespace
} // namespace bora::common
