// SPDX-License-Identifier: MIT
// Product choice lists: headers, name order, unique names, exclusive customer price lists.
#include "common/lookups/choice_lists.h"

#include "common/lookups/counterpart_data.h"
#include "common/lookups/lookup_fixture.h"
#include "data/access/current_workspace.h"
#include "data/schema/schema_names.h"

#include <gmock/gmock.h>

namespace bora::common {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Every test in this suite starts with the sample firm loaded and its seven lookup aliases open.
class ChoiceLists : public test::LookupFixture {
protected:
    void SetUp() override
    {
        LookupFixture::SetUp();
        fillSample();
    }
};

// With no supplier, every supplier's rows are listed. A blank entry and a header open each group,
// and names are in name order. Services follow the products.
TEST_F(ChoiceLists, SupplierPriceLists)
{
    // "Vite M6" and "vite m6" are one name: the first row of the table gives its text.
    EXPECT_THAT(ALISTFOR(), ElementsAre("", "--- PRODOTTI ---", "Bullone", "Vite M6", "", "--- SERVIZI ---",
                                        "Montaggio", "Trasporto"));
    // Passing true lists products only, without the headers or the services group.
    EXPECT_THAT(ALISTFOR({}, true), ElementsAre("", "Bullone", "Vite M6"));
    // Only Bianchi's rows are listed here, so its own spelling "vite m6" is the one shown. The
    // name "bianchi spa" matches whatever its case.
    EXPECT_THAT(ALISTFOR("bianchi spa"),
                ElementsAre("", "--- PRODOTTI ---", "Bullone", "vite m6", "", "--- SERVIZI ---", "Montaggio"));
    // An unknown supplier gives an empty list, without even the leading blank entry.
    EXPECT_THAT(ALISTFOR("Gialli"), IsEmpty());
}

// Verdi's exclusive flag is off, so it gets the whole product file (MAGAZZINO), as a call with no
// customer does. "Pulizia" appears in both groups because it is stored once as type P and once as
// type S.
TEST_F(ChoiceLists, CustomerListsFollowTheExclusiveFlag)
{
    const auto allProducts = ElementsAre("", "--- PRODOTTI ---", "Bullone", "Pulizia", "Vite M6", "",
                                         "--- SERVIZI ---", "Montaggio", "Pulizia");
    EXPECT_THAT(ALISTCLI(), allProducts);
    EXPECT_THAT(ALISTCLI("Verdi snc"), allProducts);
    // Neri is exclusive, so only its own LISTCLI rows count. Installazione appears even though
    // MAGAZZINO has no such record.
    EXPECT_THAT(ALISTCLI("NERI"), ElementsAre("", "--- PRODOTTI ---", "Bullone", "", "--- SERVIZI ---", "Installazione"));
    EXPECT_THAT(ALISTCLI("NERI", true), ElementsAre("", "Bullone"));
    EXPECT_THAT(ALISTCLI({}, true), ElementsAre("", "Bullone", "Pulizia", "Vite M6"));
}

TEST_F(ChoiceLists, WholeProductFileListsEveryRecord)
{
    // fill appends to the existing table, so this adds a second record named "BULLONE" beside
    // "Bullone".
    fill(data::tables::MAGAZZINO, {{{data::fields::TIPO, "P"}, {data::fields::PRODOTTO, "BULLONE"}}});
    // The whole-file list keeps both spellings, but the customer list below still shows one
    // Bullone. Only the customer list merges names that differ only in case.
    EXPECT_THAT(AMAGAZZINO(), ElementsAre("", "--- PRODOTTI ---", "Bullone", "BULLONE", "Pulizia", "Vite M6", "",
                                          "--- SERVIZI ---", "Montaggio", "Pulizia"));
    EXPECT_THAT(ALISTCLI({}, true), ElementsAre("", "Bullone", "Pulizia", "Vite M6"));
}

TEST_F(ChoiceLists, DeletedRowsAndEmptyGroupsLeaveNoTrace)
{
    // With deleted records hidden by the fixture, removing both supplier services removes the
    // services group entirely, header and blank entry included.
    deleteWhere(data::tables::LISTFOR, data::fields::PRODOTTO, "Trasporto");
    deleteWhere(data::tables::LISTFOR, data::fields::PRODOTTO, "Montaggio");
    EXPECT_THAT(ALISTFOR(), ElementsAre("", "--- PRODOTTI ---", "Bullone", "Vite M6"));
    // Rossi is left with only Vite M6 once Trasporto is gone.
    EXPECT_THAT(ALISTFOR("Rossi srl"), ElementsAre("", "--- PRODOTTI ---", "Vite M6"));
}

TEST_F(ChoiceLists, KeepTheCurrentWorkAreaAndCloseTheirTables)
{
    auto& ws = data::workspace();
    // Selecting a high area first means any lookup that left another area current would fail the
    // check below.
    ws.select(20);
    (void)ALISTFOR("ROSSI SRL");
    (void)ALISTCLI("Neri");
    (void)AMAGAZZINO();
    EXPECT_EQ(ws.currentNumber(), 20);
    // After the calls, no work area is left open under the table's own name LISTFOR.
    EXPECT_EQ(ws.area("LISTFOR"), nullptr);
    EXPECT_EQ(ws.lowestFreeArea(), 8);  // after the seven lookup aliases
}

TEST_F(ChoiceLists, AgentsAndCounterpartData)
{
    // The agents were stored as Zeta, alfa, Beta. The list orders them ignoring case.
    EXPECT_THAT(AAGENTI(), ElementsAre("alfa", "Beta", "Zeta"));
    const std::vector<std::string> verdi = ADATICLI("verdi snc");
    // The counterpart data is always eleven texts. Text fields come back padded to their field
    // widths.
    ASSERT_EQ(verdi.size(), 11u);
    EXPECT_EQ(verdi[0], test::padded("Verdi s.n.c.", 35));
    EXPECT_EQ(verdi[3], test::padded("Spett.le", 20));
    EXPECT_EQ(verdi[5], test::padded("Torino", 30));
    EXPECT_EQ(verdi[6], "10100");
    EXPECT_EQ(verdi[7], "TO");
    EXPECT_EQ(verdi[8], "01234567890");
    EXPECT_EQ(verdi[10], test::padded("Sig. Verdi", 35));
    EXPECT_EQ(ADATIFOR("ROSSI SRL")[5], test::padded("Milano", 30));
    // An unknown supplier or an empty name still gives eleven texts, all empty, rather than a
    // shorter vector.
    EXPECT_EQ(ADATIFOR("Gialli"), std::vector<std::string>(11));
    EXPECT_EQ(ADATICLI(""), std::vector<std::string>(11));
}

} // namespace
} // namespace bora::common
