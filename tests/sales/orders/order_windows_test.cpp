// SPDX-License-Identifier: MIT
// The customer orders' windows driven by a scripted user on real tables: list, header editor,
// rows, row editor, search and list print.
#include "sales/orders/orders.h"

#include "common/lookups/expression_functions.h"
#include "core/ansi.h"
#include "core/date.h"
#include "data/schema/schema_names.h"
#include "masters/master_folder.h"
#include "print/support/pdf_words.h"
#include "support/record_values.h"
#include "support/scripted_user.h"

#include <QComboBox>
#include <QTableView>

namespace bora::sales::orders {
namespace {

using bora::test::code;
using bora::test::day;
using bora::test::expectPreviewSavedAsPdf;
using bora::test::gridColumn;
using bora::test::pickEntry;
using bora::test::press;
using bora::test::pressKey;
using bora::test::qt;
using bora::test::readPdfPageLines;
using bora::test::ScriptedUser;
using bora::test::selectRow;
using bora::test::typeInto;
using bora::test::visibleRows;
using namespace bora::masters::test;
namespace tables = data::tables;

// The answer the scripted user gives to messages that only need to be acknowledged.
const QMessageBox::StandardButton ok = QMessageBox::Ok;

// Fixture with a folder that holds products, services, customers and customer price lists before
// each test runs; threeOrders adds orders on top when a test needs them.
class OrderWindows : public MasterFolder {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the folder exists before lookups are registered and
        // records are put.
        MasterFolder::SetUp();
        common::registerLookupFunctions();
        // Three products (TIPO P) and one service (TIPO S); only Vite has a rate of its own (10%),
        // and Muto has no description, which the row editor refuses.
        put(tables::MAGAZZINO,
            {{{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("Vite")}, {"DESCRIZ", bora::Value("Vite M3 zincata")},
              {"UNITA", bora::Value("Pz")}, {"PREZZO", bora::Value(0.5)}, {"ALIQIVA", bora::Value(10.0)}},
             {{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("Bullone")}, {"DESCRIZ", bora::Value("Bullone M8")},
              {"UNITA", bora::Value("Pz")}, {"PREZZO", bora::Value(10.0)}},
             {{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("Muto")}, {"UNITA", bora::Value("Pz")},
              {"PREZZO", bora::Value(1.0)}},
             {{"TIPO", bora::Value("S")}, {"PRODOTTO", bora::Value("Montaggio")},
              {"DESCRIZ", bora::Value("Montaggio in sede")}, {"UNITA", bora::Value("Hr")}, {"PREZZO", bora::Value(40.0)}}});
        // Inserted in this order, ROSSI and BIANCHI get the codes code(1) and code(2) that the
        // price list below refers to; BIANCHI's LISTESC makes his list exclusive.
        put(tables::CLIENTI, {{{"CLIENTE", bora::Value("ROSSI")}, {"PAGAMENTO", bora::Value("Rimessa diretta")},
                               {"CITTA", bora::Value("Parma")}},
                              {{"CLIENTE", bora::Value("BIANCHI")}, {"PAGAMENTO", bora::Value("Rimessa diretta")}, {"LISTESC", bora::Value(true)}}});
        // ROSSI buys Vite at 0,40 less 10%; BIANCHI buys only assembly, from its own list.
        put(tables::LISTCLI, {{{"CLIENTE", bora::Value(code(1))}, {"PRODOTTO", bora::Value("Vite")},
                               {"DESCRIZ", bora::Value("Vite M3 zincata")}, {"PREZZO", bora::Value(0.4)},
                               {"SCONTO", bora::Value(10.0)}},
                              {{"CLIENTE", bora::Value(code(2))}, {"PRODOTTO", bora::Value("Montaggio")},
                               {"PREZZO", bora::Value(35.0)}, {"SERVIZIO", bora::Value(true)}}});
    }

