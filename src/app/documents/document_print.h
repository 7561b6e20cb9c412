// SPDX-License-Identifier: MIT
// The printed document (STAMPA2): one layout on the 80 x 66 text grid for every kind of sales
// document, with the texts and the block a kind describes.
#pragma once

#include "core/date.h"
#include "documents/document_ref.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bora::app {

// What a kind's printed document has of its own.
struct DocumentPrintSpec {
    std::string_view jobName;     // "Stampa ordine cliente" (UTF-8)
    std::string_view title;       // "ORDINE N. ", before the number
    std::string_view totalLabel;  // "TOTALE ORDINE"
    // The header's transport fields (TRASPORTO, VETTORE, COLLI, PESO, DATARIT, ORARIT) are
    // printed under the payment line (delivery notes).
    bool transportBlock = false;
    // Beyond the layout, printed after the kind's total and only while the firm's option is on
    // (data::invoiceSummariesOn; off, the print is the layout alone): the taxable amount and VAT
    // of each rate ("RIEPILOGO IVA")...
    bool vatSummary = false;
    // ...and the due date ("SCADENZA: "), called by STAMPA2 with the document's header record
    // current in the selected work area (invoices: common::SCADENZA). Empty: no due date.
    std::function<bora::Date()> dueDate{};
};

// The transport block's values as the header stores them.
struct PrintedTransport {
    std::string transport{};  // TRASPORTO
    std::string carrier{};    // VETTORE
    double packages = 0.0;  // COLLI
    std::string weight{};     // PESO
    bora::Date pickupDate{};  // DATARIT
    std::string pickupTime{}; // ORARIT
};

// The header record as printed: the counterpart's snapshot, number, date, payment and rate.
// Texts are Windows-1252 as stored (trailing blanks are dropped when printed).
struct PrintedHeader {
    double number = 0.0;
    bora::Date date{};
    std::string title{}, name1{}, name2{}, name3{}, address{}, postcode{}, city{}, province{}, vatNumber{}, taxCode{};
    std::string payment{};
    std::string contact{};  // REFERENTE
    double rate = 0.0;    // the document's VAT rate, for rows at 0
    std::optional<PrintedTransport> transport{};
    std::optional<bora::Date> dueDate{};  // printed after the totals when given
};

struct PrintedRow {
    std::string description{};  // DESCRIZ (memo): may hold line breaks
    std::string unit{};
    double quantity = 0.0;
    double price = 0.0;
    double discount = 0.0;
    double rate = 0.0;  // 0: the document's
};

// Draws the document into a print job named by spec (preview mode: the preview window opens;
// the job's progress window can cancel it). LOGO.BMP of the current folder is drawn at the top
// left when it exists. Rows are printed in the order given, their descriptions wrapped and
// justified to 27 columns, a new page (title line, column titles and rule again) when a line
// would start at grid line 58 or lower; the totals follow the last row. The print state ends
// with the current line at 0 and the line feed at 1. After the totals follow, when asked for, the
// VAT summary (spec.vatSummary: a heading line, then one line per rate in increasing order) and
// the due date (header.dueDate); when they would pass line 64 they go to a new page that begins
// with the title line.
void printDocument(const DocumentPrintSpec& spec, const PrintedHeader& header, const std::vector<PrintedRow>& rows,
                   bool preview = true);

// STAMPA2 from a rows window: the current work area holds the rows of document (scoped to it).
// The header record is read afresh (a document another workstation deleted meanwhile is not
// printed: kDocumentGone is shown), the rows are read in the window's order, the document is
// printed, and the row that was current is current again. The VAT summary and the due date are
// printed only while the firm's option is on.
void STAMPA2(const DocumentPrintSpec& spec, const documents::DocumentRef& document, bool preview = true);

} // namespace bora::app
