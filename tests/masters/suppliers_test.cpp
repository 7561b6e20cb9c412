// SPDX-License-Identifier: MIT
// The supplier window and the suppliers' price lists driven by a scripted user on real tables.
#include "masters/suppliers/suppliers.h"

#include "app/action_registry.h"
#include "common/lookups/expression_functions.h"
#include "core/ansi.h"
#include "data/schema/schema_names.h"
#include "kit/dialogs/dialog_template.h"
#include "masters/master_folder.h"
#include "print/support/pdf_words.h"
#include "support/scripted_user.h"

#include <QComboBox>
#include <QPixmap>
#include <QTableView>

namespace bora::masters::suppliers {
namespace {

using bora::test::expectPreviewSavedAsPdf;
using bora::test::gridColumn;
using bora::test::pickEntry;
using bora::test::press;
using bora::test::qt;
using bora::test::readPdfPageLines;
using bora::test::ScriptedUser;
using bora::test::selectRow;
using bora::test::tick;
using bora::test::typeInto;
using namespace bora::masters::test;
namespace tables = data::tables;

// Every message box in this file is answered with this button, so each expectMessage below closes
// its message with Ok.
const QMessageBox::StandardButton ok = QMessageBox::Ok;

// Fixture on the master folder's real tables that also registers the lookup expression functions,
// with helpers that seed suppliers and price-list rows and read a supplier's products back.
class Suppliers : public MasterFolder {
protected:
    void SetUp() override
    {
        MasterFolder::SetUp();
        // Registered after the base set-up, for every test of this fixture.
        common::registerLookupFunctions();
    }
    // Stores one FORNITORI record per name with only FORNITORE set, in the order given; the tests
    // take the Nth name to have code N, so Alfa, Beta, Gamma are 1, 2, 3.
    void suppliers(std::initializer_list<const char*> names)
    {
        std::vector<std::map<std::string, bora::Value>> rows;
        for (const char* name : names)
            rows.push_back({{"FORNITORE", bora::Value(name)}});
        put(tables::FORNITORI, rows);
    }
    // Adds one LISTFOR row for the supplier with that code; the code is written right-aligned in
    // ten characters, so 2 becomes nine spaces then 2, the form stored codes have. The description
    // copies the product and SERVIZIO marks a service row.
    void row(int code, const char* product, bool service = false)
    {
        // Sixteen bytes hold the ten-character field and its terminator; snprintf truncates rather
        // than overflowing.
        char text[16];
        std::snprintf(text, sizeof text, "%10d", code);
        put(tables::LISTFOR, {{{"FORNITORE", bora::Value(text)}, {"PRODOTTO", bora::Value(product)},
                               {"DESCRIZ", bora::Value(product)}, {"SERVIZIO", bora::Value(service)}}});
    }
    // Collects the PRODOTTO of each LISTFOR row whose FORNITORE, read as a number, equals code, in
    // stored order; std::stoi skips the leading spaces of the padded code.
    std::vector<std::string> productsOf(int code)
    {
        std::vector<std::string> products;
        for (const auto& r : records(tables::LISTFOR))
            if (std::stoi(r.at("FORNITORE")) == code)
                products.push_back(r.at("PRODOTTO"));
        return products;
    }
};

// A supplier added with its bank; a name in another case refused; its price list takes rows the
// product file does not know, a ticked service shows its mark and prints "X"; the duplicate row
// is refused; the list and print follow.
TEST_F(Suppliers, AddSupplierAndItsFreePriceList)
{
    suppliers({"Alfa"});
    const QString pdf = m_dir.filePath("listino");
    ScriptedUser user;
    user.expectDialog("FORNITORI", [](QDialog& list) {
        EXPECT_EQ(list.windowTitle(), "Fornitori - 1 di 1");
        // The scripted dialogs below run between and after these presses in order: ALFA refused
        // and then given up, then Beta stored, which is why the count becomes 2 of 2.
        press(list, 202);
        press(list, 202);
        EXPECT_EQ(list.windowTitle(), "Fornitori - 2 di 2");
        // With Beta selected the next expected window is the LISTFOR list titled for Beta, so the
        // selection decides whose price list opens.
        selectRow(list, "Beta");
        press(list, 207);
        press(list, 201);
    });
    user.expectDialog("FORNITORE", "Aggiungi", [](QDialog& d) {
        // Upper-case ALFA matches the stored Alfa, so the name check ignores case and gives the
        // 'Fornitore già presente.' message expected next.
        typeInto(d, 101, "ALFA");
        press(d, 201);
    });
    user.expectMessage(qt(bora::ansi("Fornitore già presente.")), ok);
    // After the refusal the same add dialog is shown again and given up.
    user.expectDialog("FORNITORE", "Aggiungi", [](QDialog& d) { press(d, 202); });
    user.expectDialog("FORNITORE", "Aggiungi", [](QDialog& d) {
        typeInto(d, 101, "Beta");
        typeInto(d, 116, "IBAN IT00");
        EXPECT_EQ(shown(d, 102), "Beta");
        // An address like beta@ is refused with 'Campo non valido.'; backTo returns to the dialog
        // and an empty 111 lets the save through.
        typeInto(d, 111, "beta@");
        press(d, 201);
        backTo(d);
        typeInto(d, 111, "");
        press(d, 201);
    });
    user.expectMessage("Campo non valido.", ok);
    user.expectDialog("LISTFOR", [](QDialog& list) {
        EXPECT_EQ(list.windowTitle().trimmed(), "Listino di Beta");
        press(list, 202);
        press(list, 202);
        press(list, 202);
        // The grid lists Posa before Tubo rame although they are stored the other way (see
        // productsOf at the end), so the grid keeps its own order; Posa shows 0,00 because no
        // price was typed.
        EXPECT_EQ(gridColumn(list, 1), (QStringList{"Posa", "Tubo rame"}));
        EXPECT_EQ(gridColumn(list, 3), (QStringList{"0,00", "3,20"}));
        auto* grid = qobject_cast<QTableView*>(bora::kit::controlById(list, 101));
        // QPixmap has no equality, so the marks are compared as images: only Posa, ticked as a
        // service, carries the SELECT bitmap in column 5.
        const QImage select = bora::kit::bitmapResource("SELECT").toImage();
        EXPECT_EQ(grid->model()->index(0, 5).data(Qt::DecorationRole).value<QPixmap>().toImage(), select);
        EXPECT_NE(grid->model()->index(1, 5).data(Qt::DecorationRole).value<QPixmap>().toImage(), select);
        press(list, 205);
        press(list, 201);
    });
    user.expectDialog("LISTFOR2", "Aggiungi", [](QDialog& d) {
        typeInto(d, 101, "Tubo rame");
        typeInto(d, 103, "Mt");  // leaving the product fills the empty description
        EXPECT_EQ(shown(d, 102), "Tubo rame");
        typeInto(d, 104, "3,20");
        typeInto(d, 106, "10");
        press(d, 201);
    });
    user.expectDialog("LISTFOR2", "Aggiungi", [](QDialog& d) {
        typeInto(d, 101, "Posa");
        typeInto(d, 102, "Posa in opera");
        tick(d, 107, true);
        press(d, 201);
    });
    user.expectDialog("LISTFOR2", "Aggiungi", [](QDialog& d) {
        // Differs from the stored Tubo rame only in case and is refused with 'Prodotto già
        // presente.', so names within one price list are compared without case.
        typeInto(d, 101, "TUBO RAME");
        typeInto(d, 102, "altro");
        press(d, 201);
    });
    user.expectMessage(qt(bora::ansi("Prodotto già presente.")), ok);
    user.expectDialog("LISTFOR2", "Aggiungi", [](QDialog& d) { press(d, 202); });
    expectPreviewSavedAsPdf(user, pdf);
    // Runs the supplier window; the scripted user answers every dialog and message queued above as
    // they appear.
    FORNITORI();

    const auto stored = records(tables::FORNITORI);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].at("BANCA"), "IBAN IT00");
    // Code 2 is Beta: its rows come back in the order added and the refused TUBO RAME is absent.
    EXPECT_EQ(productsOf(2), (std::vector<std::string>{"Tubo rame", "Posa"}));
    const QStringList lines = readPdfPageLines(pdf + ".pdf");
    // Title, column heads, then rows in the grid's order. Posa prints Pz and 22 that were never
    // typed in its dialog, so they come from the new row's defaults, and its zero price is left
    // blank although the grid showed 0,00.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("LISTINO DI BETA")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "PRODOTTO UNITA' PREZZO SC% IVA% SERVIZIO");
    EXPECT_EQ(lines[2], "Posa Pz 22 X");
    EXPECT_EQ(lines[3], "Tubo rame Mt 3,20 10");
}