    // Orders 1, 2 of December 2026 and 5 of December 2025; order 2 has two rows.
    void threeOrders()
    {
        // The orders are inserted with 2025 first, so their codes follow insertion order: order 5
        // is code(1), order 1 of 2026 is code(2), order 2 of 2026 is code(3).
        put(tables::ORDICLI,
            {{{"NUMERO", bora::Value(5.0)}, {"DATA", day(20, 12, 2025)}, {"CLIENTE", bora::Value("BIANCHI")},
              {"ALIQIVA", bora::Value(22.0)}},
             {{"NUMERO", bora::Value(1.0)}, {"DATA", day(10, 12, 2026)}, {"CLIENTE", bora::Value("ROSSI")},
              {"PAGAMENTO", bora::Value("Rimessa diretta")}, {"ALIQIVA", bora::Value(22.0)}},
             {{"NUMERO", bora::Value(2.0)}, {"DATA", day(12, 12, 2026)}, {"CLIENTE", bora::Value("ROSSI")},
              {"PAGAMENTO", bora::Value("Rimessa diretta")}, {"ALIQIVA", bora::Value(22.0)}}});
        // Order 2 (code 3): 3 x 10,00 less 10% = 27,00 plus 1 x 10,00 = 37,00 taxable; VAT 27 x
        // 22% + 10 x 10% = 5,94 + 1,00 = 6,94, so the row without a rate is taxed at the order's
        // 22%.
        put(tables::ORDICLID,
            {{{"ORDINE", bora::Value(code(3))}, {"QUANTITA", bora::Value(3.0)}, {"PRODOTTO", bora::Value("Bullone")},
              {"DESCRIZ", bora::Value("Bullone M8")}, {"UNITA", bora::Value("Pz")}, {"PREZZO", bora::Value(10.0)},
              {"SCONTO", bora::Value(10.0)}},
             {{"ORDINE", bora::Value(code(3))}, {"QUANTITA", bora::Value(1.0)}, {"PRODOTTO", bora::Value("Vite")},
              {"DESCRIZ", bora::Value("Vite lunga")}, {"PREZZO", bora::Value(10.0)}, {"ALIQIVA", bora::Value(10.0)}},
             {{"ORDINE", bora::Value(code(2))}, {"QUANTITA", bora::Value(2.0)}, {"PRODOTTO", bora::Value("Montaggio")},
              {"DESCRIZ", bora::Value("Montaggio in sede")}, {"UNITA", bora::Value("Hr")}, {"PREZZO", bora::Value(40.0)}}});
    }
};

// Texts of the combo box named "ctl" plus the control id; an empty list when the dialog has no
// such combo, since the loop condition tests the pointer first.
QStringList entries(QDialog& dialog, int id)
{
    QStringList texts;
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("ctl%1").arg(id));
    for (int i = 0; combo && i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// A new order: number 1 shown, the customer from the drop-down list brings his payment terms, the
// rate starts at the parameters'; a row from the customer's price list; each line's amounts in
// the rows window and the order's totals in the list.
TEST_F(OrderWindows, NewOrderWithCustomerLookupAndARowFromThePriceList)
{
    // A new order's date is today, so the expected title and list row are built from it.
    const QString today = QString::fromStdString(bora::Date::today().toText());
    ScriptedUser user;
    user.expectDialog("ORDICLI", [](QDialog& list) {
        EXPECT_EQ(list.windowTitle(), "Ordini clienti - 0 di 0");
        // With no orders, the buttons that act on a selected order (edit, delete, print, rows) are
        // disabled.
        for (int id : {203, 204, 206, 207})
            EXPECT_FALSE(enabled(list, id)) << id;
        // Add opens the header editor; its save brings the count to 1 of 1.
        press(list, 202);
        EXPECT_EQ(list.windowTitle(), "Ordini clienti - 1 di 1");
        EXPECT_TRUE(enabled(list, 204));
        // Opens the rows window; the list's totals come from the row added there: 3 x 0,40 = 1,20
        // less 10% = 1,08, VAT 10% = 0,108 shown as 0,11, total 1,19.
        press(list, 207);
        EXPECT_EQ(visibleRows(list), QStringList{"1 | " + QString::fromStdString(bora::Date::today().toText()) +
                                                 " | ROSSI | 1,08 | 0,11 | 1,19"});
        press(list, 201);
    });
    user.expectDialog("ORDICLI2", "Aggiungi", [](QDialog& d) {
        // Number 1 because the folder has no order yet; the rate 22% comes from the parameters.
        EXPECT_EQ(shown(d, 101), "1");
        EXPECT_EQ(shown(d, 106), "22%");
        // F4 opens the customer drop-down, answered by the first expectDropDown; choosing ROSSI
        // fills his payment terms.
        pressKey(d, 103, Qt::Key_F4);
        EXPECT_EQ(shown(d, 103), "ROSSI");
        EXPECT_EQ(shown(d, 105), "Rimessa diretta");
        // Backspace empties the customer, so a second F4 and the second expectDropDown are needed
        // before saving.
        pressKey(d, 103, Qt::Key_Backspace);
        EXPECT_EQ(shown(d, 103), "");
        pressKey(d, 103, Qt::Key_F4);
        press(d, 201);
    });
    user.expectDropDown("CLIENTI", "ROSSI");
    user.expectDropDown("CLIENTI", "ROSSI");
    user.expectDialog("ORDICLID", "Ordine n. 1 del " + today + " a ROSSI", [](QDialog& rows) {
        // Rows cannot be edited while the order has none.
        EXPECT_FALSE(enabled(rows, 203));
        press(rows, 202);
        // Quantity 3, price 0,40 and discount 10 from ROSSI's list, taxable 1,08, rate 10 from the
        // product, total 1,19.
        EXPECT_EQ(visibleRows(rows), QStringList{"3 | Vite | Pz | 0,40 | 10 | 1,08 | 10 | 1,19"});
        // The rate cell is as wide as the rate (a 40-pixel column shows it whole).
        auto* grid = rows.findChild<QTableView*>(QStringLiteral("ctl101"));
        // Column 6 is the rate; its text must be exactly "10" to fit the narrow column.
        EXPECT_EQ(grid->model()->index(0, 6).data().toString(), "10");
        EXPECT_TRUE(enabled(rows, 204));
        press(rows, 201);
    });
    user.expectDialog("ORDICLID2", "Aggiungi", [](QDialog& d) {
        // Products and services come in two headed sections, each sorted by name, with an empty
        // entry between them.
        EXPECT_EQ(entries(d, 102), (QStringList{"", "--- PRODOTTI ---", "Bullone", "Muto", "Vite", "", "--- SERVIZI ---",
                                                "Montaggio"}));
        // Picking Vite takes the description and the 10% rate from the product, and the price 0,40
        // and the 10% discount from ROSSI's price list.
        pickEntry(d, 102, "Vite");
        EXPECT_EQ(shown(d, 103), "Vite M3 zincata");
        EXPECT_EQ(shown(d, 105), "0,40");
        EXPECT_EQ(shown(d, 106), "10%");
        EXPECT_EQ(shown(d, 107), "10%");
        typeInto(d, 101, "3");
        press(d, 201);
    });
    ORDICLI();
    // done confirms the scripted user met every expected dialog, drop-down and message.
    EXPECT_TRUE(user.done());
    const auto rows = records(tables::ORDICLID);
    ASSERT_EQ(rows.size(), 1u);
    // Neither flag is set on a newly added row; both are stored as "F".
    EXPECT_EQ(rows[0].at("DDT"), "F");
    EXPECT_EQ(rows[0].at("FATTURA"), "F");
    const auto orders = records(tables::ORDICLI);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].at("CITTA"), "Parma");  // the customer's data copied
}

