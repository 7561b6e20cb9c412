// SPDX-License-Identifier: MIT
// The supplier orders driven by a scripted user on real tables: the number of the year, the
// supplier's address copied and kept when the person declines the update, a row from the
// supplier's price list, the "E" column, the printed order with the supplier in the address box,
// "Elimina" on the last order of a year only, and a click on "E" that never recalls a row.
#include "purchases/orders/supplier_orders.h"

#include "common/lookups/expression_functions.h"
#include "core/date.h"
#include "data/schema/schema.h"
#include "data/schema/schema_names.h"
#include "dbf/cdx/order_set.h"
#include "dbf/workspace/workspace.h"
#include "masters/master_folder.h"
#include "print/support/pdf_words.h"
#include "support/record_values.h"
#include "support/scripted_user.h"

namespace bora::purchases::orders {
namespace {

using bora::test::clickCell;
using bora::test::code;
using bora::test::day;
using bora::test::expectPreviewSavedAsPdf;
using bora::test::gridColumn;
using bora::test::pickEntry;
using bora::test::press;
using bora::test::pressKey;
using bora::test::readPdfPageLines;
using bora::test::ScriptedUser;
using bora::test::selectRow;
using bora::test::typeInto;
using namespace bora::masters::test;
namespace tables = data::tables;

using Record = std::map<std::string, bora::Value>;

// Another workstation changes (or deletes) record recno of table, its indexes kept up to date.
void elsewhere(std::string_view table, std::uint32_t recno, const Record& fields, bool remove = false)
{
    dbf::workspace::Workspace other;
    auto& area = other.open(data::tableFileName(table));
    dbf::cdx::OrderSet orders(other, area);
    for (const data::IndexSpec& index : data::findTable(table)->indexes)
        orders.add(data::indexFileName(index.name));
    area.goTo(recno);
    ASSERT_TRUE(area.lockRecord());
    for (const auto& [field, value] : fields)
        area.putField(field, value);
    if (remove)
        area.deleteRecord();
    area.commit();
    area.unlockAll();
    other.closeAll();
}

class SupplierOrderWindows : public MasterFolder {
protected:
    void SetUp() override
    {
        MasterFolder::SetUp();
        common::registerLookupFunctions();
        put(tables::MAGAZZINO, {{{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("VITE")},
                                 {"GIACENZA", bora::Value(100.0)}}});
        put(tables::FORNITORI, {{{"FORNITORE", bora::Value("VERDI")}, {"RAGSOC1", bora::Value("Verdi Forniture Srl")},
                                 {"INDIRIZZO", bora::Value("Via Roma 1")}, {"CITTA", bora::Value("Torino")},
                                 {"PAGAMENTO", bora::Value("Rimessa diretta")}}});
        put(tables::LISTFOR, {{{"FORNITORE", bora::Value(code(1))}, {"PRODOTTO", bora::Value("VITE")},
                               {"DESCRIZ", bora::Value("Vite M3")}, {"UNITA", bora::Value("Pz")},
                               {"PREZZO", bora::Value(2.0)}}});
    }
};

// An order of VERDI numbered 1 with VERDI's address; a row of 3 VITE at the list price; "E"
// marks it fulfilled and back; the printed order shows VERDI in the address box; after the
// supplier's address changed, declining the update keeps the copy. No stock moves.
TEST_F(SupplierOrderWindows, OrderWithAddressFulfilledRowAndPrint)
{
    const QString today = QString::fromStdString(bora::Date::today().toText());
    const QString pdf = m_dir.filePath("ordine");
    ScriptedUser user;
    user.expectDialog("ORDIFOR", [&](QDialog& list) {
        EXPECT_EQ(list.windowTitle(), "Ordini fornitori - 0 di 0");
        press(list, 202);
        press(list, 207);
        EXPECT_EQ(gridColumn(list, 6), QStringList{"7,32"});
        elsewhere(tables::FORNITORI, 1, {{"RAGSOC1", bora::Value("Verdi e Figli Srl")}});
        press(list, 203);
        press(list, 201);
    });
    user.expectDialog("ORDIFOR2", "Aggiungi", [](QDialog& d) {
        EXPECT_EQ(shown(d, 101), "1");
        EXPECT_FALSE(enabled(d, 101));
        pressKey(d, 103, Qt::Key_F4);
        EXPECT_EQ(shown(d, 105), "Rimessa diretta");
        press(d, 201);
    });
    user.expectDropDown("FORNITORI", "VERDI");
    user.expectDialog("ORDIFORD", "Ordine n. 1 del " + today + " a VERDI", [this](QDialog& rows) {
        press(rows, 202);
        EXPECT_EQ(gridColumn(rows, 4), QStringList{"2,00"});
        clickCell(rows, "VITE", 9);
        EXPECT_EQ(records(tables::ORDIFORD).at(0).at("EVASO"), "T");
        clickCell(rows, "VITE", 9);
        EXPECT_EQ(records(tables::ORDIFORD).at(0).at("EVASO"), "F");
        clickCell(rows, "VITE", 9);
        press(rows, 205);
        press(rows, 201);
    });
    user.expectDialog("ORDIFORD2", "Aggiungi", [](QDialog& d) {
        pickEntry(d, 102, "VITE");
        typeInto(d, 101, "3");
        press(d, 201);
    });
    expectPreviewSavedAsPdf(user, pdf);
    user.expectDialog("ORDIFOR2", "Modifica", [](QDialog& d) { press(d, 201); });
    user.expectMessage("Aggiorno i dati del fornitore?", QMessageBox::Cancel);
    ORDIFOR();
    EXPECT_TRUE(user.done());
    const auto orders = records(tables::ORDIFOR);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].at("NUMERO"), "1");
    EXPECT_EQ(orders[0].at("RAGSOC1"), "Verdi Forniture Srl") << "the update was declined";
    EXPECT_EQ(orders[0].at("CITTA"), "Torino");
    EXPECT_EQ(records(tables::ORDIFORD).at(0).at("EVASO"), "T");
    EXPECT_EQ(records(tables::MAGAZZINO).at(0).at("GIACENZA"), "100");
    const QStringList lines = readPdfPageLines(pdf + ".pdf");
    EXPECT_TRUE(lines.contains("Verdi Forniture Srl")) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains("Via Roma 1")) << lines.join('|').toStdString();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const QString& l) { return l.startsWith("ORDINE N. 1 DEL " + today); }));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith("TOTALE ORDINE"); }));
}

