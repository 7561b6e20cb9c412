// SPDX-License-Identifier: MIT
// The invoices' and credit notes' windows driven by a scripted user on real tables: a normal and
// an accompanying invoice billed from order rows, the paid column, deleting, the overdue search
// and the list print; a credit note bringing goods back.
#include "sales/credit_notes/credit_notes.h"
#include "sales/invoices/invoices.h"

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

namespace bora::sales::invoices {
namespace {

using bora::test::code;
using bora::test::day;
using bora::test::clickCell;
using bora::test::expectPreviewSavedAsPdf;
using bora::test::gridColumn;
using bora::test::pickEntry;
using bora::test::press;
using bora::test::pressKey;
using bora::test::readPdfPageLines;
using bora::test::ScriptedUser;
using bora::test::selectRow;
using bora::test::tick;
using bora::test::typeInto;
using namespace bora::masters::test;
namespace tables = data::tables;

// The answer the scripted user gives to each message box these tests expect.
const QMessageBox::StandardButton ok = QMessageBox::Ok;



using Record = std::map<std::string, bora::Value>;

// Another workstation changes record recno of table, with every index of the table kept up to date.
void elsewhere(std::string_view table, std::uint32_t recno, const Record& fields)
{
    dbf::workspace::Workspace other;
    auto& area = other.open(data::tableFileName(table));
    dbf::cdx::OrderSet orders(other, area);
    // Opens every index the schema declares for the table, so that putField and commit keep each
    // of them in step with the changed fields.
    for (const data::IndexSpec& index : data::findTable(table)->indexes)
        orders.add(data::indexFileName(index.name));
    area.goTo(recno);
    // The record lock is taken before any field is written. ASSERT_TRUE returns from this function
    // on failure, so nothing is written if the lock is refused.
    ASSERT_TRUE(area.lockRecord());
    for (const auto& [field, value] : fields)
        area.putField(field, value);
    // Commit comes before unlockAll, so the lock is released only after the change has been
    // committed.
    area.commit();
    area.unlockAll();
    other.closeAll();
}

// Order row of order code(order). DESCRIZ is the product followed by " d" and the price is always
// 10. For example, orderRow(2, 2, "VITE", true, true) is a delivered row that is already billed.
Record orderRow(int order, double quantity, const char* product, bool delivered, bool billed = false)
{
    return {{"ORDINE", bora::Value(code(order))}, {"QUANTITA", bora::Value(quantity)},
            {"PRODOTTO", bora::Value(product)},  {"DESCRIZ", bora::Value(std::string(product) + " d")},
            {"UNITA", bora::Value("Pz")},        {"PREZZO", bora::Value(10.0)},
            {"DDT", bora::Value(delivered)},     {"FATTURA", bora::Value(billed)}};
}

// Each test starts from this fixture: three products, customer ROSSI with payment terms, agent
// VERDI, orders 1 and 2 of ROSSI, and six order rows.
class InvoiceWindows : public MasterFolder {
protected:
    void SetUp() override
    {
        MasterFolder::SetUp();
        // Registered before any window opens, so the expressions the windows evaluate can resolve
        // the lookup functions.
        common::registerLookupFunctions();
        // VITE has stock 10 with a reorder level of 5, and BULLONE has stock 2. MONTAGGIO is of
        // type S and has no GIACENZA, which stock() reads back as "0".
        put(tables::MAGAZZINO,
            {{{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("VITE")}, {"DESCRIZ", bora::Value("Vite M3")},
              {"UNITA", bora::Value("Pz")}, {"PREZZO", bora::Value(0.5)}, {"GIACENZA", bora::Value(10.0)},
              {"SCORTA", bora::Value(5.0)}},
             {{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("BULLONE")}, {"DESCRIZ", bora::Value("Bullone M8")},
              {"UNITA", bora::Value("Pz")}, {"PREZZO", bora::Value(10.0)}, {"GIACENZA", bora::Value(2.0)}},
             {{"TIPO", bora::Value("S")}, {"PRODOTTO", bora::Value("MONTAGGIO")}, {"DESCRIZ", bora::Value("In sede")},
              {"UNITA", bora::Value("Hr")}, {"PREZZO", bora::Value(40.0)}}});
        // ROSSI's payment terms are what the header shows once ROSSI is picked.
        put(tables::CLIENTI, {{{"CLIENTE", bora::Value("ROSSI")},
                               {"PAGAMENTO", bora::Value("30 giorni data fattura FM")}}});
        put(tables::AGENTI, {{{"AGENTE", bora::Value("VERDI")}}});
        // Both orders use a 22% rate. Order rows refer to these orders through code(1) and
        // code(2).
        put(tables::ORDICLI,
            {{{"NUMERO", bora::Value(1.0)}, {"DATA", day(10, 12, 2026)}, {"CLIENTE", bora::Value("ROSSI")},
              {"ALIQIVA", bora::Value(22.0)}},
             {{"NUMERO", bora::Value(2.0)}, {"DATA", day(12, 12, 2026)}, {"CLIENTE", bora::Value("ROSSI")},
              {"ALIQIVA", bora::Value(22.0)}}});
        // Delivered: rows 1 and 3 (row 6 already billed); not delivered: rows 2 (a service), 4 and 5.
        put(tables::ORDICLID, {orderRow(1, 3, "BULLONE", true), orderRow(1, 2, "MONTAGGIO", false),
                               orderRow(2, 4, "VITE", true), orderRow(2, 1, "BULLONE", false),
                               orderRow(2, 6, "VITE", false), orderRow(2, 2, "VITE", true, true)});
    }