// The search lists each product of every price list once; choosing one shows its suppliers.
// Deleting a supplier takes its rows and nobody else's.
TEST_F(Suppliers, SearchAcrossPriceListsAndDeleteWithRows)
{
    // Tubo and tubo differ only in case across two lists; Posa is Beta's only service.
    suppliers({"Alfa", "Beta", "Gamma"});
    row(1, "Tubo");
    row(2, "tubo");
    row(2, "Posa", true);
    row(3, "Raccordo");
    ScriptedUser user;
    user.expectDialog("FORNITORI", [](QDialog& list) {
        // Choosing Tubo in the search below leaves the two suppliers whose lists hold it in either
        // case, hence 2 of 3 with Alfa and Beta.
        press(list, 205);
        EXPECT_EQ(list.windowTitle(), "Fornitori - 2 di 3");
        EXPECT_EQ(gridColumn(list, 1), (QStringList{"Alfa", "Beta"}));
        selectRow(list, "Beta");
        // Deleting asks 'Confermi la cancellazione?' and, answered Ok, drops Beta from the
        // filtered grid.
        press(list, 204);
        EXPECT_FALSE(gridColumn(list, 1).contains("Beta"));
        press(list, 201);
    });
    user.expectDialog("RFORNITORI", "Ricerca", [](QDialog& d) {
        auto* combo = qobject_cast<QComboBox*>(bora::kit::controlById(d, 101));
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        // Products and services each get a heading, separated by an empty entry; Tubo and tubo
        // merge into one entry shown as Tubo, and entries within a heading are sorted.
        EXPECT_EQ(entries, (QStringList{"", "--- PRODOTTI ---", "Raccordo", "Tubo", "", "--- SERVIZI ---", "Posa"}));
        // Picking a heading is refused with 'Campo non valido.'; backTo returns to the dialog to
        // pick a real product.
        pickEntry(d, 101, "--- SERVIZI ---");
        press(d, 201);
        backTo(d);
        pickEntry(d, 101, "Tubo");
        press(d, 201);
    });
    user.expectMessage("Campo non valido.", ok);
    user.expectMessage("Confermi la cancellazione?", ok);
    FORNITORI();
    EXPECT_EQ(records(tables::FORNITORI).size(), 2u);
    // Only Beta's price-list rows went with it; Alfa's and Gamma's remain untouched.
    EXPECT_TRUE(productsOf(2).empty());
    EXPECT_EQ(productsOf(1), std::vector<std::string>{"Tubo"});
    EXPECT_EQ(productsOf(3), std::vector<std::string>{"Raccordo"});
}

TEST(SuppliersAction, IsTheActionOfItsMenuItem)
{
    registerSuppliersAction();
    EXPECT_TRUE(app::actionRegistry().has(app::MenuAction::Suppliers));
}

} // namespace
} // namespace bora::masters::suppliers
