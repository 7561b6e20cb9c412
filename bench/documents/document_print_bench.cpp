// SPDX-License-Identifier: MIT
// A document of 300 rows printed to a PDF file through the document print, against drawing the
// same texts at the same places with a bare QPdfWriter. A plain program run by hand:
//   document_print_bench document FILE   the document print (wrapping, justification, pages)
//   document_print_bench bare FILE       the texts of each page drawn with QPainter on QPdfWriter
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

// The same words on the same grid, two lines per row (the description wraps once), 41 rows a page.
void bare(const QString& file)
{
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    QPainter painter(&writer);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    painter.setFont(font);
    const double unit = writer.width() / 80.0;
    const double line = writer.height() / 66.0;
    int row = 17;
    for (const app::PrintedRow& r : rows()) {
        if (row >= 58) {
            writer.newPage();
            row = 6;
        }
        painter.drawText(QPointF(5 * unit, row * line), QString::fromStdString(r.description.substr(0, 27)));
        for (double column : {33.0, 39.0, 47.0, 51.0, 61.0, 65.0, 75.0})
            painter.drawText(QPointF(column * unit, row * line), QStringLiteral("1.234,56"));
        painter.drawText(QPointF(5 * unit, (row + 1) * line), QString::fromStdString(r.description.substr(27)));
        row += 2;
    }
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
