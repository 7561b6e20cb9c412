// SPDX-License-Identifier: MIT
// The product window driven by a scripted user on real tables.
#include "masters/products/products.h"

#include "app/action_registry.h"
#include "core/ansi.h"
#include "core/date.h"
#include "data/access/current_workspace.h"
#include "data/schema/schema_names.h"
#include "kit/dialogs/dialog_template.h"
#include "dbf/io/faulty_file.h"
#include "print/support/pdf_words.h"
#include "masters/master_folder.h"
#include "support/scripted_user.h"

#include <QTableView>
#include <QAbstractButton>
#include <QTest>

namespace bora::masters::products {
namespace {

using bora::test::currentRow;
using bora::test::expectPreviewSavedAsPdf;
using bora::test::gridColumn;
using bora::test::press;
using bora::test::qt;
using bora::test::readPdfPageLines;
using bora::test::ScriptedUser;
using bora::test::selectRow;
using bora::test::tick;
using bora::test::typeInto;
using namespace bora::masters::test;
namespace tables = data::tables;

using Products = MasterFolder;

// This shorthand is the answer given to every expected message box that is simply acknowledged.
QMessageBox::StandardButton ok = QMessageBox::Ok;
// The disk-full test expects this text from the error handler. Its FaultPlan targets the same
// MAGAZZINO.DBT suffix.
const std::string kDiskFullMessage = "Spazio sul disco MAGAZZINO.DBT insufficiente.";

// Types a product into the open editor and confirms it.
void fillProduct(QDialog& d, const QString& name, const QString& price, const QString& stock)
{
    // In the product editor, 101 is the name, 104 the price and 106 the stock. 102, 103, 105 and
    // 107 are the description, unit, VAT rate and minimum stock. 201 confirms the editor.
    typeInto(d, 101, name);
    typeInto(d, 104, price);
    typeInto(d, 106, stock);
    press(d, 201);
}

// List buttons: 201 closes, 202 adds, 203 modifies, 204 deletes, 205 searches or restores, and 206
// prints. Each expectDialog is used in order. A dialog opened by a press is handled inside that
// press, so the list's checks after 202 run after the editor has saved.
TEST_F(Products, EmptyListAddModifyAndRenameByCase)
{
    ScriptedUser user;
    user.expectDialog("MAGAZZINO", [](QDialog& list) {
        EXPECT_EQ(list.windowTitle(), "Magazzino - 0 di 0");
        for (int id : {203, 204, 206})
            EXPECT_FALSE(enabled(list, id)) << id;
        for (int id : {201, 202, 205})
            EXPECT_TRUE(enabled(list, id)) << id;
        press(list, 202);
        EXPECT_EQ(list.windowTitle(), "Magazzino - 1 di 1");
        EXPECT_EQ(gridColumn(list, 1), QStringList{"Vite"});
        EXPECT_EQ(gridColumn(list, 2), QStringList{"Pz"});
        // With stock 0 the stock date column stays empty. Setting the stock to 12 in the modify
        // round gives it today's date.
        EXPECT_EQ(gridColumn(list, 7), QStringList{""}) << "stock 0: no stock date";
        EXPECT_TRUE(enabled(list, 203));
        press(list, 203);
        EXPECT_EQ(list.windowTitle(), "Magazzino - 1 di 1");
        EXPECT_EQ(gridColumn(list, 1), QStringList{"VITE"});
        EXPECT_EQ(gridColumn(list, 5), QStringList{"12"});
        EXPECT_EQ(gridColumn(list, 7), QStringList{qt(bora::Date::today().toText())});
        press(list, 201);
    });
    user.expectDialog("MAGAZZINO2", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Aggiungi");
        EXPECT_EQ(shown(d, 103), "Pz");
        EXPECT_EQ(shown(d, 105), "22%");
        typeInto(d, 101, "Vite");
        typeInto(d, 104, "1,50");  // leaving the name fills the empty description
        EXPECT_EQ(shown(d, 102), "Vite");
        press(d, 201);
    });
    user.expectDialog("MAGAZZINO2", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Modifica");
        EXPECT_EQ(shown(d, 101), "Vite");
        typeInto(d, 101, "VITE");
        typeInto(d, 106, "12");
        press(d, 201);
    });
    // Area 7 is selected before the call. The checks after it show that MAGAZZINO puts the current
    // area back and closes its own table.
    data::workspace().select(7);
    MAGAZZINO();
    EXPECT_EQ(data::workspace().currentNumber(), 7);
    EXPECT_EQ(data::workspace().area(tables::MAGAZZINO), nullptr);
    const auto stored = records(tables::MAGAZZINO);
    ASSERT_EQ(stored.size(), 1u);
    // CODICE is stored right-aligned in ten characters: nine spaces and then 1, the first code in
    // an empty table.
    EXPECT_EQ(stored[0].at("CODICE"), "         1");
    EXPECT_EQ(stored[0].at("TIPO"), "P");
    EXPECT_EQ(stored[0].at("PRODOTTO"), "VITE");
    EXPECT_EQ(stored[0].at("DESCRIZ"), "Vite");
    EXPECT_EQ(stored[0].at("UNITA"), "Pz");
    // The stored rate equals the ALIQIVA of the PARAMETRI row written in SetUp, which the editor
    // showed as "22%".
    EXPECT_EQ(stored[0].at("ALIQIVA"), "22");
    EXPECT_EQ(stored[0].at("GIACENZA"), "12");
    EXPECT_EQ(stored[0].at("AGGGIA"), bora::Date::today().toText());
}

