// SPDX-License-Identifier: MIT
// AGGMAG: stock changes of known products, products bought for the first time, nothing else.
#include "common/lookups/stock_movement.h"

#include "common/lookups/lookup_fixture.h"
#include "common/lookups/product_lookups.h"
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/schema/schema.h"

namespace bora::common {
namespace {

namespace f = data::fields;
using test::code;
using test::padded;

class StockMovement : public test::LookupFixture {
protected:
    void SetUp() override
    {
        LookupFixture::SetUp();
        fillSample();
    }

    // The MAGAZZINO records of that product name, read in a table of their own.
    struct Record {
        std::string codice, tipo, descriz, unita;
        double prezzo, aliqiva, giacenza;
        bora::Date agggia;
    };
    // Reads MAGAZZINO under its own alias CHECK, inside an AreaGuard scope. The check therefore
    // does not go through the MAGAZZINO_ alias the lookups use. A record is kept only when its
    // product field equals the name padded to 35, an exact match, and records are returned in file
    // order.
    std::vector<Record> records(std::string_view name)
    {
        dbf::workspace::AreaGuard guard(data::workspace());
        data::DBOPEN(true, "", std::string(data::tables::MAGAZZINO), "CHECK");
        auto& area = data::workspace().currentArea();
        std::vector<Record> found;
        for (area.goTop(); !area.eof(); area.skip(1)) {
            if (area.fieldValue(f::PRODOTTO).text() != padded(name, 35))
                continue;
            found.push_back({area.fieldValue(f::CODICE).text(), area.fieldValue(f::TIPO).text(),
                             area.fieldValue(f::DESCRIZ).text(), area.fieldValue(f::UNITA).text(),
                             area.fieldValue(f::PREZZO).number(), area.fieldValue(f::ALIQIVA).number(),
                             area.fieldValue(f::GIACENZA).number(), area.fieldValue(f::AGGGIA).date()});
        }
        // CHECK is closed before returning, so later checks find no extra open area.
        data::DBCLOSE("CHECK");
        return found;
    }
};

TEST_F(StockMovement, KnownProductChangesItsStockAndMayGoNegative)
{
    // The first call differs only in case, yet it hits the existing record. The description and
    // unit it passes are not written, as the unchanged "Vite" shows. Trace: 100 - 30 - 80 = -10,
    // and nothing stops the stock below zero.
    AGGMAG("vite m6", "ignored", "xx", -30);
    AGGMAG("Vite M6", "", "", -80);
    const auto vite = records("Vite M6");
    ASSERT_EQ(vite.size(), 1u);
    EXPECT_EQ(vite[0].giacenza, -10);
    EXPECT_EQ(vite[0].descriz, "Vite");
    EXPECT_EQ(vite[0].agggia, bora::Date::today());
    // The lookups through MAGAZZINO_ see the change.
    EXPECT_EQ(GIACMAGA("Vite M6"), -10);
}

TEST_F(StockMovement, ServiceOfTheSameNameIsNotTouched)
{
    // The sample has both a product and a service named Pulizia. Only the product's stock moves, 7
    // + 3 = 10. The service keeps 0 and gets no update date.
    AGGMAG("Pulizia", "", "", 3);
    const auto pulizia = records("Pulizia");
    ASSERT_EQ(pulizia.size(), 2u);
    EXPECT_EQ(pulizia[0].giacenza, 10);  // the product
    EXPECT_EQ(pulizia[1].giacenza, 0);   // the service
    EXPECT_TRUE(pulizia[1].agggia.isEmpty());
}

TEST_F(StockMovement, ProductBoughtForTheFirstTimeTakesTheSupplierTerms)
{
    // No record named Trasporto exists, so a new product record is added with code(6) and type P.
    // It takes the given description, unit and quantity as its starting stock, and the price 30
    // and rate 10 of supplier code(1).
    AGGMAG("Trasporto", "Consegna a domicilio", "Nr", 4, code(1));
    const auto created = records("Trasporto");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].codice, code(6));
    EXPECT_EQ(created[0].tipo, "P");
    EXPECT_EQ(created[0].descriz, "Consegna a domicilio");
    EXPECT_EQ(created[0].unita, "Nr");
    EXPECT_EQ(created[0].giacenza, 4);
    EXPECT_DOUBLE_EQ(created[0].prezzo, 30.0);
    EXPECT_EQ(created[0].aliqiva, 10);
    EXPECT_EQ(created[0].agggia, bora::Date::today());
    // The new record is visible at once through the lookup alias.
    EXPECT_EQ(TIPOMAGA("Trasporto"), "P");
}

TEST_F(StockMovement, NewProductWithoutSupplierHasNoPrice)
{
    // Without a supplier the new record has price and rate 0. A negative first quantity is stored
    // as it is.
    AGGMAG("Rondella", "", "Pz", -2);
    const auto created = records("Rondella");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].giacenza, -2);
    EXPECT_EQ(created[0].prezzo, 0);
    EXPECT_EQ(created[0].aliqiva, 0);
}

TEST_F(StockMovement, ShorterNameIsANewProductNotAPrefixMatch)
{
    // Names are compared whole at 35 characters. "Vite" therefore gets its own record, and Vite M6
    // keeps its sample stock of 100.
    AGGMAG("Vite", "", "Pz", 1);
    EXPECT_EQ(records("Vite").size(), 1u);
    EXPECT_EQ(records("Vite M6")[0].giacenza, 100);
}

TEST_F(StockMovement, EmptyProductDoesNothing)
{
    // An empty or all-blank name adds no record. records("") would collect any record whose
    // product field is blank.
    AGGMAG("", "x", "Pz", 5);
    AGGMAG("   ", "x", "Pz", 5);
    EXPECT_TRUE(records("").empty());
}

TEST_F(StockMovement, LeavesNoLockAndTheCurrentArea)
{
    auto& ws = data::workspace();
    // Both calls leave area 12 current.
    ws.select(12);
    AGGMAG("Bullone", "", "", 1);
    AGGMAG("Dado", "", "", 1);
    EXPECT_EQ(ws.currentNumber(), 12);
    // Another workstation can lock the whole table at once.
    dbf::workspace::Workspace other;
    auto& area = other.open(data::tableFileName(data::tables::MAGAZZINO));
    EXPECT_TRUE(area.lockFile());
}

} // namespace
} // namespace bora::common
