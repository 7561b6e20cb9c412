// SPDX-License-Identifier: MIT
// The customer delivery notes' windows driven by a scripted user on real tables: the header with
// its transport fields, the transfer of order rows, rows that move stock, deleting, search and
// list print.
#include "sales/delivery_notes/delivery_notes.h"

#include "common/lookups/expression_functions.h"
#include "core/ansi.h"
#include "core/date.h"
#include "data/schema/schema_names.h"
#include "masters/master_folder.h"
#include "print/support/pdf_words.h"
#include "support/record_values.h"
#include "support/scripted_user.h"

#include <QComboBox>

namespace bora::sales::delivery_notes {
namespace {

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
using bora::test::visibleRows;
using namespace bora::masters::test;
namespace tables = data::tables;

const QMessageBox::StandardButton ok = QMessageBox::Ok;

// Collects the item texts of the combo box named "ctl" plus the id (id 107 looks up "ctl107"); if
// no such combo exists, the list comes back empty rather than failing.
QStringList entries(QDialog& dialog, int id)
{
    QStringList texts;
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("ctl%1").arg(id));
    for (int i = 0; combo && i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

using Record = std::map<std::string, bora::Value>;

// Builds one ORDICLID row at price 10 that is never invoiced; DESCRIZ is the product plus " d",
// and delivered sets the DDT flag. For example, orderRow(2, 4, "VITE") gives 4 × 10,00 = 40,00,
// which is the amount the transfer grid shows for that row.
Record orderRow(int order, double quantity, const char* product, bool delivered = false)
{
    return {{"ORDINE", bora::Value(code(order))}, {"QUANTITA", bora::Value(quantity)},
            {"PRODOTTO", bora::Value(product)},  {"DESCRIZ", bora::Value(std::string(product) + " d")},
            {"UNITA", bora::Value("Pz")},        {"PREZZO", bora::Value(10.0)},
            {"DDT", bora::Value(delivered)},     {"FATTURA", bora::Value(false)}};
}

class DeliveryNoteWindows : public MasterFolder {
protected:
    void SetUp() override
    {
        MasterFolder::SetUp();
        common::registerLookupFunctions();
        // VITE has 10 in stock with a reorder level of 5, and BULLONE has only 2. MONTAGGIO is of
        // type "S" with no stock field set, so its stock reads "0" afterwards.
        put(tables::MAGAZZINO,
            {{{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("VITE")}, {"DESCRIZ", bora::Value("Vite M3")},
              {"UNITA", bora::Value("Pz")}, {"PREZZO", bora::Value(0.5)}, {"GIACENZA", bora::Value(10.0)},
              {"SCORTA", bora::Value(5.0)}},
             {{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("BULLONE")}, {"DESCRIZ", bora::Value("Bullone M8")},
              {"UNITA", bora::Value("Pz")}, {"PREZZO", bora::Value(10.0)}, {"GIACENZA", bora::Value(2.0)}},
             {{"TIPO", bora::Value("S")}, {"PRODOTTO", bora::Value("MONTAGGIO")}, {"DESCRIZ", bora::Value("In sede")},
              {"UNITA", bora::Value("Hr")}, {"PREZZO", bora::Value(40.0)}}});
        put(tables::CLIENTI, {{{"CLIENTE", bora::Value("ROSSI")}, {"PAGAMENTO", bora::Value("Rimessa diretta")}},
                              {{"CLIENTE", bora::Value("BIANCHI")}, {"PAGAMENTO", bora::Value("Rimessa diretta")}}});
        put(tables::VETTORI, {{{"VETTORE", bora::Value("BARTOLINI")}}});
        // Two orders of ROSSI and one of BIANCHI.
        put(tables::ORDICLI,
            {{{"NUMERO", bora::Value(1.0)}, {"DATA", day(10, 12, 2026)}, {"CLIENTE", bora::Value("ROSSI")},
              {"ALIQIVA", bora::Value(22.0)}},
             {{"NUMERO", bora::Value(2.0)}, {"DATA", day(12, 12, 2026)}, {"CLIENTE", bora::Value("ROSSI")},
              {"ALIQIVA", bora::Value(22.0)}},
             {{"NUMERO", bora::Value(3.0)}, {"DATA", day(13, 12, 2026)}, {"CLIENTE", bora::Value("BIANCHI")},
              {"ALIQIVA", bora::Value(22.0)}}});
        // Order 1 (ROSSI) holds BULLONE 3 and MONTAGGIO 2; order 2 (ROSSI) holds VITE 4, BULLONE 1
        // and an already delivered VITE 2; order 3 (BIANCHI) holds VITE 1. delivered() reports
        // their flags in this same order.
        put(tables::ORDICLID, {orderRow(1, 3, "BULLONE"), orderRow(1, 2, "MONTAGGIO"), orderRow(2, 4, "VITE"),
                               orderRow(2, 1, "BULLONE"), orderRow(2, 2, "VITE", true), orderRow(3, 1, "VITE")});
    }

    // Maps each product to its stock as the stored text, so comparisons are against strings such
    // as "4".
    std::map<std::string, std::string> stock()
    {
        std::map<std::string, std::string> result;
        for (const auto& r : records(tables::MAGAZZINO))
            result[r.at("PRODOTTO")] = r.at("GIACENZA");
        return result;
    }
    // The DDT flag of every order row in table order, as "T" or "F".
    std::vector<std::string> delivered()
    {
        std::vector<std::string> flags;
        for (const auto& r : records(tables::ORDICLID))
            flags.push_back(r.at("DDT"));
        return flags;
    }
};

// A new note with its transport data (packages of 100 or -1 and a pickup time of 25:00 refused
// first); "Tutti" takes over the order rows of ROSSI that the stock allows, silently leaving one
// whose stock is short, never listing a service, a delivered row or another customer's; "Singolo"
// on the short one tells "Giacenza insufficiente."; a row typed in asks below the reorder level; a
// row deleted gives its stock back and offers its order row again.
TEST_F(DeliveryNoteWindows, NewNoteTransferTypedRowAndDeletedRow)
{
    // The new note takes today's date, which shows up in the rows window title.
    const QString today = QString::fromStdString(bora::Date::today().toText());
    ScriptedUser user;
    user.expectDialog("DDTCLI", [](QDialog& list) {
        EXPECT_EQ(list.windowTitle(), "DDT clienti - 0 di 0");
        press(list, 202);
        EXPECT_EQ(list.windowTitle(), "DDT clienti - 1 di 1");
        press(list, 207);
        press(list, 201);
    });
    user.expectDialog("DDTCLI2", "Aggiungi", [](QDialog& d) {
        // The first note of the year is proposed as number 1, with the 22% rate shown next to it.
        EXPECT_EQ(shown(d, 101), "1");
        EXPECT_EQ(shown(d, 106), "22%");
        EXPECT_EQ(entries(d, 107), (QStringList{"", "Mittente", "Vettore", "Destinatario"}));
        // F4 on the customer field opens the CLIENTI drop-down, which the script answers with
        // ROSSI.
        pressKey(d, 103, Qt::Key_F4);
        pickEntry(d, 107, "Vettore");
        pressKey(d, 108, Qt::Key_F4);
        EXPECT_EQ(shown(d, 108), "BARTOLINI");
        // The packages field takes at most two characters, so typing "100" leaves "10".
        typeInto(d, 110, "100");
        EXPECT_EQ(shown(d, 110), "10") << "a third digit cannot be typed";
        // -1 fails validation: OK keeps the dialog open and raises the first "Campo non valido.",
        // and backTo returns to the editor with its values kept.
        typeInto(d, 110, "-1");
        typeInto(d, 111, "12 kg");
        press(d, 201);
        EXPECT_TRUE(d.isVisible()) << "packages below 0 are refused";
        backTo(d);
        EXPECT_EQ(shown(d, 111), "12 kg") << "the editor keeps what was typed";
        typeInto(d, 110, "3");
        // A pickup time of 25:00 raises the second "Campo non valido."; the later "0830" is stored
        // as "08:30".
        typeInto(d, 113, "2500");
        press(d, 201);
        EXPECT_TRUE(d.isVisible());
        backTo(d);
        typeInto(d, 113, "0830");
        press(d, 201);
    });
    user.expectDropDown("CLIENTI", "ROSSI");
    user.expectDropDown("VETTORI", "BARTOLINI");
    user.expectMessage("Campo non valido.", ok);
    user.expectMessage("Campo non valido.", ok);
    user.expectDialog("DDTCLID", "DDT n. 1 del " + today + " a ROSSI", [](QDialog& rows) {
        EXPECT_TRUE(enabled(rows, 206)) << "the transfer is reachable from an empty note";
        // The transfer opens. After it, the note holds VITE 4 and BULLONE 1; the typed VITE then
        // follows, and BULLONE is deleted with a confirmation, which gives its 1 back to stock.
        press(rows, 206);
        EXPECT_EQ(gridColumn(rows, 2), (QStringList{"VITE", "BULLONE"}));
        press(rows, 202);
        selectRow(rows, "BULLONE");
        press(rows, 204);
        EXPECT_EQ(gridColumn(rows, 2), (QStringList{"VITE", "VITE"}));
        press(rows, 201);
    });
    // Only ROSSI's undelivered product rows are listed: BULLONE 3, VITE 4, BULLONE 1. MONTAGGIO,
    // the delivered VITE and BIANCHI's row are left out.
    user.expectDialog("TRASFERISCI", "Trasferisci ordini di ROSSI", [](QDialog& transfer) {
        EXPECT_EQ(gridColumn(transfer, 4), (QStringList{"BULLONE", "VITE", "BULLONE"}));
        EXPECT_EQ(visibleRows(transfer).at(1), "2 | 12/12/2026 | 4 | VITE | Pz | 10,00 |  | 40,00 | 22 | 48,80");
        // "Tutti" takes VITE 4 and BULLONE 1; BULLONE 3 stays listed because only 2 are in stock.
        // "Singolo" on it then raises "Giacenza insufficiente." and changes nothing.
        press(transfer, 203);
        EXPECT_EQ(gridColumn(transfer, 4), QStringList{"BULLONE"});
        press(transfer, 202);
        EXPECT_EQ(gridColumn(transfer, 4), QStringList{"BULLONE"});
        press(transfer, 201);
    });
    user.expectMessage("Giacenza insufficiente.", ok);
    user.expectDialog("DDTCLID2", "Aggiungi", [](QDialog& d) {
        EXPECT_EQ(entries(d, 102), (QStringList{"", "BULLONE", "VITE"})) << "products only, no section lines";
        pickEntry(d, 102, "VITE");
        // A quantity of -5 is refused with "Campo non valido.". Then 2 VITE would take stock from
        // 6 to 4, below the reorder level of 5, which asks "Scorta insufficiente. Proseguo
        // ugualmente?".
        typeInto(d, 101, "-5");
        press(d, 201);
        EXPECT_TRUE(d.isVisible()) << "a quantity below 1 is refused";
        backTo(d);
        typeInto(d, 101, "2");
        press(d, 201);
    });
    user.expectMessage("Campo non valido.", ok);
    user.expectMessage("Scorta insufficiente. Proseguo ugualmente?", ok);
    user.expectMessage("Confermi la cancellazione?", ok);
    DDTCLI();
    EXPECT_TRUE(user.done());

    const auto notes = records(tables::DDTCLI);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].at("TRASPORTO"), "Vettore");
    EXPECT_EQ(notes[0].at("VETTORE"), "BARTOLINI");
    EXPECT_EQ(notes[0].at("COLLI"), "3");
    EXPECT_EQ(notes[0].at("PESO"), "12 kg");
    EXPECT_EQ(notes[0].at("ORARIT"), "08:30");
    const auto rows = records(tables::DDTCLID);
    ASSERT_EQ(rows.size(), 2u);
    // The transferred row points at the third order row (order 2, VITE 4), while the typed row has
    // no order link.
    EXPECT_EQ(rows[0].at("ORDDETT"), code(3));
    EXPECT_EQ(rows[0].at("QUANTITA"), "4");
    EXPECT_EQ(rows[1].at("ORDDETT"), "");
    // VITE: 10 - 4 - 2; BULLONE: 2 - 1 + 1.
    EXPECT_EQ(stock(), (std::map<std::string, std::string>{{"VITE", "4"}, {"BULLONE", "2"}, {"MONTAGGIO", "0"}}));
    // Only the transferred VITE and the VITE delivered beforehand are flagged; the deleted
    // BULLONE's order row is offered again.
    EXPECT_EQ(delivered(), (std::vector<std::string>{"F", "F", "T", "F", "T", "F"}));
}

// A note deleted from the list gives back the stock of all its rows and offers their order rows
// again; "Elimina" only on the last note of its year; the list's number has no thousands separator.
TEST_F(DeliveryNoteWindows, DeletingTheLastNoteRestoresStockAndOrderRows)
{
    // Only note 1355 (the second header) has a row, and that row points at the fifth order row,
    // the VITE 2 already delivered.
    put(tables::DDTCLI, {{{"NUMERO", bora::Value(1354.0)}, {"DATA", day(1, 12, 2026)}, {"CLIENTE", bora::Value("ROSSI")},
                          {"ALIQIVA", bora::Value(22.0)}},
                         {{"NUMERO", bora::Value(1355.0)}, {"DATA", day(2, 12, 2026)}, {"CLIENTE", bora::Value("ROSSI")},
                          {"ALIQIVA", bora::Value(22.0)}}});
    put(tables::DDTCLID, {{{"DDT", bora::Value(code(2))}, {"QUANTITA", bora::Value(2.0)}, {"PRODOTTO", bora::Value("VITE")},
                           {"PREZZO", bora::Value(1.0)}, {"ORDDETT", bora::Value(code(5))}}});
    ScriptedUser user;
    user.expectDialog("DDTCLI", [](QDialog& list) {
        // 1354 is listed without a thousands separator.
        EXPECT_EQ(gridColumn(list, 1), (QStringList{"1354", "1355"}));
        selectRow(list, "1354");
        // Deleting is disabled on 1354 because 1355 follows it in the same year.
        EXPECT_FALSE(enabled(list, 204));
        selectRow(list, "1355");
        EXPECT_TRUE(enabled(list, 204));
        press(list, 204);
        EXPECT_EQ(list.windowTitle(), "DDT clienti - 1 di 1");
        // Once 1355 is gone, 1354 is the last note of its year and can be deleted.
        EXPECT_TRUE(enabled(list, 204));
        press(list, 201);
    });
    user.expectMessage("Confermi la cancellazione?", ok);
    DDTCLI();
    EXPECT_TRUE(user.done());
    EXPECT_TRUE(records(tables::DDTCLID).empty());
    // Stock comes back to 10 + 2, and the fifth order row's flag is cleared along with the others.
    EXPECT_EQ(stock().at("VITE"), "12");
    EXPECT_EQ(delivered(), (std::vector<std::string>{"F", "F", "F", "F", "F", "F"}));
}

// Search by product on the note rows, then the list print of the view read back from the PDF.
TEST_F(DeliveryNoteWindows, SearchByProductAndListPrint)
{
    put(tables::DDTCLI, {{{"NUMERO", bora::Value(1.0)}, {"DATA", day(1, 12, 2026)}, {"CLIENTE", bora::Value("ROSSI")},
                          {"ALIQIVA", bora::Value(22.0)}},
                         {{"NUMERO", bora::Value(2.0)}, {"DATA", day(2, 12, 2026)}, {"CLIENTE", bora::Value("BIANCHI")},
                          {"ALIQIVA", bora::Value(22.0)}}});
    // Only note 2 has a row: 3 × 10 less 10% gives 27,00, at 22% VAT that is 5,94, for a total of
    // 32,94.
    put(tables::DDTCLID, {{{"DDT", bora::Value(code(2))}, {"QUANTITA", bora::Value(3.0)}, {"PRODOTTO", bora::Value("VITE")},
                           {"PREZZO", bora::Value(10.0)}, {"SCONTO", bora::Value(10.0)}}});
    const QString pdf = m_dir.filePath("ddt");
    ScriptedUser user;
    user.expectDialog("DDTCLI", [](QDialog& list) {
        // The search asks for product VITE in RDDTCLI, which leaves only note 2 out of 2 in view.
        press(list, 205);
        EXPECT_EQ(list.windowTitle(), "DDT clienti - 1 di 2");
        EXPECT_EQ(gridColumn(list, 1), QStringList{"2"});
        // The list print covers just the filtered view and is saved as PDF through the preview.
        press(list, 206);
        press(list, 201);
    });
    user.expectDialog("RDDTCLI", "Ricerca", [](QDialog& d) {
        pickEntry(d, 105, "VITE");
        press(d, 201);
    });
    expectPreviewSavedAsPdf(user, pdf);
    DDTCLI();
    EXPECT_TRUE(user.done());
    const QStringList lines = readPdfPageLines(pdf + ".pdf");
    // Four lines: the title, the column heading, the one note, and the totals, which equal that
    // note.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("LISTA DDT CLIENTI")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "NUMERO DATA CLIENTE IMPONIBILE IVA TOTALE");
    EXPECT_EQ(lines[2], "2 02/12/2026 BIANCHI 27,00 5,94 32,94");
    EXPECT_EQ(lines[3], "TOTALI 27,00 5,94 32,94");
}

} // namespace
} // namespace bora::sales::delivery_notes