// Refused saves open the editor again with what was typed: a date before the last order's, a
// year changed on edit; leaving the date shows the number of its year.
TEST_F(OrderWindows, RefusedHeaderSavesReopenTheEditorWithTheEnteredValues)
{
    threeOrders();
    ScriptedUser user;
    user.expectDialog("ORDICLI", [](QDialog& list) {
        EXPECT_EQ(list.windowTitle(), "Ordini clienti - 3 di 3");
        press(list, 202);
        selectRow(list, "12/12/2026");
        press(list, 203);
        press(list, 201);
    });
    user.expectDialog("ORDICLI2", "Aggiungi", [](QDialog& d) {
        // Orders 1 and 2 exist in 2026, so the next number is 3.
        EXPECT_EQ(shown(d, 101), "3");
        typeInto(d, 102, "11/12/2025");
        // Typing into another field moves focus off the date, which recomputes the number for
        // 2025: last was 5, so 6.
        typeInto(d, 109, "urgente");
        EXPECT_EQ(shown(d, 101), "6");
        typeInto(d, 102, "11/12/2026");
        pressKey(d, 103, Qt::Key_F4);
        // Back in 2026 the number returns to 3, but 11/12/2026 is before order 2's 12/12/2026, so
        // the save is refused.
        EXPECT_EQ(shown(d, 101), "3");
        press(d, 201);
    });
    user.expectDropDown("CLIENTI", "BIANCHI");
    user.expectMessage("Data fuori sequenza.", ok);
    user.expectDialog("ORDICLI2", "Aggiungi", [](QDialog& d) {
        EXPECT_EQ(shown(d, 102), "11/12/2026");
        EXPECT_EQ(shown(d, 103), "BIANCHI");
        EXPECT_EQ(shown(d, 109), "urgente");
        // Cancelling this editor returns to the list, whose script then selects order 2 and edits
        // it.
        press(d, 202);
    });
    user.expectDialog("ORDICLI2", "Modifica", [](QDialog& d) {
        EXPECT_EQ(shown(d, 101), "2");
        typeInto(d, 102, "02/01/2027");
        press(d, 201);
    });
    // Moving order 2 to 2027 is refused, and the editor comes back with the rejected date.
    user.expectMessage(qt(bora::ansi("Non è consentito modificare l'anno di un ordine.")), ok);
    user.expectDialog("ORDICLI2", "Modifica", [](QDialog& d) {
        EXPECT_EQ(shown(d, 102), "02/01/2027");
        // Equal to order 1's date, the one before order 2, so the date is in sequence.
        typeInto(d, 102, "10/12/2026");
        press(d, 201);
    });
    user.expectMessage("Aggiorno i dati del cliente?", ok);
    ORDICLI();
    EXPECT_TRUE(user.done());
    const auto orders = records(tables::ORDICLI);
    ASSERT_EQ(orders.size(), 3u);
    // Index 2 is order 2, the third record put by threeOrders.
    EXPECT_EQ(orders[2].at("DATA"), "10/12/2026");  // same date as the one before: accepted
}

