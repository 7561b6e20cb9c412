// SPDX-License-Identifier: MIT
// The supplier invoices' windows driven by a scripted user on real tables: an invoice with the
// supplier's own number, a row from the supplier's price list, "Accompagnatoria" ticked and
// cleared afterwards with the stock following, the paid column, the search by supplier and the
// list print read back from the PDF.
#include "purchases/invoices/supplier_invoices.h"

#include "common/lookups/expression_functions.h"
#include "core/date.h"
#include "data/schema/schema_names.h"
#include "masters/master_folder.h"
#include "print/support/pdf_words.h"
#include "support/record_values.h"
#include "support/scripted_user.h"

namespace bora::purchases::invoices {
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
using bora::test::tick;
using bora::test::typeInto;
using namespace bora::masters::test;
namespace tables = data::tables;

const QMessageBox::StandardButton ok = QMessageBox::Ok;

// Fixture with VITE in stock at 100, two suppliers of which only VERDI has payment terms, and
// VERDI's list under code(1) holding VITE with its terms and TRASPORTO as a service.
class SupplierInvoiceWindows : public MasterFolder {
protected:
    void SetUp() override
    {
        MasterFolder::SetUp();
        common::registerLookupFunctions();
        put(tables::MAGAZZINO, {{{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("VITE")},
                                 {"DESCRIZ", bora::Value("Vite M3")}, {"GIACENZA", bora::Value(100.0)}}});
        put(tables::FORNITORI, {{{"FORNITORE", bora::Value("VERDI")}, {"PAGAMENTO", bora::Value("Rimessa diretta")}},
                                {{"FORNITORE", bora::Value("NERI")}}});
        // The first list row feeds the row editor's description, unit, price, 5% discount and 10%
        // rate; TRASPORTO's SERVIZIO flag is what keeps it out of the stock later.
        put(tables::LISTFOR, {{{"FORNITORE", bora::Value(code(1))}, {"PRODOTTO", bora::Value("VITE")},
                               {"DESCRIZ", bora::Value("Vite M3 di Verdi")}, {"UNITA", bora::Value("Pz")},
                               {"PREZZO", bora::Value(2.0)}, {"SCONTO", bora::Value(5.0)},
                               {"ALIQIVA", bora::Value(10.0)}},
                              {{"FORNITORE", bora::Value(code(1))}, {"PRODOTTO", bora::Value("TRASPORTO")},
                               {"DESCRIZ", bora::Value("Trasporto")}, {"PREZZO", bora::Value(30.0)},
                               {"SERVIZIO", bora::Value(true)}}});
    }
    // The only product record is VITE, so record 0 is its stock.
    std::string stock() { return records(tables::MAGAZZINO).at(0).at("GIACENZA"); }
};

// A new invoice refuses the number 0 and takes the supplier's payment terms; a row takes
// description, unit, price, discount and rate from the supplier's list. The box ticked in an edit
// loads the goods row (not the service), cleared it takes it out; the paid column marks today.
TEST_F(SupplierInvoiceWindows, BoxTickedAfterwardsLoadsTheGoodsRows)
{
    const QString today = QString::fromStdString(bora::Date::today().toText());
    ScriptedUser user;
    // The list opens empty; 204 stays disabled until the invoice added through 202 exists.
    user.expectDialog("FATTFOR", [&](QDialog& list) {
        EXPECT_EQ(list.windowTitle(), "Fatture fornitori - 0 di 0");
        EXPECT_FALSE(enabled(list, 204));
        press(list, 202);
        EXPECT_EQ(list.windowTitle(), "Fatture fornitori - 1 di 1");
        EXPECT_TRUE(enabled(list, 204));
        press(list, 207);
        // Taxable 49,00 is VITE's 10 × 2,00 less 5% (19,00) plus TRASPORTO's 30,00.
        EXPECT_EQ(gridColumn(list, 4), QStringList{"49,00"});
        // Total 57,50 adds 1,90 of VAT at 10% on VITE and the 6,60 left for TRASPORTO's 30,00.
        EXPECT_EQ(gridColumn(list, 6), QStringList{"57,50"});
        press(list, 203);
        // Ticking the box in the first edit loads only the goods row: 100 + 10, with TRASPORTO not
        // added.
        EXPECT_EQ(stock(), "110");
        clickCell(list, "VERDI", 7);
        // Clicking the paid cell of the VERDI row fills the date column with today's date.
        EXPECT_EQ(gridColumn(list, 8), QStringList{today});
        press(list, 203);
        // Clearing the box in the second edit takes the 10 out again, back to 100.
        EXPECT_EQ(stock(), "100");
        press(list, 201);
    });
    user.expectDialog("FATTFOR2", "Aggiungi", [](QDialog& d) {
        EXPECT_TRUE(enabled(d, 108));
        pressKey(d, 103, Qt::Key_F4);
        // Picking VERDI with F4 on 103 fills the payment terms from the supplier record.
        EXPECT_EQ(shown(d, 105), "Rimessa diretta");
        press(d, 201);
        // Number 0 is refused with the "Campo non valido." message, answered Ok, and the dialog
        // stays open.
        EXPECT_TRUE(d.isVisible()) << "the number 0 is refused";
        backTo(d);
        typeInto(d, 101, "47a11");
        // The number field drops letters, so "47a11" becomes 4711.
        EXPECT_EQ(shown(d, 101), "4711") << "letters are not taken";
        press(d, 201);
    });
    user.expectDropDown("FORNITORI", "VERDI");
    user.expectMessage("Campo non valido.", ok);
    // The rows window title carries the number, today's date as the date of the new invoice, and
    // the supplier.
    user.expectDialog("FATTFORD", "Fattura n. 4711 del " + today + " a VERDI", [](QDialog& rows) {
        press(rows, 202);
        press(rows, 202);
        EXPECT_EQ(gridColumn(rows, 2), (QStringList{"VITE", "TRASPORTO"}));
        press(rows, 201);
    });
    user.expectDialog("FATTFORD2", "Aggiungi", [](QDialog& d) {
        pickEntry(d, 102, "VITE");
        EXPECT_EQ(shown(d, 103), "Vite M3 di Verdi");
        EXPECT_EQ(shown(d, 104), "Pz");
        EXPECT_EQ(shown(d, 105), "2,00");
        EXPECT_EQ(shown(d, 106), "5%");
        EXPECT_EQ(shown(d, 107), "10%");
        typeInto(d, 101, "10");
        press(d, 201);
    });
    user.expectDialog("FATTFORD2", "Aggiungi", [](QDialog& d) {
        pickEntry(d, 102, "TRASPORTO");
        typeInto(d, 101, "1");
        press(d, 201);
    });
    user.expectDialog("FATTFOR2", "Modifica", [](QDialog& d) {
        EXPECT_TRUE(enabled(d, 108)) << "the box may change at any time";
        tick(d, 108, true);
        press(d, 201);
    });
    user.expectDialog("FATTFOR2", "Modifica", [](QDialog& d) {
        tick(d, 108, false);
        press(d, 201);
    });
    // Runs the list window; each scripted dialog is answered as it opens, and done() checks none
    // was left unused.
    FATTFOR();
    EXPECT_TRUE(user.done());
    const auto invoices = records(tables::FATTFOR);
    ASSERT_EQ(invoices.size(), 1u);
    EXPECT_EQ(invoices[0].at("NUMERO"), "4711");
    EXPECT_EQ(invoices[0].at("ACCOMP"), "F");
    EXPECT_EQ(invoices[0].at("PAGATO"), "T");
    // Still one stock record: the service row never created a product.
    EXPECT_EQ(records(tables::MAGAZZINO).size(), 1u) << "the service never became a product";
}

// The search by supplier keeps its invoices, in date order; the list print of that view.
TEST_F(SupplierInvoiceWindows, SearchBySupplierAndListPrint)
{
    // Three invoices out of date order, so the list sorting them is visible.
    put(tables::FATTFOR, {{{"NUMERO", bora::Value(88.0)}, {"DATA", day(15, 1, 2026)}, {"FORNITORE", bora::Value("VERDI")},
                           {"ALIQIVA", bora::Value(22.0)}},
                          {{"NUMERO", bora::Value(5.0)}, {"DATA", day(10, 1, 2026)}, {"FORNITORE", bora::Value("NERI")},
                           {"ALIQIVA", bora::Value(22.0)}},
                          {{"NUMERO", bora::Value(3.0)}, {"DATA", day(2, 1, 2026)}, {"FORNITORE", bora::Value("VERDI")},
                           {"ALIQIVA", bora::Value(22.0)}}});
    // code(1) ties this row to invoice 88: 3 × 10,00 = 30,00 taxable, and 22% VAT gives 6,60 and
    // 36,60 in total.
    put(tables::FATTFORD, {{{"FATTURA", bora::Value(code(1))}, {"QUANTITA", bora::Value(3.0)},
                            {"PRODOTTO", bora::Value("VITE")}, {"PREZZO", bora::Value(10.0)}}});
    const QString pdf = m_dir.filePath("fatture");
    ScriptedUser user;
    user.expectDialog("FATTFOR", [](QDialog& list) {
        // Ordered by date: 3 (2 Jan), 5 (10 Jan), 88 (15 Jan).
        EXPECT_EQ(gridColumn(list, 1), (QStringList{"3", "5", "88"})) << "date order";
        // The search (205) on VERDI leaves two of the three invoices, still in date order.
        press(list, 205);
        EXPECT_EQ(list.windowTitle(), "Fatture fornitori - 2 di 3");
        EXPECT_EQ(gridColumn(list, 1), (QStringList{"3", "88"}));
        // 206 prints the current view; the preview is saved under the pdf path, which gains the
        // ".pdf" suffix.
        press(list, 206);
        press(list, 201);
    });
    user.expectDialog("RFATTFOR", "Ricerca", [](QDialog& d) {
        pressKey(d, 103, Qt::Key_F4);
        press(d, 201);
    });
    user.expectDropDown("FORNITORI", "VERDI");
    expectPreviewSavedAsPdf(user, pdf);
    FATTFOR();
    EXPECT_TRUE(user.done());
    const QStringList lines = readPdfPageLines(pdf + ".pdf");
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith("LISTA FATTURE FORNITORI")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "NUMERO DATA FORNITORE IMPONIBILE IVA TOTALE");
    // Invoice 3 has no rows, so all its amounts are zero.
    EXPECT_EQ(lines[2], "3 02/01/2026 VERDI 0,00 0,00 0,00");
    EXPECT_EQ(lines[3], "88 15/01/2026 VERDI 30,00 6,60 36,60");
    // The totals line adds up only the two printed invoices.
    EXPECT_EQ(lines[4], "TOTALI 30,00 6,60 36,60");
}

} // namespace
} // namespace bora::purchases::invoices
