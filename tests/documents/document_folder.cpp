// SPDX-License-Identifier: MIT
// A data folder for the document tests: every table of the archive, the header list open as the
// document list opens it, a person whose answers the test gives, and checks of the indexes.
#include "documents/document_folder.h"

#include "data/support/table_rows.h"
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/archive/archive_check.h"
#include "data/schema/schema.h"
#include "dbf/cdx/index_agreement.h"
#include "dbf/cdx/order_set.h"
#include "dbf/workspace/deleted_switch.h"
#include "dbf/workspace/workspace.h"


namespace bora::documents::test {

// Each test runs in its own temporary folder, made the working directory, so the relative table,
// memo and index file names used by CREATEDB and the data layer all resolve inside it. The
// recording user is installed before the tables are created, so any message or question raised
// from here on lands in m_user.
void DocumentFolder::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // Deleted records are hidden before any table is opened, and this holds for the whole test.
    dbf::workspace::setDeletedHidden(true);
    // The old working directory is kept so TearDown can return to it before the temporary folder
    // is removed with the fixture.
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.path().toStdString());
    data::installUserInterface(&m_user);
    ASSERT_TRUE(data::CREATEDB(data::kTables));
    put(data::tables::PARAMETRI, {{{"MITTENTE", bora::Value("Ditta")}, {"ALIQIVA", bora::Value(22.0)}}});
}

void DocumentFolder::TearDown()
{
    // Tables are closed while the temporary folder is still current, and only then are the
    // interface detached and the old directory restored.
    data::CLOSEALL();
    data::installUserInterface(nullptr);
    std::filesystem::current_path(m_previous);
}

void DocumentFolder::openTable(std::string_view table)
{
    // After the table is opened, its index files are added in the order the schema lists them.
    data::DBOPEN(true, "", std::string(table));
    for (const data::IndexSpec& index : data::findTable(table)->indexes)
        data::ORDADD(std::string(index.name));
}

void DocumentFolder::put(std::string_view table, const std::vector<Record>& rows)
{
    data::test::putRows(table, rows);
}

void DocumentFolder::emptyTable(std::string_view table)
{
    // Every table is closed first, so any table opened before this call must be opened again
    // afterwards.
    data::CLOSEALL();
    std::filesystem::remove(data::tableFileName(table));
    std::filesystem::remove(data::memoFileName(table));
    for (const data::IndexSpec& index : data::findTable(table)->indexes)
        std::filesystem::remove(data::indexFileName(index.name));
    // Only the removed files are missing now, so running CREATEDB over the whole table list makes
    // the emptied table again.
    ASSERT_TRUE(data::CREATEDB(data::kTables));
}

std::vector<std::map<std::string, std::string>> DocumentFolder::records(std::string_view table)
{
    return data::test::readRows(table);
}

namespace {

// Lists the record numbers in the area's controlling order, from the top until eof, so two orders
// on the same table can be compared as plain vectors.
std::vector<std::uint32_t> walk(dbf::workspace::WorkArea& area)
{
    std::vector<std::uint32_t> recnos;
    for (area.goTop(); !area.eof(); area.skip(1))
        recnos.push_back(area.recno());
    return recnos;
}

} // namespace

void expectIndexesEqualTable(std::string_view table)
{
    for (const data::IndexSpec& index : data::findTable(table)->indexes) {
        SCOPED_TRACE(std::string(index.name));
        const std::string file = data::indexFileName(index.name);
        // Each index is checked twice: the file is compared with the table, and a walk through the
        // maintained index is compared with a walk through an index built now from the schema's
        // key and condition, each in its own workspace.
        EXPECT_TRUE(dbf::cdx::indexAgreesWithTable(file, data::tableFileName(table)));
        dbf::workspace::Workspace maintained;
        auto& live = maintained.open(data::tableFileName(table));
        dbf::cdx::OrderSet liveOrders(maintained, live);
        liveOrders.add(file);
        dbf::workspace::Workspace rebuilt;
        auto& fresh = rebuilt.open(data::tableFileName(table));
        dbf::cdx::OrderSet freshOrders(rebuilt, fresh);
        freshOrders.create("CHECK.NTX", std::string(index.key), std::string(index.condition));
        EXPECT_EQ(walk(live), walk(fresh));
        // The built order is cleared before CHECK.NTX is deleted, so the file is no longer in use
        // and the next index in the loop can reuse the name.
        freshOrders.clear();
        std::filesystem::remove("CHECK.NTX");
    }
}

bora::Date day(int d, int m, int y)
{
    // Arguments come in day, month, year order and are handed to fromYmd as year, month, day.
    return bora::Date::fromYmd(y, m, d).value();
}

} // namespace bora::documents::test
