// SPDX-License-Identifier: MIT
// INDETT: a document's rows searched by product or description text, in its own work area.
#include "common/lookups/row_search.h"

#include "common/lookups/lookup_fixture.h"
#include "data/access/current_workspace.h"
#include "data/schema/schema_names.h"

namespace bora::common {
namespace {

using test::code;
using test::padded;

// Invoice 1 has rows "Vite M6" ("Vite zincata da 6") and "Bullone"; invoice 2 has "Staffa";
// invoice 3's only row is deleted.
class RowSearch : public test::LookupFixture {
protected:
    void SetUp() override
    {
        LookupFixture::SetUp();
        namespace f = data::fields;
        // The invoice 2 row is stored before the invoice 1 rows. A search for invoice 1 must
        // therefore pass over rows of another header, and "Bullone" is only found further down.
        fill(data::tables::FATTCLID,
             {{{f::CODICE, code(1)}, {f::FATTURA, code(2)}, {f::PRODOTTO, "Staffa"}, {f::DESCRIZ, "Staffa a L"}},
              {{f::CODICE, code(2)}, {f::FATTURA, code(1)}, {f::PRODOTTO, "Vite M6"}, {f::DESCRIZ, "Vite zincata da 6"}},
              {{f::CODICE, code(3)}, {f::FATTURA, code(1)}, {f::PRODOTTO, "Bullone"}, {f::DESCRIZ, "Bullone"}},
              {{f::CODICE, code(4)}, {f::FATTURA, code(3)}, {f::PRODOTTO, "Chiodo"}, {f::DESCRIZ, "Chiodo"}}});
        // Chiodo is written and then deleted, so invoice 3 keeps only a deleted row. The "deleted
        // row" case expects INDETT to skip it.
        deleteWhere(data::tables::FATTCLID, f::PRODOTTO, "Chiodo");
    }
};

TEST_F(RowSearch, ByProductOrByText)
{
    // A product matches when its name begins with the given text, ignoring case and trailing
    // blanks. Free text matches anywhere in the description, also ignoring case. When both are
    // given, either one is enough. When neither is given, the answer is false.
    const struct {
        const char* name;
        std::string header, product, text;
        bool found;
    } cases[] = {
        {"product of a later row", code(1), "BULLONE", "", true},
        {"product given padded, as the search pads it", code(1), padded("VITE M6", 35), "", true},
        {"product begins with the given text", code(1), "VITE", "", true},
        {"product compared in upper case", code(1), "vite m6", "", true},
        {"product of another invoice", code(1), "STAFFA", "", false},
        {"that invoice has it", code(2), "STAFFA", "", true},
        {"text inside the description", code(1), "", "ZINCATA", true},
        {"text in lower case", code(1), "", "da 6", true},
        {"text of another invoice", code(1), "", "A L", false},
        {"product or text", code(2), "BULLONE", "STAFFA", true},
        {"neither given", code(1), "", "", false},
        {"deleted row", code(3), "CHIODO", "", false},
        {"no such invoice", code(9), "BULLONE", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case passes the table name constant and an explicit text, even an empty one.
        EXPECT_EQ(INDETT(data::tables::FATTCLID, c.header, c.product, c.text), c.found);
    }
}

TEST_F(RowSearch, LeavesNoTableOpenAndKeepsTheCurrentArea)
{
    auto& ws = data::workspace();
    // INDETT uses a work area of its own. Afterwards area 5 is still current and lowestFreeArea is
    // 1, so nothing it opened stays open. The call also passes a lower-case table name and leaves
    // out the text argument.
    ws.select(5);
    EXPECT_TRUE(INDETT("fattclid", code(1), "BULLONE"));
    EXPECT_EQ(ws.currentNumber(), 5);
    EXPECT_EQ(ws.lowestFreeArea(), 1);
}

} // namespace
} // namespace bora::common