// "Elimina" only on the last order of its year; a click on "E" of a row another station deleted
// meanwhile leaves it deleted, and one on a row another station already marked leaves it marked.
TEST_F(SupplierOrderWindows, LastOrderDeletedOnlyAndFulfilledNeverRecalls)
{
    put(tables::ORDIFOR, {{{"NUMERO", bora::Value(1.0)}, {"DATA", day(2, 3, 2026)}, {"FORNITORE", bora::Value("VERDI")}},
                          {{"NUMERO", bora::Value(2.0)}, {"DATA", day(3, 3, 2026)}, {"FORNITORE", bora::Value("VERDI")}}});
    put(tables::ORDIFORD, {{{"ORDINE", bora::Value(code(2))}, {"PRODOTTO", bora::Value("VITE")},
                            {"QUANTITA", bora::Value(1.0)}, {"EVASO", bora::Value(false)}},
                           {{"ORDINE", bora::Value(code(2))}, {"PRODOTTO", bora::Value("DADO")},
                            {"QUANTITA", bora::Value(1.0)}, {"EVASO", bora::Value(false)}}});
    ScriptedUser user;
    user.expectDialog("ORDIFOR", [](QDialog& list) {
        selectRow(list, "02/03/2026");
        EXPECT_FALSE(enabled(list, 204));
        selectRow(list, "03/03/2026");
        EXPECT_TRUE(enabled(list, 204));
        press(list, 207);
        press(list, 207);
        press(list, 201);
    });
    user.expectDialog("ORDIFORD", [](QDialog& rows) {
        elsewhere(tables::ORDIFORD, 2, {{"EVASO", bora::Value(true)}});
        clickCell(rows, "DADO", 9);
        press(rows, 201);
    });
    user.expectDialog("ORDIFORD", [](QDialog& rows) {
        elsewhere(tables::ORDIFORD, 1, {}, true);
        clickCell(rows, "VITE", 9);
        press(rows, 201);
    });
    ORDIFOR();
    EXPECT_TRUE(user.done());
    const auto rows = records(tables::ORDIFORD);
    ASSERT_EQ(rows.size(), 1u) << "the deleted row stays deleted";
    EXPECT_EQ(rows[0].at("PRODOTTO"), "DADO");
    EXPECT_EQ(rows[0].at("EVASO"), "T");
}

} // namespace
} // namespace bora::purchases::orders