// "Elimina" only on the highest number of each year, followed as the selection moves; after the
// last goes with its rows, the one before becomes deletable.
TEST_F(OrderWindows, DeleteOnlyTheLastOfEachYear)
{
    threeOrders();
    ScriptedUser user;
    user.expectDialog("ORDICLI", [](QDialog& list) {
        // Listed by year and then number: 5 of 2025 before 1 and 2 of 2026.
        EXPECT_EQ(gridColumn(list, 1), (QStringList{"5", "1", "2"}));
        EXPECT_EQ(visibleRows(list).at(2), "2 | 12/12/2026 | ROSSI | 37,00 | 6,94 | 43,94");
        // Only orders 5 and 2, the highest of their years, can be deleted.
        const std::pair<const char*, bool> cases[] = {
            {"20/12/2025", true}, {"10/12/2026", false}, {"12/12/2026", true}};
        for (const auto& [date, deletable] : cases) {
            selectRow(list, date);
            EXPECT_EQ(enabled(list, 204), deletable) << date;
        }
        // The loop left order 2 selected; deleting it after the confirmation below leaves 2 of 2.
        press(list, 204);
        EXPECT_EQ(list.windowTitle(), "Ordini clienti - 2 di 2");
        selectRow(list, "10/12/2026");
        // Order 1 is now the highest of 2026.
        EXPECT_TRUE(enabled(list, 204));
        press(list, 201);
    });
    user.expectMessage("Confermi la cancellazione?", ok);
    ORDICLI();
    EXPECT_TRUE(user.done());
    const auto rows = records(tables::ORDICLID);
    ASSERT_EQ(rows.size(), 1u);
    // Order 2's two rows were deleted with it, leaving only order 1's row.
    EXPECT_EQ(rows[0].at("PRODOTTO"), "Montaggio");
}

