// SPDX-License-Identifier: MIT
// The printed order (STAMPA2) read back from PDF at its grid positions: from the rows window,
// and the layout's cases (name lines, wrapped and broken descriptions, page breaks, the
// transport block of a delivery note, the logo).
#include "sales/orders/orders.h"

#include "app/documents/document_print.h"
#include "core/ansi.h"
#include "core/date.h"
#include "common/lookups/expression_functions.h"
#include "data/archive/archive_check.h"
#include "data/schema/extension_tables.h"
#include "data/schema/schema.h"
#include "data/schema/schema_names.h"
#include "dbf/workspace/workspace.h"
#include "masters/master_folder.h"
#include "print/print_state.h"
#include "print/support/pdf_words.h"
#include "support/scripted_user.h"

#include <QImage>
#include <QProcess>
#include <algorithm>
#include <cmath>

namespace bora::sales::orders {
namespace {

using bora::test::currentRow;
using bora::test::expectPreviewSavedAsPdf;
using bora::test::gridColumnOf;
using bora::test::lineOf;
using bora::test::PdfDocument;
using bora::test::PdfWord;
using bora::test::press;
using bora::test::qt;
using bora::test::readPdf;
using bora::test::readPdfLayout;
using bora::test::ScriptedUser;
using bora::test::selectRow;
using bora::test::textOn;
using bora::test::wordsOn;
using namespace bora::masters::test;
namespace tables = data::tables;

const app::DocumentPrintSpec kOrder{"Stampa ordine cliente", "ORDINE N. ", "TOTALE ORDINE"};

// Grid columns from the left margin (5 columns), where the word begins and ends.
double startColumn(const PdfDocument& pdf, const PdfWord& w)
{
    return gridColumnOf(pdf, w.xMin) - print::printMargin();
}
double endColumn(const PdfDocument& pdf, const PdfWord& w)
{
    return gridColumnOf(pdf, w.xMax) - print::printMargin();
}

app::PrintedHeader customer(int nameLines)
{
    app::PrintedHeader h{.number = 12, .date = *bora::Date::fromYmd(2017, 2, 1), .title = "Spett.le",
                         .name1 = "Rossi Mario", .address = "Via Roma 1", .postcode = "43100", .city = "Parma",
                         .province = "PR", .vatNumber = "12345678903", .taxCode = "RSSMRA80A01H501U",
                         .payment = "Rimessa diretta", .contact = "Sig. Bianchi", .rate = 22};
    if (nameLines == 3) {
        h.name2 = "Ufficio acquisti";
        h.name3 = "Sede di Parma";
    }
    return h;
}

app::PrintedRow row(std::string description, double quantity = 2, double price = 10.5, double discount = 0,
                    double rate = 0)
{
    return {.description = std::move(description), .unit = "Pz", .quantity = quantity, .price = price,
            .discount = discount, .rate = rate};
}

class OrderPrint : public MasterFolder {
protected:
    PdfDocument print(const app::DocumentPrintSpec& spec, const app::PrintedHeader& header,
                      const std::vector<app::PrintedRow>& rows)
    {
        const QString pdf = m_dir.filePath(QStringLiteral("documento%1").arg(++m_prints));
        ScriptedUser user;
        expectPreviewSavedAsPdf(user, pdf);
        app::printDocument(spec, header, rows);
        EXPECT_TRUE(user.done());
        EXPECT_EQ(print::SETPROW(), 0.0) << "every document print ends at line 0";
        return readPdf(pdf + ".pdf");
    }
    int m_prints = 0;
};

// The first page's blocks at their lines and the figures of a row under their titles.
TEST_F(OrderPrint, BlocksAndFiguresAtTheirGridPositions)
{
    const PdfDocument pdf = print(kOrder, customer(1), {row("Vite M3", 2, 10.5, 10, 10), row("Dado", 1, 100)});
    ASSERT_EQ(pdf.pageCount, 1);
    EXPECT_EQ(textOn(pdf, 1, 5), "Spett.le");
    EXPECT_EQ(textOn(pdf, 1, 6), "Rossi Mario");
    EXPECT_EQ(textOn(pdf, 1, 7), "Via Roma 1");
    EXPECT_EQ(textOn(pdf, 1, 8), "43100 Parma PR");
    EXPECT_EQ(textOn(pdf, 1, 9), "PI: 12345678903 CF: RSSMRA80A01H501U");
    EXPECT_NEAR(startColumn(pdf, wordsOn(pdf, 1, 5).at(0)), 40, 0.2);
    // One name line: one more blank line, the title on line 13.
    EXPECT_EQ(textOn(pdf, 1, 13), "ORDINE N. 12 DEL 01/02/2017 PAG N. 1");
    EXPECT_NEAR(startColumn(pdf, pdf.find("PAG").at(0)), 38, 0.2);
    EXPECT_EQ(textOn(pdf, 1, 14), "PAGAMENTO: Rimessa diretta REFERENTE: Sig. Bianchi");
    EXPECT_EQ(textOn(pdf, 1, 16), "PRODOTTO UM QTA' LISTINO SC% PREZZO IVA% IMPORTO");
    EXPECT_EQ(textOn(pdf, 1, 17), "Vite M3 Pz 2 10,50 10 18,90 10 20,79");
    // Ends of the title and value columns: QTA' 34, LISTINO 42, SC% 46, PREZZO 56, IVA% 60, IMPORTO 70.
    const std::vector<PdfWord> titles = wordsOn(pdf, 1, 16);
    const std::vector<PdfWord> figures = wordsOn(pdf, 1, 17);
    const double ends[] = {34, 42, 46, 56, 60, 70};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(endColumn(pdf, titles.at(2 + i)), ends[i], 0.3) << titles.at(2 + i).text.toStdString();
        EXPECT_NEAR(endColumn(pdf, figures.at(3 + i)), ends[i], 0.3) << figures.at(3 + i).text.toStdString();
    }
    EXPECT_NEAR((startColumn(pdf, figures.at(2)) + endColumn(pdf, figures.at(2))) / 2, 29, 0.3) << "unit centred";
    EXPECT_EQ(textOn(pdf, 1, 18), "Dado Pz 1 100,00 100,00 22 122,00");
    // Totals after the rule and half a line: 18,90 + 100,00 and 1,89 + 22,00.
    EXPECT_EQ(textOn(pdf, 1, 19.5), "TOTALE IMPONIBILE 118,90");
    EXPECT_EQ(textOn(pdf, 1, 20.5), "IVA 23,89");
    EXPECT_EQ(textOn(pdf, 1, 22.5), QString::fromUtf8("TOTALE ORDINE € 142,79"));
    for (double line : {19.5, 20.5, 22.5}) {
        const std::vector<PdfWord> words = wordsOn(pdf, 1, line);
        ASSERT_FALSE(words.empty());
        EXPECT_NEAR(endColumn(pdf, words.back()), 70, 0.3) << line;
    }
}

// Three name lines push the title to line 14; a long description wraps to 27 columns with the
// figures on its first line only; a line break starts a new line.
TEST_F(OrderPrint, NameLinesAndWrappedDescriptions)
{
    const std::string eighty =
        "Vite autofilettante testa svasata zincata bianca per legno duro confezione da 10";
    ASSERT_EQ(eighty.size(), 80u);
    const PdfDocument pdf = print(kOrder, customer(3), {row(eighty), row("Prima riga\r\nseconda riga", 1, 5)});
    EXPECT_EQ(textOn(pdf, 1, 8), "Sede di Parma");
    EXPECT_NEAR(lineOf(pdf, "ORDINE"), 14, 0.3);
    const int first = int(std::lround(lineOf(pdf, "Vite")));
    EXPECT_EQ(first, 18);
    int line = first;
    std::vector<int> wrapped;
    while (line < 30 && !textOn(pdf, 1, line).startsWith("Prima"))
        wrapped.push_back(line++);
    ASSERT_EQ(wrapped.size(), 2u);
    EXPECT_TRUE(textOn(pdf, 1, first).endsWith("Pz 2 10,50 21,00 22 25,62"));
    for (size_t i = 0; i < wrapped.size(); ++i) {
        const std::vector<PdfWord> words = wordsOn(pdf, 1, wrapped[i]);
        const PdfWord& lastWord = i == 0 ? words.at(words.size() - 7) : words.back();
        EXPECT_LT(endColumn(pdf, lastWord), 27.3) << "within 27 columns: " << textOn(pdf, 1, wrapped[i]).toStdString();
        if (i + 1 < wrapped.size()) {
            EXPECT_GT(endColumn(pdf, lastWord), 26.0) << "justified: " << textOn(pdf, 1, wrapped[i]).toStdString();
        }
    }
    EXPECT_TRUE(textOn(pdf, 1, line).startsWith("Prima riga Pz 1 5,00"));
    EXPECT_LT(endColumn(pdf, wordsOn(pdf, 1, line).at(1)), 20) << "the line before a break is not justified";
    EXPECT_EQ(textOn(pdf, 1, line + 1), "seconda riga");
}

// Rows that end at line 57 keep the totals on their page; rows beyond start pages that begin at
// line 3 with the title, "PAG N. " and the page number, a blank line and the column titles.
TEST_F(OrderPrint, PageBreaksAtLineFiftyEight)
{
    // One name line: the first row is on line 17, so 41 rows end at line 57.
    std::vector<app::PrintedRow> rows(41, row("Articolo"));
    PdfDocument pdf = print(kOrder, customer(1), rows);
    EXPECT_EQ(pdf.pageCount, 1);
    EXPECT_NEAR(lineOf(pdf, "IMPONIBILE"), 58.5, 0.3) << "totals below line 58 on the same page";

    rows.assign(120, row("Articolo"));
    pdf = print(kOrder, customer(1), rows);
    ASSERT_EQ(pdf.pageCount, 3);
    for (int page : {2, 3}) {
        EXPECT_EQ(textOn(pdf, page, 3), QStringLiteral("ORDINE N. 12 DEL 01/02/2017 PAG N. %1").arg(page));
        EXPECT_EQ(textOn(pdf, page, 5), "PRODOTTO UM QTA' LISTINO SC% PREZZO IVA% IMPORTO");
        EXPECT_TRUE(textOn(pdf, page, 6).startsWith("Articolo"));
        EXPECT_TRUE(pdf.find("PAGAMENTO:", page).empty()) << "first page only";
    }
    // A row starts on line 58 when the line before it was 57: 42 rows on page 1 (lines 17 to 58),
    // 53 on page 2 (lines 6 to 58), the other 25 on lines 6 to 30 of page 3.
    for (int page : {1, 2}) {
        EXPECT_EQ(textOn(pdf, page, 58).left(8), "Articolo") << page;
        EXPECT_EQ(textOn(pdf, page, 59), "") << page;
    }
    EXPECT_EQ(textOn(pdf, 3, 30).left(8), "Articolo");
    EXPECT_EQ(textOn(pdf, 3, 31), "");
    EXPECT_NEAR(lineOf(pdf, "IMPONIBILE", 3), 31.5, 0.3);
}

// A delivery note's transport block under the payment line (the header has transport fields).
TEST_F(OrderPrint, TransportBlockOfADeliveryNote)
{
    app::PrintedHeader header = customer(1);
    header.transport = app::PrintedTransport{.transport = "Vettore", .carrier = "Celere Srl", .packages = 3,
                                             .weight = "12 kg", .pickupDate = *bora::Date::fromYmd(2017, 2, 2),
                                             .pickupTime = "09:30"};
    const app::DocumentPrintSpec note{"Stampa DDT cliente", "DDT N. ", "TOTALE DDT", true};
    const PdfDocument pdf = print(note, header, {row("Vite")});
    EXPECT_EQ(textOn(pdf, 1, 13), "DDT N. 12 DEL 01/02/2017 PAG N. 1");
    EXPECT_EQ(textOn(pdf, 1, 15), "TRASPORTO: Vettore VETTORE: Celere Srl");
    EXPECT_EQ(textOn(pdf, 1, 16), "COLLI: 3 PESO: 12 kg RITIRO: 02/02/2017 09:30");
    EXPECT_NEAR(startColumn(pdf, pdf.find("VETTORE:").at(0)), 38, 0.2);
    EXPECT_NEAR(startColumn(pdf, pdf.find("RITIRO:").at(0)), 38, 0.2);
    EXPECT_NEAR(lineOf(pdf, "PRODOTTO"), 18, 0.3);
    EXPECT_EQ(textOn(pdf, 1, 23.5), QString::fromUtf8("TOTALE DDT € 25,62"));
}

int imagesIn(const QString& pdf)
{
    QProcess list;
    list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    EXPECT_TRUE(list.waitForFinished(30000));
    // Two heading lines, then one line per image.
    return int(QString::fromUtf8(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size()) - 2;
}

TEST_F(OrderPrint, LogoWhenTheFileIsThere)
{
    (void)print(kOrder, customer(1), {row("Vite")});
    EXPECT_EQ(imagesIn(m_dir.filePath("documento1.pdf")), 0) << "no LOGO.BMP: nothing drawn, the print goes on";
    QImage logo(120, 40, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(QStringLiteral("LOGO.BMP"), "BMP"));
    (void)print(kOrder, customer(1), {row("Vite")});
    EXPECT_EQ(imagesIn(m_dir.filePath("documento2.pdf")), 1);
}

// From the rows window: the header read afresh, the rows in the window's order, the current
// row kept.
TEST_F(OrderPrint, RowsWindowPrintsTheOrderAndKeepsItsRow)
{
    put(tables::CLIENTI, {{{"CLIENTE", bora::Value("ROSSI")}, {"PAGAMENTO", bora::Value("Rimessa diretta")}}});
    put(tables::ORDICLI, {{{"NUMERO", bora::Value(4.0)}, {"DATA", bora::Value(*bora::Date::fromYmd(2026, 12, 1))},
                           {"CLIENTE", bora::Value("ROSSI")}, {"RAGSOC1", bora::Value("Rossi Spa")},
                           {"PAGAMENTO", bora::Value("Rimessa diretta")}, {"ALIQIVA", bora::Value(22.0)}}});
    put(tables::ORDICLID, {{{"ORDINE", bora::Value("         1")}, {"PRODOTTO", bora::Value("Vite")},
                            {"DESCRIZ", bora::Value("Vite M3")}, {"QUANTITA", bora::Value(3.0)},
                            {"PREZZO", bora::Value(2.0)}},
                           {{"ORDINE", bora::Value("         1")}, {"PRODOTTO", bora::Value("Dado")},
                            {"DESCRIZ", bora::Value("Dado M3")}, {"QUANTITA", bora::Value(1.0)},
                            {"PREZZO", bora::Value(1.0)}}});
    const QString pdf = m_dir.filePath("ordine");
    ScriptedUser user;
    user.expectDialog("ORDICLI", [this](QDialog& list) {
        press(list, 207);
        press(list, 201);
    });
    user.expectDialog("ORDICLID", [](QDialog& rows) {
        EXPECT_TRUE(enabled(rows, 205));
        // Another workstation changes the order's name line after the list was drawn.
        dbf::workspace::Workspace other;
        dbf::workspace::WorkArea& order = other.open(data::tableFileName(tables::ORDICLI));
        order.goTo(1);
        ASSERT_TRUE(order.lockRecord());
        order.putField("RAGSOC1", bora::Value("Rossi e Figli Spa"));
        order.commit();
        other.closeAll();
        selectRow(rows, "Dado");
        press(rows, 205);
        EXPECT_TRUE(currentRow(rows).contains("Dado"));
        press(rows, 201);
    });
    expectPreviewSavedAsPdf(user, pdf);
    ORDICLI();
    const PdfDocument doc = readPdf(pdf + ".pdf");
    EXPECT_EQ(textOn(doc, 1, 6), "Rossi e Figli Spa") << "the header read afresh";
    EXPECT_EQ(textOn(doc, 1, 13), "ORDINE N. 4 DEL 01/12/2026 PAG N. 1");
    EXPECT_TRUE(textOn(doc, 1, 17).startsWith("Vite M3"));
    EXPECT_TRUE(textOn(doc, 1, 18).startsWith("Dado M3"));
    EXPECT_EQ(textOn(doc, 1, 22.5), QString::fromUtf8("TOTALE ORDINE € 8,54"));
}

// The VAT summary and the due date follow the totals, which stay where they are.
TEST_F(OrderPrint, VatSummaryAndDueDateFollowTheTotals)
{
    app::DocumentPrintSpec spec = kOrder;
    spec.vatSummary = true;
    app::PrintedHeader header = customer(1);
    header.dueDate = *bora::Date::fromYmd(2017, 3, 31);
    const PdfDocument pdf =
        print(spec, header, {row("Vite M3", 2, 10.5, 10, 10), row("Dado", 1, 100), row("Rondella", 4, 0.5)});
    ASSERT_EQ(pdf.pageCount, 1);
    EXPECT_EQ(textOn(pdf, 1, 20.5), "TOTALE IMPONIBILE 120,90");
    EXPECT_EQ(textOn(pdf, 1, 23.5), QString::fromUtf8("TOTALE ORDINE € 145,23"));
    EXPECT_EQ(textOn(pdf, 1, 24.5), "");
    EXPECT_EQ(textOn(pdf, 1, 25.5), "RIEPILOGO IVA IMPONIBILE IVA");
    EXPECT_EQ(textOn(pdf, 1, 26.5), "10% 18,90 1,89");
    EXPECT_EQ(textOn(pdf, 1, 27.5), "22% 102,00 22,44") << "rows at 0 take the document's rate";
    EXPECT_EQ(textOn(pdf, 1, 29.5), "SCADENZA: 31/03/2017");
    for (double line : {25.5, 26.5, 27.5}) {
        const std::vector<PdfWord> words = wordsOn(pdf, 1, line);
        ASSERT_EQ(words.size(), line == 25.5 ? 4u : 3u);
        EXPECT_NEAR(endColumn(pdf, words.at(words.size() - 2)), 56, 0.3) << line;
        EXPECT_NEAR(endColumn(pdf, words.back()), 70, 0.3) << line;
    }
}

// Rows ending at line 57 leave no room for the additions below the totals: they go to a new page
// that begins with the title line.
TEST_F(OrderPrint, AdditionsThatWouldPassLineSixtyFourGoToANewPage)
{
    app::DocumentPrintSpec spec = kOrder;
    spec.vatSummary = true;
    app::PrintedHeader header = customer(1);
    header.dueDate = *bora::Date::fromYmd(2017, 3, 31);
    const PdfDocument pdf = print(spec, header, std::vector<app::PrintedRow>(41, row("Articolo")));
    ASSERT_EQ(pdf.pageCount, 2);
    EXPECT_NEAR(lineOf(pdf, "IMPONIBILE"), 58.5, 0.3) << "the totals stay on the rows' page";
    EXPECT_TRUE(pdf.find("RIEPILOGO", 1).empty());
    EXPECT_EQ(textOn(pdf, 2, 3), "ORDINE N. 12 DEL 01/02/2017 PAG N. 2");
    EXPECT_EQ(textOn(pdf, 2, 5), "RIEPILOGO IVA IMPONIBILE IVA");
    EXPECT_EQ(textOn(pdf, 2, 6), "22% 861,00 189,42");
    EXPECT_EQ(textOn(pdf, 2, 8), "SCADENZA: 31/03/2017");
}

// A kind whose print has the additions (the orders' windows with the hooks): with the firm's
// option off its print is the plain order's, page for page; on, the summary and the due date that
// SCADENZA gives on the header record follow.
TEST_F(OrderPrint, TheFirmsOptionSwitchesTheAdditions)
{
    put(tables::ORDICLI, {{{"NUMERO", bora::Value(4.0)}, {"DATA", bora::Value(*bora::Date::fromYmd(2026, 11, 15))},
                           {"CLIENTE", bora::Value("ROSSI")}, {"RAGSOC1", bora::Value("Rossi Spa")},
                           {"PAGAMENTO", bora::Value("60 giorni data fattura FM")}, {"ALIQIVA", bora::Value(22.0)}}});
    put(tables::ORDICLID, {{{"ORDINE", bora::Value("         1")}, {"DESCRIZ", bora::Value("Vite M3")},
                            {"QUANTITA", bora::Value(3.0)}, {"PREZZO", bora::Value(2.0)},
                            {"ALIQIVA", bora::Value(4.0)}},
                           {{"ORDINE", bora::Value("         1")}, {"DESCRIZ", bora::Value("Dado M3")},
                            {"QUANTITA", bora::Value(1.0)}, {"PREZZO", bora::Value(1.0)}}});
    app::DocumentWindowsSpec withAdditions = windows().spec();
    withAdditions.documentPrint->vatSummary = true;
    withAdditions.documentPrint->dueDate = common::SCADENZA;
    const app::DocumentWindows fixture(withAdditions);
    const auto printFrom = [this](const app::DocumentWindows& kind, const QString& name) {
        const QString pdf = m_dir.filePath(name);
        ScriptedUser user;
        user.expectDialog("ORDICLI", [](QDialog& list) {
            press(list, 207);
            press(list, 201);
        });
        user.expectDialog("ORDICLID", [](QDialog& rows) {
            press(rows, 205);
            press(rows, 201);
        });
        expectPreviewSavedAsPdf(user, pdf);
        kind.list();
        EXPECT_TRUE(user.done());
        return pdf + ".pdf";
    };
    const QStringList plain = readPdfLayout(printFrom(windows(), "semplice"));
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_EQ(readPdfLayout(printFrom(fixture, "senza")), plain) << "no option table: off";
    ASSERT_TRUE(data::checkExtensionTables());
    put(data::extension::OPZIONI, {{{"RIEPILOGO", bora::Value(false)}}});
    EXPECT_EQ(readPdfLayout(printFrom(fixture, "spenta")), plain);

    dbf::workspace::Workspace other;
    dbf::workspace::WorkArea& options = other.open(data::tableFileName(data::extension::OPZIONI));
    options.goTop();
    ASSERT_TRUE(options.lockRecord());
    options.putField("RIEPILOGO", bora::Value(true));
    options.commit();
    other.closeAll();
    const PdfDocument on = readPdf(printFrom(fixture, "accesa"));
    EXPECT_EQ(textOn(on, 1, 22.5), QString::fromUtf8("TOTALE ORDINE € 7,46"));
    EXPECT_EQ(textOn(on, 1, 24.5), "RIEPILOGO IVA IMPONIBILE IVA");
    EXPECT_EQ(textOn(on, 1, 25.5), "4% 6,00 0,24");
    EXPECT_EQ(textOn(on, 1, 26.5), "22% 1,00 0,22");
    EXPECT_EQ(textOn(on, 1, 28.5), "SCADENZA: 31/01/2027") << "60 days, then the month's end";
    EXPECT_TRUE(windows().spec().documentPrint->dueDate == nullptr) << "orders print no due date";
}

// An order another workstation deleted while its rows were shown is not printed.
TEST_F(OrderPrint, DeletedMeanwhileIsNotPrinted)
{
    put(tables::ORDICLI, {{{"NUMERO", bora::Value(1.0)}, {"DATA", bora::Value(*bora::Date::fromYmd(2026, 12, 1))},
                           {"CLIENTE", bora::Value("ROSSI")}}});
    put(tables::ORDICLID, {{{"ORDINE", bora::Value("         1")}, {"DESCRIZ", bora::Value("Vite M3")},
                            {"QUANTITA", bora::Value(1.0)}, {"PREZZO", bora::Value(2.0)}}});
    ScriptedUser user;
    user.expectDialog("ORDICLI", [](QDialog& list) {
        press(list, 207);
        press(list, 201);
    });
    user.expectDialog("ORDICLID", [](QDialog& rows) {
        dbf::workspace::Workspace other;
        dbf::workspace::WorkArea& order = other.open(data::tableFileName(tables::ORDICLI));
        order.goTo(1);
        ASSERT_TRUE(order.lockRecord());
        order.deleteRecord();
        order.commit();
        other.closeAll();
        press(rows, 205);
        press(rows, 201);
    });
    user.expectMessage(qt(bora::ansi("Il documento è stato cancellato da un'altra postazione.")), QMessageBox::Ok);
    ORDICLI();
    EXPECT_TRUE(user.done());
}

} // namespace
} // namespace bora::sales::orders
