// SPDX-License-Identifier: MIT
// The printed delivery note (STAMPA2) read back from PDF at its grid positions: from the rows
// window with the transport block and three name lines, and the pages of a long note.
#include "sales/delivery_notes/delivery_notes.h"

#include "app/documents/document_print.h"
#include "core/date.h"
#include "data/schema/schema_names.h"
#include "masters/master_folder.h"
#include "print/print_state.h"
#include "print/support/pdf_words.h"
#include "support/record_values.h"
#include "support/scripted_user.h"

#include <QAction>
#include <cmath>

namespace bora::sales::delivery_notes {
namespace {

using bora::test::code;
using bora::test::day;
using bora::test::gridColumnOf;
using bora::test::lineOf;
using bora::test::PdfDocument;
using bora::test::PdfWord;
using bora::test::press;
using bora::test::readPdf;
using bora::test::ScriptedUser;
using bora::test::textOn;
using bora::test::wordsOn;
using namespace bora::masters::test;
namespace tables = data::tables;

const std::string kEighty = "Vite autofilettante testa svasata zincata bianca per legno duro confezione da 10";

double startColumn(const PdfDocument& pdf, const PdfWord& w)
{
    return gridColumnOf(pdf, w.xMin) - print::printMargin();
}
double endColumn(const PdfDocument& pdf, const PdfWord& w)
{
    return gridColumnOf(pdf, w.xMax) - print::printMargin();
}

// The preview of the note's print: its title names the job, its pages go to pdf.
void expectNotePreview(ScriptedUser& user, const QString& pdf)
{
    user.expectDialog("TPreview", [](QDialog& preview) {
        EXPECT_TRUE(preview.windowTitle().endsWith(" - Stampa DDT cliente")) << preview.windowTitle().toStdString();
        preview.findChild<QAction*>("PDF")->trigger();
        preview.accept();
    });
    user.expectSaveFile("Salva come PDF", pdf);
}

class DeliveryNotePrint : public MasterFolder {
protected:
    PdfDocument printed(const app::PrintedHeader& header, const std::vector<app::PrintedRow>& rows)
    {
        const QString pdf = m_dir.filePath(QStringLiteral("ddt%1").arg(++m_prints));
        ScriptedUser user;
        expectNotePreview(user, pdf);
        app::printDocument(*windows().spec().documentPrint, header, rows);
        EXPECT_TRUE(user.done());
        return readPdf(pdf + ".pdf");
    }
    int m_prints = 0;
};

// From the rows window of a note whose customer has three name lines: the header's transport
// fields under the payment line, the title one line lower, an 80-character description wrapped to
// 27 columns with the figures on its first line, a line break kept, and the note's total.
TEST_F(DeliveryNotePrint, RowsWindowPrintsTheNoteWithItsTransport)
{
    ASSERT_EQ(kEighty.size(), 80u);
    put(tables::CLIENTI, {{{"CLIENTE", bora::Value("ROSSI")}, {"PAGAMENTO", bora::Value("Rimessa diretta")}}});
    put(tables::DDTCLI,
        {{{"NUMERO", bora::Value(7.0)}, {"DATA", day(5, 12, 2026)},
          {"CLIENTE", bora::Value("ROSSI")}, {"TITOLO", bora::Value("Spett.le")},
          {"RAGSOC1", bora::Value("Rossi Spa")}, {"RAGSOC2", bora::Value("Ufficio acquisti")},
          {"RAGSOC3", bora::Value("Sede di Parma")}, {"INDIRIZZO", bora::Value("Via Roma 1")},
          {"CAP", bora::Value("43100")}, {"CITTA", bora::Value("Parma")}, {"PROVINCIA", bora::Value("PR")},
          {"PAGAMENTO", bora::Value("Rimessa diretta")}, {"REFERENTE", bora::Value("Sig. Bianchi")},
          {"ALIQIVA", bora::Value(22.0)}, {"TRASPORTO", bora::Value("Vettore")},
          {"VETTORE", bora::Value("BARTOLINI")}, {"COLLI", bora::Value(3.0)}, {"PESO", bora::Value("12 kg")},
          {"DATARIT", day(6, 12, 2026)}, {"ORARIT", bora::Value("09:30")}}});
    put(tables::DDTCLID, {{{"DDT", bora::Value(code(1))}, {"PRODOTTO", bora::Value("VITE")},
                           {"DESCRIZ", bora::Value(kEighty)}, {"UNITA", bora::Value("Pz")},
                           {"QUANTITA", bora::Value(2.0)}, {"PREZZO", bora::Value(10.5)}},
                          {{"DDT", bora::Value(code(1))}, {"PRODOTTO", bora::Value("DADO")},
                           {"DESCRIZ", bora::Value("Prima riga\r\nseconda riga")}, {"UNITA", bora::Value("Pz")},
                           {"QUANTITA", bora::Value(1.0)}, {"PREZZO", bora::Value(5.0)}}});
    const QString pdf = m_dir.filePath("ddt");
    ScriptedUser user;
    user.expectDialog("DDTCLI", [](QDialog& list) {
        press(list, 207);
        press(list, 201);
    });
    user.expectDialog("DDTCLID", [](QDialog& rows) {
        EXPECT_TRUE(enabled(rows, 205));
        press(rows, 205);
        press(rows, 201);
    });
    expectNotePreview(user, pdf);
    DDTCLI();
    EXPECT_TRUE(user.done());
    const PdfDocument doc = readPdf(pdf + ".pdf");
    ASSERT_EQ(doc.pageCount, 1);
    EXPECT_EQ(textOn(doc, 1, 6), "Rossi Spa");
    EXPECT_EQ(textOn(doc, 1, 8), "Sede di Parma");
    EXPECT_EQ(textOn(doc, 1, 9), "Via Roma 1");
    // Three name lines: no extra blank line, the title on line 14.
    EXPECT_EQ(textOn(doc, 1, 14), "DDT N. 7 DEL 05/12/2026 PAG N. 1");
    EXPECT_EQ(textOn(doc, 1, 15), "PAGAMENTO: Rimessa diretta REFERENTE: Sig. Bianchi");
    EXPECT_EQ(textOn(doc, 1, 16), "TRASPORTO: Vettore VETTORE: BARTOLINI");
    EXPECT_EQ(textOn(doc, 1, 17), "COLLI: 3 PESO: 12 kg RITIRO: 06/12/2026 09:30");
    for (const char* word : {"VETTORE:", "RITIRO:"})
        EXPECT_NEAR(startColumn(doc, doc.find(word).at(0)), 38, 0.2) << word;
    EXPECT_EQ(textOn(doc, 1, 19), "PRODOTTO UM QTA' LISTINO SC% PREZZO IVA% IMPORTO");
    // The 80 characters on two lines of at most 27 columns, the first justified and carrying the
    // figures (the last description word is the seventh word from its end).
    const std::vector<PdfWord> first = wordsOn(doc, 1, 20);
    ASSERT_GE(first.size(), 8u);
    EXPECT_TRUE(textOn(doc, 1, 20).endsWith("Pz 2 10,50 21,00 22 25,62")) << textOn(doc, 1, 20).toStdString();
    EXPECT_NEAR(endColumn(doc, first.at(first.size() - 7)), 26.8, 0.5) << "justified to 27 columns";
    const std::vector<PdfWord> second = wordsOn(doc, 1, 21);
    ASSERT_FALSE(second.empty());
    EXPECT_LT(endColumn(doc, second.back()), 27.3) << textOn(doc, 1, 21).toStdString();
    EXPECT_FALSE(textOn(doc, 1, 21).contains("Pz"));
    EXPECT_TRUE(textOn(doc, 1, 22).startsWith("Prima riga Pz 1 5,00"));
    EXPECT_LT(endColumn(doc, wordsOn(doc, 1, 22).at(1)), 20) << "the line before a break is not justified";
    EXPECT_EQ(textOn(doc, 1, 23), "seconda riga");
    EXPECT_EQ(textOn(doc, 1, 24.5), "TOTALE IMPONIBILE 26,00");
    EXPECT_EQ(textOn(doc, 1, 27.5), QString::fromUtf8("TOTALE DDT € 31,72"));
}

app::PrintedHeader oneNameLine()
{
    return {.number = 12, .date = *bora::Date::fromYmd(2026, 12, 1), .title = "Spett.le", .name1 = "Rossi Mario",
            .address = "Via Roma 1", .postcode = "43100", .city = "Parma", .province = "PR",
            .payment = "Rimessa diretta", .rate = 22,
            .transport = app::PrintedTransport{.transport = "Mittente", .packages = 1}};
}

// One name line and the transport block: rows start on line 19, so 39 rows end at line 57 and
// keep the totals on their page; 120 rows run to three pages, each after the first beginning at
// line 3 with the note's title and page number, without the first page's blocks.
TEST_F(DeliveryNotePrint, RowsEndingAtLineFiftySevenAndThreePages)
{
    const app::PrintedRow article{.description = "Articolo", .unit = "Pz", .quantity = 1, .price = 2};
    PdfDocument pdf = printed(oneNameLine(), std::vector<app::PrintedRow>(39, article));
    EXPECT_EQ(pdf.pageCount, 1);
    EXPECT_EQ(textOn(pdf, 1, 16), "COLLI: 1 PESO: RITIRO:");
    EXPECT_TRUE(textOn(pdf, 1, 19).startsWith("Articolo"));
    EXPECT_TRUE(textOn(pdf, 1, 57).startsWith("Articolo"));
    EXPECT_NEAR(lineOf(pdf, "IMPONIBILE"), 58.5, 0.3) << "totals below line 58 on the same page";

    pdf = printed(oneNameLine(), std::vector<app::PrintedRow>(120, article));
    ASSERT_EQ(pdf.pageCount, 3);
    // Page 1: lines 19 to 58 (40 rows); page 2: lines 6 to 58 (53); page 3: the other 27.
    EXPECT_TRUE(textOn(pdf, 1, 58).startsWith("Articolo"));
    for (int page : {2, 3}) {
        EXPECT_EQ(textOn(pdf, page, 3), QStringLiteral("DDT N. 12 DEL 01/12/2026 PAG N. %1").arg(page));
        EXPECT_EQ(textOn(pdf, page, 5), "PRODOTTO UM QTA' LISTINO SC% PREZZO IVA% IMPORTO");
        EXPECT_TRUE(pdf.find("TRASPORTO:", page).empty()) << "first page only";
    }
    EXPECT_TRUE(textOn(pdf, 2, 58).startsWith("Articolo"));
    EXPECT_TRUE(textOn(pdf, 3, 32).startsWith("Articolo"));
    EXPECT_EQ(textOn(pdf, 3, 33), "");
    EXPECT_EQ(textOn(pdf, 3, 36.5), QString::fromUtf8("TOTALE DDT € 292,80"));
}

} // namespace
} // namespace bora::sales::delivery_notes