// Only the price changes here. Because GIACENZA is unchanged, AGGGIA keeps its date and is not
// reset to today.
TEST_F(Products, SavingWithoutChangingTheStockKeepsItsDate)
{
    put(tables::MAGAZZINO, {{{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("Dado")},
                             {"DESCRIZ", bora::Value("Dado M4")}, {"GIACENZA", bora::Value(4.0)},
                             {"AGGGIA", bora::Value(*bora::Date::fromText("01/02/2024"))}}});
    ScriptedUser user;
    user.expectDialog("MAGAZZINO", [](QDialog& list) {
        press(list, 203);
        press(list, 201);
    });
    user.expectDialog("MAGAZZINO2", [](QDialog& d) {
        typeInto(d, 104, "3,00");
        press(d, 201);
    });
    MAGAZZINO();
    EXPECT_EQ(records(tables::MAGAZZINO).at(0).at("AGGGIA"), "01/02/2024");
}

// A name taken by a product or a service, in any case, is refused with the module's message
// and the editor comes back with every value as typed.
TEST_F(Products, DuplicateNamesAreRefusedAndTheEditorReopens)
{
    // One existing product and one existing service. Each case types the other's name in different
    // letter case, so each duplicate message is reached once.
    put(tables::MAGAZZINO, {{{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("Dado")}, {"DESCRIZ", bora::Value("d")}},
                            {{"TIPO", bora::Value("S")}, {"PRODOTTO", bora::Value("Montaggio")}, {"DESCRIZ", bora::Value("m")}}});
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"DADO", "Prodotto già presente."},
        {"montaggio", "Nome prodotto già presente nei servizi."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUser user;
        user.expectDialog("MAGAZZINO", [](QDialog& list) {
            press(list, 202);
            EXPECT_EQ(list.windowTitle(), "Magazzino - 1 di 1");
            press(list, 201);
        });
        user.expectDialog("MAGAZZINO2", [&](QDialog& d) {
            typeInto(d, 102, "Descrizione a mano");
            fillProduct(d, c.name, "7,25", "3");
        });
        // The expected text goes through ansi and then qt, which is the same path the "à" of the
        // message takes before it reaches the box.
        user.expectMessage(qt(bora::ansi(c.message)), ok);
        user.expectDialog("MAGAZZINO2", [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Aggiungi");
            EXPECT_EQ(shown(d, 101), c.name);
            EXPECT_EQ(shown(d, 102), "Descrizione a mano");
            EXPECT_EQ(shown(d, 104), "7,25");
            EXPECT_EQ(shown(d, 106), "3");
            press(d, 202);  // nothing changed since it reopened: no question
        });
        MAGAZZINO();
    }
    // Neither refused attempt left a record behind.
    EXPECT_EQ(records(tables::MAGAZZINO).size(), 2u);
}

