// SPDX-License-Identifier: MIT
// A document of 300 rows printed to a PDF file through the document print, against drawing the
// same texts at the same places with a bare QPdfWriter. A plain program run by hand:
//   document_print_bench document FILE   the document print (wrapping, justification, pages)
//   document_print_bench bare FILE       the same texts drawn with QPainter on QPdfWriter
// and compared from outside as whole processes (QT_QPA_PLATFORM=offscreen), the two in turn, e.g. with
// /usr/bin/time -f %U+%S on each; valgrind --tool=callgrind counts the instructions of each run.
#include "app/documents/document_print.h"
#include "kit/print/pdf_output.h"
#include "kit/print/printer_catalog.h"

#include <QApplication>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <string>
#include <vector>

using namespace bora;

namespace {

constexpr int kRows = 300;

std::vector<app::PrintedRow> rows()
{
    std::vector<app::PrintedRow> result;
    for (int n = 1; n <= kRows; ++n)
        result.push_back({.description = "Articolo numero " + std::to_string(n) + " in confezione da dodici pezzi",
                          .unit = "Pz",
                          .quantity = double(1 + n % 9),
                          .price = 10.0 + n % 90,
                          .discount = double(n % 3 * 5),
                          .rate = 22});
    return result;
}

void document(const QString& file)
{
    kit::setDefaultPrinterName(kit::kPdfPrinterName);
    kit::setPdfOutputFile(file);
    const app::PrintedHeader header{.number = 12, .date = *Date::fromYmd(2026, 1, 10), .title = "Spett.le",
                                    .name1 = "Rossi Mario", .address = "Via Roma 1", .postcode = "43100",
                                    .city = "Parma", .province = "PR", .payment = "Rimessa diretta", .rate = 22};
    app::printDocument({"Stampa fattura cliente", "FATTURA N. ", "TOTALE FATTURA"}, header, rows(), false);
}

// The same words on the same grid in the same two fonts: the first page's address block, on every
// page the bold title and column titles with their rule, two lines per row (the description wraps
// once) with seven figures, 41 rows on the first page and 53 on the others, and the totals.
void bare(const QString& file)
{
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    QPainter painter(&writer);
    QFont regular(QStringLiteral("Arial"));
    regular.setPointSize(9);
    QFont bold = regular;
    bold.setBold(true);
    const double unit = writer.width() / 80.0;
    const double line = writer.height() / 66.0;
    const auto say = [&](const QFont& font, double column, double row, const QString& text) {
        painter.setFont(font);
        painter.drawText(QPointF(column * unit, row * line), text);
    };
    const auto heading = [&](double row, int page) {
        say(bold, 5, row, QStringLiteral("FATTURA N. "));
        say(regular, 13, row, QStringLiteral("12 DEL 10/01/2026"));
        say(bold, 43, row, QStringLiteral("PAG N. "));
        say(regular, 49, row, QString::number(page));
        say(bold, 5, row + 2, QStringLiteral("PRODOTTO"));
        const char* const titles[] = {"UM", "QTA'", "LISTINO", "SC%", "PREZZO", "IVA%", "IMPORTO"};
        const double columns[] = {33, 36, 40, 49, 56, 63, 69};
        for (int i = 0; i < 7; ++i)
            say(bold, columns[i], row + 2, QString::fromLatin1(titles[i]));
        painter.drawLine(QPointF(5 * unit, (row + 3) * line), QPointF(75 * unit, (row + 3) * line));
    };
    painter.drawRect(QRectF(QPointF(43 * unit, 4 * line), QPointF(73 * unit, 12 * line)));
    const char* const address[] = {"Spett.le", "Rossi Mario", "Via Roma 1", "43100 Parma PR"};
    for (int i = 0; i < 4; ++i)
        say(regular, 45, 5 + i, QString::fromLatin1(address[i]));
    heading(13, 1);
    say(bold, 5, 14, QStringLiteral("PAGAMENTO: "));
    say(regular, 16, 14, QStringLiteral("Rimessa diretta"));
    int row = 17;
    int page = 1;
    for (const app::PrintedRow& r : rows()) {
        if (row >= 58) {
            writer.newPage();
            heading(3, ++page);
            row = 6;
        }
        say(regular, 5, row, QString::fromStdString(r.description.substr(0, 27)));
        for (double column : {33.0, 39.0, 47.0, 51.0, 61.0, 65.0, 75.0})
            say(regular, column, row, QStringLiteral("1.234,56"));
        say(regular, 5, row + 1, QString::fromStdString(r.description.substr(27)));
        row += 2;
    }
    painter.drawLine(QPointF(5 * unit, row * line), QPointF(75 * unit, row * line));
    say(regular, 5, row + 1.5, QStringLiteral("TOTALE IMPONIBILE"));
    say(regular, 67, row + 1.5, QStringLiteral("123.456,78"));
    say(regular, 5, row + 2.5, QStringLiteral("IVA"));
    say(regular, 67, row + 2.5, QStringLiteral("27.160,49"));
    say(bold, 5, row + 4.5, QStringLiteral("TOTALE FATTURA"));
    say(bold, 65, row + 4.5, QString::fromUtf8("€ 150.617,27"));
    painter.end();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: document_print_bench document|bare FILE\n");
        return 2;
    }
    const std::string mode = argv[1];
    const QString file = QString::fromLocal8Bit(argv[2]);
    if (mode == "document")
        document(file);
    else if (mode == "bare")
        bare(file);
    else
        return 2;
    return 0;
}