    // Maps each product to its GIACENZA as stored text, so expected quantities are strings such as
    // "10".
    std::map<std::string, std::string> stock()
    {
        std::map<std::string, std::string> result;
        for (const auto& r : records(tables::MAGAZZINO))
            result[r.at("PRODOTTO")] = r.at("GIACENZA");
        return result;
    }
    // FATTURA flags ("T" or "F") in record order, so entry k belongs to order row k+1 of the
    // fixture.
    std::vector<std::string> billed()
    {
        std::vector<std::string> flags;
        for (const auto& r : records(tables::ORDICLID))
            flags.push_back(r.at("FATTURA"));
        return flags;
    }
};

// A normal invoice of ROSSI: the rate from the parameters, "Accompagnatoria:" enabled while
// adding; "Tutti" bills the delivered rows, a typed row takes an agent, no stock moves. Then the
// paid column: a click marks it paid with today's date; an edit of the header does not bring back
// the payment date another station cleared meanwhile; a click marks it paid again, the next asks
// before clearing it.
TEST_F(InvoiceWindows, NormalInvoiceTransferAgentAndPaidColumn)
{
    // Today's date as the windows display it, used both in the rows window title and in the
    // payment date column.
    const QString today = QString::fromStdString(bora::Date::today().toText());
    ScriptedUser user;
    // The title counts shown records against all records: "0 di 0" before the add, "1 di 1" after
    // the scripted add, rows and transfer have run.
    user.expectDialog("FATTCLI", [today](QDialog& list) {
        EXPECT_EQ(list.windowTitle(), "Fatture clienti - 0 di 0");
        press(list, 202);
        EXPECT_EQ(list.windowTitle(), "Fatture clienti - 1 di 1");
        press(list, 207);
        // A click in column 7 of the ROSSI row fills column 8 with today's date.
        clickCell(list, "ROSSI", 7);
        EXPECT_EQ(gridColumn(list, 8), QStringList{today});
        // The header edit scripted below runs inside this call. Column 8 stays empty afterwards
        // because the save of the edited header keeps the payment that the other workstation
        // cleared.
        clickCell(list, "ROSSI", 8, true);  // the editor, while another station clears the payment
        EXPECT_EQ(gridColumn(list, 8), QStringList{""});
        clickCell(list, "ROSSI", 7);
        EXPECT_EQ(gridColumn(list, 8), QStringList{today});
        // This click on a paid invoice raises the confirmation queued last, which is answered ok,
        // so the date is cleared.
        clickCell(list, "ROSSI", 7);
        EXPECT_EQ(gridColumn(list, 8), QStringList{""});
        press(list, 201);
    });
    // The first invoice of the year gets number 1, and the rate 22% comes from the parameters. The
    // control checked enabled here is expected disabled when the same window modifies the invoice.
    user.expectDialog("FATTCLI2", "Aggiungi", [](QDialog& d) {
        EXPECT_EQ(shown(d, 101), "1");
        EXPECT_EQ(shown(d, 107), "22%");
        EXPECT_TRUE(enabled(d, 108));
        // F4 here consumes the CLIENTI drop-down queued next. Picking ROSSI fills in ROSSI's
        // payment terms.
        pressKey(d, 103, Qt::Key_F4);
        EXPECT_EQ(shown(d, 105), "30 giorni data fattura FM");
        press(d, 201);
    });
    user.expectDropDown("CLIENTI", "ROSSI");
    user.expectDialog("FATTCLID", "Fattura n. 1 del " + today + " a ROSSI", [](QDialog& rows) {
        // The transfer dialog queued next runs inside this press. Afterwards the grid holds the
        // two rows it billed, in transfer order.
        press(rows, 206);
        EXPECT_EQ(gridColumn(rows, 2), (QStringList{"BULLONE", "VITE"}));
        press(rows, 202);
        press(rows, 201);
    });
    // Only delivered, unbilled rows of ROSSI are offered: order rows 1 (BULLONE) and 3 (VITE). Row
    // 6 is already billed, and rows 2, 4 and 5 are not delivered. After the press, every offered
    // row has been billed and the list is empty.
    user.expectDialog("TRASFERISCI", "Trasferisci ordini di ROSSI", [](QDialog& transfer) {
        EXPECT_EQ(gridColumn(transfer, 4), (QStringList{"BULLONE", "VITE"}));
        press(transfer, 203);
        EXPECT_TRUE(gridColumn(transfer, 4).isEmpty());
        press(transfer, 201);
    });
    // Saving is refused twice, first for the section line and then for quantity 0. Each refusal
    // consumes one of the two "Campo non valido." messages queued below, and the dialog stays
    // open.
    user.expectDialog("FATTCLID2", "Aggiungi", [](QDialog& d) {
        pickEntry(d, 102, "--- SERVIZI ---");
        typeInto(d, 101, "2");
        press(d, 201);
        EXPECT_TRUE(d.isVisible()) << "a section line is not a product";
        backTo(d);
        pickEntry(d, 102, "MONTAGGIO");
        typeInto(d, 101, "0");
        press(d, 201);
        EXPECT_TRUE(d.isVisible()) << "a quantity of 0 is refused";
        backTo(d);
        typeInto(d, 101, "2");
        // F4 here consumes the AGENTI drop-down, which picks VERDI for the typed row.
        pressKey(d, 108, Qt::Key_F4);
        EXPECT_EQ(shown(d, 108), "VERDI");
        press(d, 201);
    });
    user.expectMessage("Campo non valido.", ok);
    user.expectMessage("Campo non valido.", ok);
    user.expectDropDown("AGENTI", "VERDI");
    // Today's date in control 106 is the payment date set by the first click. The other
    // workstation then clears PAGATO and DATAPAG of record 1 while this dialog is open, and only
    // the rate is typed before saving.
    user.expectDialog("FATTCLI2", "Modifica", [today](QDialog& d) {
        EXPECT_FALSE(enabled(d, 108)) << "accompanying or not from its creation";
        EXPECT_EQ(shown(d, 106), today);
        elsewhere(tables::FATTCLI, 1, {{"PAGATO", bora::Value(false)}, {"DATAPAG", bora::Value(bora::Date())}});
        typeInto(d, 107, "10");
        press(d, 201);
    });
    user.expectMessage("Confermi l'eliminazione del pagato? La data di pagamento sarà persa.", ok);
    // Runs the whole script. done() then checks that every queued dialog, drop-down and message
    // was consumed.
    FATTCLI();
    EXPECT_TRUE(user.done());

    // ALIQIVA 10 comes from the edit, and PAGATO "F" with an empty DATAPAG comes from the last,
    // confirmed click.
    const auto invoices = records(tables::FATTCLI);
    ASSERT_EQ(invoices.size(), 1u);
    EXPECT_EQ(invoices[0].at("ACCOMP"), "F");
    EXPECT_EQ(invoices[0].at("PAGATO"), "F");
    EXPECT_EQ(invoices[0].at("DATAPAG"), "");
    EXPECT_EQ(invoices[0].at("ALIQIVA"), "10");
    const auto rows = records(tables::FATTCLID);
    // The two transferred rows come first and carry their order rows' codes 1 and 3 in ORDDETT.
    // The typed MONTAGGIO row comes third.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].at("ORDDETT"), code(1));
    EXPECT_EQ(rows[1].at("ORDDETT"), code(3));
    EXPECT_EQ(rows[2].at("AGENTE"), "VERDI");
    EXPECT_EQ(rows[2].at("QUANTITA"), "2");
    // A normal invoice moves no stock, so every quantity is still as in the fixture.
    EXPECT_EQ(stock(), (std::map<std::string, std::string>{{"VITE", "10"}, {"BULLONE", "2"}, {"MONTAGGIO", "0"}}));
    // Rows 1 and 3 are now billed by this invoice, and row 6 was already billed.
    EXPECT_EQ(billed(), (std::vector<std::string>{"T", "F", "T", "F", "F", "T"}));
}

// An accompanying invoice bills the rows not yet delivered: "Tutti" silently leaves the row whose
// stock would fall below the reorder level, "Singolo" asks for it; the stock leaves with the
// invoice. Deleting it (the last of its year) brings the stock back and offers the rows again.
TEST_F(InvoiceWindows, AccompanyingInvoiceMovesStockUntilDeleted)
{
    ScriptedUser user;
    user.expectDialog("FATTCLI", [](QDialog& list) {
        press(list, 202);
        press(list, 207);
        // The press here is answered by the deletion confirmation queued below, after which the
        // list is empty again.
        press(list, 204);
        EXPECT_EQ(list.windowTitle(), "Fatture clienti - 0 di 0");
        press(list, 201);
    });
    user.expectDialog("FATTCLI2", "Aggiungi", [](QDialog& d) {
        pressKey(d, 103, Qt::Key_F4);
        // Marks the invoice accompanying. That switches the offered rows to those not yet
        // delivered: rows 2, 4 and 5.
        tick(d, 108, true);
        press(d, 201);
    });
    user.expectDropDown("CLIENTI", "ROSSI");
    user.expectDialog("FATTCLID", [this](QDialog& rows) {
        press(rows, 206);
        EXPECT_EQ(gridColumn(rows, 2), (QStringList{"MONTAGGIO", "BULLONE", "VITE"}));
        // VITE is 10 - 6 = 4 (row 5) and BULLONE is 2 - 1 = 1 (row 4). MONTAGGIO, a service, keeps
        // 0.
        EXPECT_EQ(stock(), (std::map<std::string, std::string>{{"VITE", "4"}, {"BULLONE", "1"}, {"MONTAGGIO", "0"}}));
        press(rows, 201);
    });
    user.expectDialog("TRASFERISCI", [](QDialog& transfer) {
        EXPECT_EQ(gridColumn(transfer, 4), (QStringList{"MONTAGGIO", "BULLONE", "VITE"}));
        press(transfer, 203);
        // "Tutti" leaves VITE because 10 - 6 = 4 would fall below the reorder level of 5. The next
        // press bills it after the "Scorta insufficiente" question, which is answered ok.
        EXPECT_EQ(gridColumn(transfer, 4), QStringList{"VITE"});
        press(transfer, 202);
        EXPECT_TRUE(gridColumn(transfer, 4).isEmpty());
        press(transfer, 201);
    });
    user.expectMessage("Scorta insufficiente. Proseguo ugualmente?", ok);
    user.expectMessage("Confermi la cancellazione?", ok);
    FATTCLI();
    EXPECT_TRUE(user.done());
    EXPECT_TRUE(records(tables::FATTCLI).empty());
    EXPECT_TRUE(records(tables::FATTCLID).empty());
    // Deleting the invoice returns the stock to the fixture's quantities and clears the flags it
    // had set, leaving only row 6 billed.
    EXPECT_EQ(stock(), (std::map<std::string, std::string>{{"VITE", "10"}, {"BULLONE", "2"}, {"MONTAGGIO", "0"}}));
    EXPECT_EQ(billed(), (std::vector<std::string>{"F", "F", "F", "F", "F", "T"}));
}

// "Scadenze:" keeps the unpaid invoices due today or earlier; the list print of that view read
// back from the PDF.
TEST_F(InvoiceWindows, OverdueSearchAndListPrint)
{
    const bora::Date today = bora::Date::today();
    // Invoice numbers repeat across years. 2017 invoice 1 is long overdue and 2017 invoice 2 is
    // paid. Today's invoice 1 (30 days FM) is not yet due, while today's invoice 2 ("Rimessa
    // diretta") is due today. The search therefore keeps two of four, numbered 1 and 2.
    put(tables::FATTCLI,
        {{{"NUMERO", bora::Value(1.0)}, {"DATA", day(15, 1, 2017)}, {"CLIENTE", bora::Value("ROSSI")},
          {"PAGAMENTO", bora::Value("30 giorni data fattura FM")}, {"ALIQIVA", bora::Value(22.0)}},
         {{"NUMERO", bora::Value(2.0)}, {"DATA", day(16, 1, 2017)}, {"CLIENTE", bora::Value("ROSSI")},
          {"PAGAMENTO", bora::Value("Rimessa diretta")}, {"PAGATO", bora::Value(true)},
          {"DATAPAG", day(16, 1, 2017)}, {"ALIQIVA", bora::Value(22.0)}},
         {{"NUMERO", bora::Value(1.0)}, {"DATA", bora::Value(today)}, {"CLIENTE", bora::Value("ROSSI")},
          {"PAGAMENTO", bora::Value("30 giorni data fattura FM")}, {"ALIQIVA", bora::Value(22.0)}},
         {{"NUMERO", bora::Value(2.0)}, {"DATA", bora::Value(today)}, {"CLIENTE", bora::Value("ROSSI")},
          {"PAGAMENTO", bora::Value("Rimessa diretta")}, {"ALIQIVA", bora::Value(22.0)}}});
    // The only row belongs to the first header: 3 × 10 less 10% is 27.00, and IVA at 22% is 5.94,
    // for a total of 32.94.
    put(tables::FATTCLID, {{{"FATTURA", bora::Value(code(1))}, {"QUANTITA", bora::Value(3.0)},
                            {"PRODOTTO", bora::Value("VITE")}, {"PREZZO", bora::Value(10.0)},
                            {"SCONTO", bora::Value(10.0)}}});
    const QString pdf = m_dir.filePath("fatture");
    const QString shownToday = QString::fromStdString(today.toText());
    ScriptedUser user;
    user.expectDialog("FATTCLI", [](QDialog& list) {
        press(list, 205);
        EXPECT_EQ(list.windowTitle(), "Fatture clienti - 2 di 4");
        EXPECT_EQ(gridColumn(list, 1), (QStringList{"1", "2"}));
        press(list, 206);
        press(list, 201);
    });
    user.expectDialog("RFATTCLI", "Ricerca", [](QDialog& d) {
        tick(d, 103, true);
        press(d, 201);
    });
    expectPreviewSavedAsPdf(user, pdf);
    FATTCLI();
    EXPECT_TRUE(user.done());
    const QStringList lines = readPdfPageLines(pdf + ".pdf");
    // The five lines are title, heading, one line per overdue invoice and the totals. Today's
    // invoice 2 has no rows, so its amounts are zero and the totals equal invoice 1's.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith("LISTA FATTURE CLIENTI")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "NUMERO DATA CLIENTE IMPONIBILE IVA TOTALE");
    EXPECT_EQ(lines[2], "1 15/01/2017 ROSSI 27,00 5,94 32,94");
    EXPECT_EQ(lines[3], "2 " + shownToday + " ROSSI 0,00 0,00 0,00");
    EXPECT_EQ(lines[4], "TOTALI 27,00 5,94 32,94");
}

// A credit note: its rows offer services too and take an agent; a product row brings the goods
// back; "Note di credito - " and "Nota di credito n. " in the titles; no transfer.
TEST_F(InvoiceWindows, CreditNoteBringsGoodsBack)
{
    const QString today = QString::fromStdString(bora::Date::today().toText());
    ScriptedUser user;
    user.expectDialog("NOTECLI", [](QDialog& list) {
        EXPECT_EQ(list.windowTitle(), "Note di credito - 0 di 0");
        press(list, 202);
        press(list, 207);
        press(list, 201);
    });
    user.expectDialog("NOTECLI2", "Aggiungi", [](QDialog& d) {
        // A credit note also takes its rate of 22% from the parameters, shown in control 106 here.
        EXPECT_EQ(shown(d, 106), "22%");
        pressKey(d, 103, Qt::Key_F4);
        press(d, 201);
    });
    user.expectDropDown("CLIENTI", "ROSSI");
    user.expectDialog("NOTECLID", "Nota di credito n. 1 del " + today + " a ROSSI", [](QDialog& rows) {
        press(rows, 202);
        EXPECT_EQ(gridColumn(rows, 2), QStringList{"VITE"});
        press(rows, 201);
    });
    user.expectDialog("NOTECLID2", "Aggiungi", [](QDialog& d) {
        pickEntry(d, 102, "VITE");
        // 20 exceeds the stock of 10, yet no message is queued. A credit note adds the goods back,
        // so VITE ends at 10 + 20 = 30.
        typeInto(d, 101, "20");
        pressKey(d, 108, Qt::Key_F4);
        press(d, 201);
    });
    user.expectDropDown("AGENTI", "VERDI");
    credit_notes::NOTECLI();
    EXPECT_TRUE(user.done());
    const auto rows = records(tables::NOTECLID);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("AGENTE"), "VERDI");
    EXPECT_EQ(stock().at("VITE"), "30") << "no stock check, the goods come back";
}

// "&Stampa" of the rows window prints the invoice and the credit note with their own titles and
// total labels.
TEST_F(InvoiceWindows, DocumentPrintsCarryTheirTitles)
{
    // Invoice 7 and credit note 3, each with one row linked by code(1) to its header.
    put(tables::FATTCLI, {{{"NUMERO", bora::Value(7.0)}, {"DATA", day(3, 12, 2026)}, {"CLIENTE", bora::Value("ROSSI")},
                           {"ALIQIVA", bora::Value(22.0)}}});
    put(tables::FATTCLID, {{{"FATTURA", bora::Value(code(1))}, {"QUANTITA", bora::Value(2.0)},
                            {"PRODOTTO", bora::Value("VITE")}, {"DESCRIZ", bora::Value("Vite M3")},
                            {"PREZZO", bora::Value(10.0)}}});
    put(tables::NOTECLI, {{{"NUMERO", bora::Value(3.0)}, {"DATA", day(4, 12, 2026)}, {"CLIENTE", bora::Value("ROSSI")},
                           {"ALIQIVA", bora::Value(22.0)}}});
    put(tables::NOTECLID, {{{"NOTA", bora::Value(code(1))}, {"QUANTITA", bora::Value(1.0)},
                            {"PRODOTTO", bora::Value("VITE")}, {"DESCRIZ", bora::Value("Vite M3")},
                            {"PREZZO", bora::Value(5.0)}}});
    const QString invoicePdf = m_dir.filePath("fattura"), notePdf = m_dir.filePath("nota");
    // The same two lambdas serve both series. The expectations are queued in call order, so the
    // invoice's windows and preview come before the note's.
    const auto printRows = [](QDialog& list) {
        press(list, 207);
        press(list, 201);
    };
    const auto print = [](QDialog& rows) {
        press(rows, 205);
        press(rows, 201);
    };
    ScriptedUser user;
    user.expectDialog("FATTCLI", printRows);
    user.expectDialog("FATTCLID", print);
    expectPreviewSavedAsPdf(user, invoicePdf);
    user.expectDialog("NOTECLI", printRows);
    user.expectDialog("NOTECLID", print);
    expectPreviewSavedAsPdf(user, notePdf);
    FATTCLI();
    credit_notes::NOTECLI();
    EXPECT_TRUE(user.done());
    // The lines are joined so that each contains() check searches the whole page's text.
    const QString invoice = readPdfPageLines(invoicePdf + ".pdf").join('\n');
    EXPECT_TRUE(invoice.contains("FATTURA N. 7 DEL 03/12/2026")) << invoice.toStdString();
    EXPECT_TRUE(invoice.contains("TOTALE FATTURA")) << invoice.toStdString();
    const QString note = readPdfPageLines(notePdf + ".pdf").join('\n');
    EXPECT_TRUE(note.contains("NOTA DI CREDITO N. 3 DEL 04/12/2026")) << note.toStdString();
    EXPECT_TRUE(note.contains("TOTALE NOTA DI CREDITO")) << note.toStdString();
}

} // namespace
} // namespace bora::sales::invoices