// The two messages are answered in order. Cancel leaves "3 di 3" unchanged, and the confirmed
// second delete drops Beta.
TEST_F(Products, DeleteAsksForConfirmation)
{
    put(tables::MAGAZZINO, {{{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("Alfa")}},
                            {{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("Beta")}},
                            {{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("Gamma")}}});
    ScriptedUser user;
    user.expectDialog("MAGAZZINO", [](QDialog& list) {
        selectRow(list, "Beta");
        press(list, 204);
        EXPECT_EQ(list.windowTitle(), "Magazzino - 3 di 3");
        press(list, 204);
        EXPECT_EQ(list.windowTitle(), "Magazzino - 2 di 2");
        EXPECT_EQ(gridColumn(list, 1), (QStringList{"Alfa", "Gamma"}));
        // currentRow joins the row's columns with " | ". Gamma shows a price of 0,00 and a stock
        // of 0, with empty text columns.
        EXPECT_EQ(currentRow(list), "Gamma |  | 0,00 |  | 0 |  | ") << "the record that followed";
        press(list, 201);
    });
    user.expectMessage("Confermi la cancellazione?", QMessageBox::Cancel);
    user.expectMessage("Confermi la cancellazione?", ok);
    MAGAZZINO();
    ASSERT_EQ(records(tables::MAGAZZINO).size(), 2u);
}