// The row editor refuses a quantity of 0, a section line and a product without description, each
// with the editor back as it was; an exclusive customer is offered only his own list.
TEST_F(OrderWindows, RowEditorRefusalsAndTheExclusivePriceList)
{
    threeOrders();
    struct Case {
        const char* product;
        const char* quantity;
    };
    // One refusal each: a zero quantity, a section heading picked as product, a product without
    // description.
    const Case cases[] = {{"Bullone", "0"}, {"--- PRODOTTI ---", "1"}, {"Muto", "1"}};
    ScriptedUser user;
    user.expectDialog("ORDICLI", [](QDialog& list) {
        // Rows of order 1 first, then of order 5, whose customer BIANCHI has the exclusive list.
        selectRow(list, "10/12/2026");
        press(list, 207);
        selectRow(list, "20/12/2025");
        press(list, 207);
        press(list, 201);
    });
    // 2 x 40,00 = 80,00 with no discount; the row has no rate, so it takes the order's 22%: 80 x
    // 1,22 = 97,60.
    const QString montaggio = "2 | Montaggio | Hr | 40,00 |  | 80,00 | 22 | 97,60";
    user.expectDialog("ORDICLID", [&cases, montaggio](QDialog& rows) {
        EXPECT_EQ(visibleRows(rows), QStringList{montaggio});
        // One add per case; each ends cancelled, so the rows stay as they were.
        for (std::size_t i = 0; i < std::size(cases); ++i)
            press(rows, 202);
        EXPECT_EQ(visibleRows(rows), QStringList{montaggio});
        press(rows, 201);
    });
    for (const Case& c : cases) {
        user.expectDialog("ORDICLID2", "Aggiungi", [c](QDialog& d) {
            pickEntry(d, 102, c.product);
            typeInto(d, 101, c.quantity);
            // The save raises "Campo non valido.", and the editor stays open with the picked
            // product.
            press(d, 201);
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(shown(d, 102), c.product);
            // A quantity of 0 is shown empty after the refusal.
            EXPECT_EQ(shown(d, 101), QString(c.quantity) == "0" ? "" : c.quantity);
            backTo(d);
            // Cancelling asks "Annullo le modifiche?"; answering Yes discards the row.
            press(d, 202);
        });
        user.expectMessage("Campo non valido.", ok);
        user.expectMessage("Annullo le modifiche?", QMessageBox::Yes);
    }
    user.expectDialog("ORDICLID", [](QDialog& rows) {
        // Order 5 has no rows.
        EXPECT_TRUE(visibleRows(rows).isEmpty());
        press(rows, 202);
        press(rows, 201);
    });
    user.expectDialog("ORDICLID2", "Aggiungi", [](QDialog& d) {
        // BIANCHI's exclusive list holds only the service Montaggio, so no product section
        // appears.
        EXPECT_EQ(entries(d, 102), (QStringList{"", "--- SERVIZI ---", "Montaggio"}));
        pickEntry(d, 102, "Montaggio");
        // Price 35,00 from his list, not the 40,00 of the service record.
        EXPECT_EQ(shown(d, 105), "35,00");
        press(d, 202);
    });
    user.expectMessage("Annullo le modifiche?", QMessageBox::Yes);
    ORDICLI();
    EXPECT_TRUE(user.done());
    // Every refused or cancelled add left the table at the three rows of threeOrders.
    EXPECT_EQ(records(tables::ORDICLID).size(), 3u);
}

// Search by product, by a description in another case, an empty search keeping the view and
// "Tutti"; the list print of the view with its totals, read back from the PDF.
TEST_F(OrderWindows, SearchByProductAndDescriptionAndListPrint)
{
    threeOrders();
    // Without extension; the preview saves it with ".pdf" added, as read back below.
    const QString pdf = m_dir.filePath("ordini");
    ScriptedUser user;
    user.expectDialog("ORDICLI", [](QDialog& list) {
        // Search by product Montaggio keeps only order 1, one of three orders.
        press(list, 205);
        EXPECT_EQ(list.windowTitle(), "Ordini clienti - 1 di 3");
        EXPECT_EQ(gridColumn(list, 1), QStringList{"1"});
        // A lowercase "vite" matches order 2's row description "Vite lunga" and its product Vite.
        press(list, 205);
        EXPECT_EQ(list.windowTitle(), "Ordini clienti - 1 di 3");
        EXPECT_EQ(gridColumn(list, 1), QStringList{"2"});
        // An empty search keeps the current view.
        press(list, 205);
        EXPECT_EQ(gridColumn(list, 1), QStringList{"2"});
        // Prints the view, which holds only order 2, so the PDF has a single order row.
        press(list, 206);
        // In the last search, "Tutti" shows all three orders again.
        press(list, 205);
        EXPECT_EQ(list.windowTitle(), "Ordini clienti - 3 di 3");
        press(list, 201);
    });
    user.expectDialog("RORDICLI", "Ricerca", [](QDialog& d) {
        pickEntry(d, 105, "Montaggio");
        press(d, 201);
    });
    user.expectDialog("RORDICLI", "Ricerca", [](QDialog& d) {
        // The product picked in the first search is not kept for the next one.
        EXPECT_EQ(shown(d, 105), "");
        typeInto(d, 106, "vite");
        press(d, 201);
    });
    user.expectDialog("RORDICLI", "Ricerca", [](QDialog& d) { press(d, 201); });
    expectPreviewSavedAsPdf(user, pdf);
    user.expectDialog("RORDICLI", "Ricerca", [](QDialog& d) { press(d, 203); });
    ORDICLI();
    EXPECT_TRUE(user.done());
    const QStringList lines = readPdfPageLines(pdf + ".pdf");
    // Title, column headings, order 2's row, and totals equal to that one row.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("LISTA ORDINI CLIENTI")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "NUMERO DATA CLIENTE IMPONIBILE IVA TOTALE");
    EXPECT_EQ(lines[2], "2 12/12/2026 ROSSI 37,00 6,94 43,94");
    EXPECT_EQ(lines[3], "TOTALI 37,00 6,94 43,94");
}

} // namespace
} // namespace bora::sales::orders
