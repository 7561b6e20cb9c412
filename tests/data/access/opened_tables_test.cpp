// SPDX-License-Identifier: MIT
// The tables one piece of work opens: their indexes, and their closing on every way out.
#include "data/access/opened_tables.h"

#include "core/error.h"
#include "data/access/current_workspace.h"
#include "data/access/data_folder.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/schema/schema.h"
#include "dbf/cdx/index_agreement.h"

#include <stdexcept>

namespace bora::data {
namespace {

using OpenedTablesTest = test::DataFolder;

TEST_F(OpenedTablesTest, OpensWithTheGivenIndexesOrNone)
{
    // Writes the two codes in reverse, so the record order and the order of the ARTCOD index give
    // different first records.
    makeTable({"         2", "         1"});
    DBOPEN(true, "", "ARTICOLI");
    // The index file is built through a plain DBOPEN and closed again, so the OpenedTables below
    // must find ARTCOD.NTX on disk rather than reuse an area that already holds it.
    orderSet(workspace().currentArea()).create("ARTCOD.NTX", "FIELD -> codice");
    DBCLOSE();

    OpenedTables opened;
    // The third argument names an index file without its extension; the opened area becomes the
    // current one, with that index as order 1 and controlling, so goTop reaches code 1.
    dbf::workspace::WorkArea& ordered = opened.open("ARTICOLI", "ORDINATI", "ARTCOD");
    EXPECT_EQ(&workspace().currentArea(), &ordered);
    EXPECT_EQ(orderSet(ordered).controlling(), 1);
    ordered.goTop();
    EXPECT_EQ(ordered.fieldValue("CODICE").text(), "         1");

    // The same table opens a second time beside the first; with no index it stays in record order,
    // so goTop reaches record 1, which holds code 2.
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
    // ALTRO is opened outside the OpenedTables object, so the unwind must leave it alone.
    DBOPEN(true, "", "CLIENTI", "ALTRO");
    // The closing brace of this block destroys the OpenedTables while the exception unwinds, and
    // that must close PRIMO and SECONDO before EXPECT_THROW catches the error.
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

// A table written shared keeps every index file of its schema, also those its opener did not
// add: deleting an order's rows through its first index file takes them out of the second too.
TEST_F(OpenedTablesTest, AWriteKeepsEveryIndexFileOfTheTableUpToDate)
{
    // The schema's field specs are turned into the dbf layer's FieldDef, with each type enum
    // mapped to its letter.
    const TableSpec& rows = *findTable("ORDICLID");
    std::vector<dbf::table::FieldDef> fields;
    for (const FieldSpec& f : rows.fields)
        fields.push_back({std::string(f.name), typeLetter(f.type), f.length, f.decimals});
    workspace().createTable(std::string(rows.name), fields);
    {
        OpenedTables build;
        dbf::workspace::WorkArea& area = build.openExclusive(rows.name);
        for (const IndexSpec& index : rows.indexes)
            orderSet(area).create(indexFileName(index.name), std::string(index.key), std::string(index.condition));
        for (const char* code : {"         1", "         2"}) {
            area.append();
            area.putField("CODICE", Value(std::string(code)));
            area.putField("ORDINE", Value(std::string("         7")));
        }
    }
    OpenedTables opened;
    // Only the ORDICLID index file is added here; the other index files of the schema are not
    // opened by this caller, yet the delete must still reach them.
    dbf::workspace::WorkArea& area = opened.open("ORDICLID", {}, "ORDICLID");
    area.goTop();
    // The delete runs under the record lock, and unlockAll releases it before the table closes.
    ASSERT_TRUE(area.lockRecord());
    area.deleteRecord();
    area.unlockAll();
    EXPECT_EQ(orderSet(area).controlling(), 1);
    opened.close("ORDICLID");
    // Once the table is closed, each index file of the schema is compared with the table file on
    // disk.
    for (const IndexSpec& index : rows.indexes)
        EXPECT_TRUE(dbf::cdx::indexAgreesWithTable(indexFileName(index.name), tableFileName(rows.name))) << index.name;
    // Reopened with only ORDICLID2, one key is left of the two rows appended with ORDINE 7.
    dbf::workspace::WorkArea& second = opened.open("ORDICLID", {}, "ORDICLID2");
    EXPECT_EQ(orderSet(second).keyCount(1), 1u) << "the deleted row left ORDICLID2";
}

} // namespace
} // namespace bora::data
