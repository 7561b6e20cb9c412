// SPDX-License-Identifier: MIT
// The tables one piece of work opens: their indexes, and their closing on every way out.
#include "data/access/opened_tables.h"

#include "core/error.h"
#include "data/access/current_workspace.h"
#include "data/access/data_folder.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"

#include <stdexcept>

namespace bora::data {
namespace {

using OpenedTablesTest = test::DataFolder;

TEST_F(OpenedTablesTest, OpensWithTheGivenIndexesOrNone)
{
    makeTable({"         2", "         1"});
    DBOPEN(true, "", "ARTICOLI");
    orderSet(workspace().currentArea()).create("ARTCOD.NTX", "FIELD -> codice");
    DBCLOSE();

    OpenedTables opened;
    dbf::workspace::WorkArea& ordered = opened.open("ARTICOLI", "ORDINATI", "ARTCOD");
    EXPECT_EQ(&workspace().currentArea(), &ordered);
    EXPECT_EQ(orderSet(ordered).controlling(), 1);
    ordered.goTop();
    EXPECT_EQ(ordered.fieldValue("CODICE").text(), "         1");

    dbf::workspace::WorkArea& plain = opened.open("ARTICOLI", {}, {});
    EXPECT_EQ(plain.alias(), "ARTICOLI") << "no alias: the table's name";
    EXPECT_EQ(orderSet(plain).count(), 0);
    plain.goTop();
    EXPECT_EQ(plain.fieldValue("CODICE").text(), "         2") << "record order";
}

TEST_F(OpenedTablesTest, ClosesOnlyItsOwnTablesAlsoWhenAnErrorUnwinds)
{
    makeTable({"         1"});
    makeTable({"         1"}, "CLIENTI");
    makeTable({"         1"}, "FORNITORI");
    DBOPEN(true, "", "CLIENTI", "ALTRO");
    EXPECT_THROW(
        {
            OpenedTables opened;
            opened.open("ARTICOLI", "PRIMO", {});
            opened.openExclusive("FORNITORI", "SECONDO", true);
            opened.close("SCONOSCIUTO"); // not one of these: nothing
            EXPECT_NE(workspace().area("PRIMO"), nullptr);
            throw std::runtime_error("interrupted");
        },
        std::runtime_error);
    EXPECT_EQ(workspace().area("PRIMO"), nullptr);
    EXPECT_EQ(workspace().area("SECONDO"), nullptr);
    EXPECT_NE(workspace().area("ALTRO"), nullptr) << "opened elsewhere: stays open";
}

} // namespace
} // namespace bora::data