TEST_F(Products, SearchNarrowsTheListAndTuttiRestoresIt)
{
    // Four products and one service. The totals read "di 4" because the list counts products only,
    // so the service "Avvitatura" and its "vite" description never match.
    put(tables::MAGAZZINO,
        {{{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("Vite M3")}, {"DESCRIZ", bora::Value("acciaio")},
          {"GIACENZA", bora::Value(9.0)}},
         {{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("Bullone")}, {"DESCRIZ", bora::Value("per VITE lunga")}},
         {{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("Dado")}, {"GIACENZA", bora::Value(2.0)},
          {"SCORTA", bora::Value(5.0)}},
         {{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("Rondella")}, {"GIACENZA", bora::Value(5.0)},
          {"SCORTA", bora::Value(5.0)}},
         {{"TIPO", bora::Value("S")}, {"PRODOTTO", bora::Value("Avvitatura")}, {"DESCRIZ", bora::Value("vite")}}});
    struct Case {
        const char* label;
        std::function<void(QDialog&)> criteria;
        QStringList rows;
    };
    // Worked matches: "vite" matches "per VITE lunga" regardless of case. Below minimum is strict,
    // so Dado (2 < 5) matches but Rondella (5 = 5) does not. Of Bullone, Dado and Rondella, which
    // contain "o", only Dado is below its minimum.
    const std::vector<Case> cases = {
        {"name contains, any case", [](QDialog& d) { typeInto(d, 101, "it"); }, {"Vite M3"}},
        {"description contains", [](QDialog& d) { typeInto(d, 102, "vite"); }, {"Bullone"}},
        {"below minimum stock", [](QDialog& d) { tick(d, 103, true); }, {"Dado"}},
        {"both must hold", [](QDialog& d) { typeInto(d, 101, "o"); tick(d, 103, true); }, {"Dado"}},
        {"nothing matches", [](QDialog& d) { typeInto(d, 101, "zzz"); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedUser user;
        user.expectDialog("MAGAZZINO", [&](QDialog& list) {
            // The first 205 opens RMAGAZZINO, where the criteria are confirmed. The second 205
            // opens it again, and there 203 restores the full list, sorted by name.
            press(list, 205);
            EXPECT_EQ(list.windowTitle(), QString("Magazzino - %1 di 4").arg(c.rows.size()));
            EXPECT_EQ(gridColumn(list, 1), c.rows);
            // With no rows listed, modify (203) and print (206) are disabled.
            EXPECT_EQ(enabled(list, 203), !c.rows.isEmpty());
            EXPECT_EQ(enabled(list, 206), !c.rows.isEmpty());
            press(list, 205);
            EXPECT_EQ(list.windowTitle(), "Magazzino - 4 di 4");
            EXPECT_EQ(gridColumn(list, 1), (QStringList{"Bullone", "Dado", "Rondella", "Vite M3"}));
            press(list, 201);
        });
        user.expectDialog("RMAGAZZINO", [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Ricerca");
            c.criteria(d);
            press(d, 201);
        });
        user.expectDialog("RMAGAZZINO", [](QDialog& d) { press(d, 203); });
        MAGAZZINO();
    }
}

// Typed letters are sought among the products: the type letter goes in front of them.
TEST_F(Products, TypingSeeksTheNameAmongTheProducts)
{
    // Typing "br" lands on Bravo. From Alfa, "b" lands on Beta. "bi" would match only Bilancia, a
    // service outside the list, so the "i" is dropped.
    put(tables::MAGAZZINO, {{{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("Alfa")}},
                            {{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("Beta")}},
                            {{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("Bravo")}},
                            {{"TIPO", bora::Value("S")}, {"PRODOTTO", bora::Value("Bilancia")}}});
    ScriptedUser user;
    user.expectDialog("MAGAZZINO", [](QDialog& list) {
        QWidget* grid = bora::kit::controlById(list, 101);
        grid->setFocus();
        QTest::keyClicks(grid, "br");
        EXPECT_EQ(currentRow(list), "Bravo |  | 0,00 |  | 0 |  | ");
        selectRow(list, "Alfa");
        QTest::keyClicks(grid, "bi");  // a service: not among the products, the letter is dropped
        EXPECT_EQ(currentRow(list), "Beta |  | 0,00 |  | 0 |  | ");
        press(list, 201);
    });
    MAGAZZINO();
}

// The disk fills up while the record is written: the handler's message, nothing half-saved,
// and the editor back with every value as typed; saving again once there is room stores it.
TEST_F(Products, FullDiskDuringTheSaveReopensTheEditorWithEveryValue)
{
    // The test's own workspace opens files through a faulty opener and is made current by the
    // scope. Only MAGAZZINO.DBT is subject to the plan.
    auto plan = std::make_shared<dbf::io::FaultPlan>();
    plan->pathSuffix = "MAGAZZINO.DBT";
    dbf::workspace::Workspace station(dbf::io::faultyOpener(plan));
    data::WorkspaceScope scope(station);
    const auto fill = [](QDialog& d) {
        typeInto(d, 101, "Trapano");
        typeInto(d, 102, "Trapano a percussione");
        typeInto(d, 103, "Nr");
        typeInto(d, 104, "89,90");
        typeInto(d, 105, "10");
        typeInto(d, 106, "7");
        typeInto(d, 107, "2");
    };
    const auto check = [](QDialog& d) {
        EXPECT_EQ(shown(d, 101), "Trapano");
        EXPECT_EQ(shown(d, 102), "Trapano a percussione");
        EXPECT_EQ(shown(d, 103), "Nr");
        EXPECT_EQ(shown(d, 104), "89,90");
        // The rate typed as "10" is shown as "10%".
        EXPECT_EQ(shown(d, 105), "10%");
        EXPECT_EQ(shown(d, 106), "7");
        EXPECT_EQ(shown(d, 107), "2");
    };
    ScriptedUser user;
    user.expectDialog("MAGAZZINO", [](QDialog& list) {
        press(list, 202);
        EXPECT_EQ(list.windowTitle(), "Magazzino - 1 di 1");
        EXPECT_EQ(gridColumn(list, 1), QStringList{"Trapano"});
        press(list, 201);
    });
    user.expectDialog("MAGAZZINO2", [&](QDialog& d) {
        fill(d);
        // Failures are switched on only after every field is typed, so only the save itself meets
        // the full disk.
        plan->failWritesAfter = 0;
        press(d, 201);
    });
    // Room is restored before OK closes the message, so the reopened editor's second confirmation
    // can write.
    user.expectMessage(qt(kDiskFullMessage), [&](QDialog& box) {
        plan->failWritesAfter = -1;  // room again
        static_cast<QMessageBox&>(box).button(QMessageBox::Ok)->click();
    });
    user.expectDialog("MAGAZZINO2", [&](QDialog& d) {
        check(d);
        press(d, 201);
    });
    MAGAZZINO();
    const auto stored = records(tables::MAGAZZINO);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].at("PRODOTTO"), "Trapano");
    EXPECT_EQ(stored[0].at("DESCRIZ"), "Trapano a percussione");
    // The stored price uses a decimal point, while the editor shows a comma.
    EXPECT_EQ(stored[0].at("PREZZO"), "89.90");
    EXPECT_EQ(stored[0].at("SCORTA"), "2");
}

// "Stampa" prints the listed rows and, after them, the value of the stock in bold.
TEST_F(Products, PrintListsTheRowsAndTheirValue)
{
    // Trapano has negative stock and a stock date. Montaggio is a service, so it is neither listed
    // nor printed.
    put(tables::MAGAZZINO,
        {{{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("Vite")}, {"UNITA", bora::Value("Pz")},
          {"PREZZO", bora::Value(0.5)}, {"ALIQIVA", bora::Value(22.0)}, {"GIACENZA", bora::Value(1000.0)}},
         {{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("Trapano")}, {"PREZZO", bora::Value(89.9)},
          {"GIACENZA", bora::Value(-2.0)}, {"SCORTA", bora::Value(1.0)},
          {"AGGGIA", bora::Value(*bora::Date::fromText("03/04/2025"))}},
         {{"TIPO", bora::Value("S")}, {"PRODOTTO", bora::Value("Montaggio")}, {"PREZZO", bora::Value(50.0)}}});
    // The path has no extension. Saving adds ".pdf", which is the file read back below.
    const QString pdf = m_dir.filePath("magazzino");
    ScriptedUser user;
    user.expectDialog("MAGAZZINO", [](QDialog& list) {
        // Print runs inside this press, so the preview expectation registered after the list is
        // met before 201 closes it. The list is ordered by name.
        press(list, 206);
        EXPECT_EQ(gridColumn(list, 1), (QStringList{"Trapano", "Vite"}));
        press(list, 201);
    });
    expectPreviewSavedAsPdf(user, pdf);
    MAGAZZINO();
    const QStringList lines = readPdfPageLines(pdf + ".pdf");
    ASSERT_GE(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith("LISTA PRODOTTI DI MAGAZZINO")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "PRODOTTO UNITA' PREZZO IVA% GIACENZA SCORTA AGG.GIAC.");
    EXPECT_EQ(lines[2], "Trapano 89,90 -2 1 03/04/2025");
    EXPECT_EQ(lines[3], "Vite Pz 0,50 22 1000 0");
    EXPECT_EQ(lines[4], "Valore: 320,20") << "1000 x 0,50 - 2 x 89,90";
    EXPECT_FALSE(lines.join('\n').contains("Montaggio"));
}

// Registering the products action makes the Products menu entry known to the action registry.
TEST(ProductsAction, IsTheActionOfItsMenuItem)
{
    registerProductsAction();
    EXPECT_TRUE(app::actionRegistry().has(app::MenuAction::Products));
}

} // namespace
} // namespace bora::masters::products
