// SPDX-License-Identifier: MIT
// The printed document's layout on the text grid.
#include "app/documents/document_print.h"

#include "common/format/number_strings.h"
#include "common/lookups/document_totals.h"
#include "core/ansi.h"
#include "core/blanks.h"
#include "print/print_state.h"
#include "print/t_printer.h"
#include "print/text_grid.h"

#include <QFile>
#include <algorithm>
#include <map>

namespace bora::app {
namespace {

using print::PRINTTXT;

constexpr double kDescriptionWidth = 27;   // columns of a wrapped description line
constexpr int kLastRowLine = 58;           // a line starting here goes to the next page
constexpr int kLastAdditionLine = 64;      // the VAT summary and due date end here at the latest
constexpr double kSecondColumn = 38;       // "PAG N. ", "REFERENTE: ", the address box
constexpr double kCounterpartColumn = 40;
constexpr char kEuro = '\x80';             // the euro sign in Windows-1252

std::string trimmed(std::string_view text)
{
    return std::string(bora::trimBlanks(text));
}

std::string dateText(const bora::Date& date)
{
    // An empty date prints as 8 blanks, so the text after it keeps its place.
    return date.isEmpty() ? std::string(8, ' ') : date.toText();
}

std::string leftTrimmed(std::string text)
{
    // For an all-blank string find_first_not_of gives npos, and erase(0, npos) leaves the string
    // empty.
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

// Where a row's figures go: the column titles and the values under them end (or, for the unit,
// are centred) in the same place.
struct FigureColumn {
    const char* title;
    double column;
    double length;
    bool centred;
};

// Columns and lengths are in grid units: the unit is centred across its 2 columns, and every other
// figure is printed right-aligned within column and length.
const FigureColumn kUnit{"UM", 28, 2, true};
const FigureColumn kQuantity{"QTA'", 31, 3, false};
const FigureColumn kPrice{"LISTINO", 34, 8, false};
const FigureColumn kDiscount{"SC%", 44, 2, false};
const FigureColumn kTaxable{"PREZZO", 48, 8, false};
const FigureColumn kRate{"IVA%", 58, 2, false};
const FigureColumn kAmount{"IMPORTO", 62, 8, false};

class DocumentLayout {
public:
    DocumentLayout(const DocumentPrintSpec& spec, const PrintedHeader& header, print::TPrinter& job)
        : m_spec(spec), m_header(header), m_job(job), m_regular(job.makeFont(QStringLiteral("Arial"), -9)),
          m_bold(job.makeFont(QStringLiteral("Arial"), -9, true))
    {
    }

    void print(const std::vector<PrintedRow>& rows)
    {
        // The order is first-page header, rows, totals, additions; then the last page is closed
        // and the row position reset to 0.
        m_job.StartPage();
        firstPageHeader();
        for (const PrintedRow& row : rows) {
            // A cancelled job takes no more rows, but totals and additions still print for the
            // rows already done.
            if (m_job.lCancel)
                break;
            printRow(row);
        }
        totals();
        additions();
        m_job.EndPage();
        print::SETPROW(0);
    }

private:
    // These give device pixels per grid column and per grid row, from the device resolution
    // divided by the grid's column and row counts.
    double unit() const { return m_job.nHorzRes() / double(print::kGridColumns); }
    double rowHeight() const { return m_job.nVertRes() / double(print::kGridRows); }

    void say(const std::string& text, std::optional<double> column, bool bold = false)
    {
        PRINTTXT({text}, column, false, std::nullopt, false, m_job, bold ? m_bold : m_regular);
    }
    void sayRight(const std::string& text, double column, double length, bool bold = false)
    {
        PRINTTXT({text}, column, true, length, false, m_job, bold ? m_bold : m_regular);
    }
    void say(const FigureColumn& where, const std::string& text, bool bold)
    {
        PRINTTXT({text}, where.column, !where.centred, where.length, where.centred, m_job, bold ? m_bold : m_regular);
    }
    void newLine() { PRINTTXT({}, std::nullopt, false, std::nullopt, false, m_job, m_regular); }

    // A rule from margin to margin one line below the current line plus 2 device pixels.
    void rule()
    {
        // The rule sits 2 pixels below the line after the current one; with a 50-pixel row at
        // position 1000 it falls at y 1052.
        const double y = print::SETPROW() + rowHeight() + 2;
        // The margin is in grid columns, and multiplying by unit() turns it into pixels.
        const double margin = print::printMargin() * unit();
        m_job.Line(y, margin, y, m_job.nHorzRes() - margin);
    }

    void firstPageHeader()
    {
        // The logo, from the working directory, is drawn only when that file exists; it goes at
        // pixel 50,50, at 1/2.2 of the page width and a seventh of its height.
        if (QFile::exists(QStringLiteral("LOGO.BMP")))
            m_job.SayBitmap(50, 50, "LOGO.BMP", m_job.nHorzRes() / 2.2, m_job.nVertRes() / 7.0);
        newLine();
        const double line = print::SETPROW();
        const double margin = print::printMargin();
        // The box runs from one row to nine rows below the current line, across grid columns
        // margin+38 to margin+68, so the counterpart block printed at column 40 falls inside it.
        m_job.Box(line + rowHeight(), (margin + kSecondColumn) * unit(), line + 9 * rowHeight(),
                  (margin + 68) * unit());
        newLine();
        newLine();
        counterpartBlock();
        newLine();
        titleLine();
        say("PAGAMENTO: ", std::nullopt, true);
        say(trimmed(m_header.payment), 0);
        say("REFERENTE: ", kSecondColumn, true);
        say(trimmed(m_header.contact), 0);
        if (m_spec.transportBlock && m_header.transport)
            transportBlock(*m_header.transport);
        newLine();
        columnTitles();
    }

    void counterpartBlock()
    {
        say(trimmed(m_header.title), kCounterpartColumn);
        // names counts the name lines that are not blank; each of them takes a line of its own.
        int names = 0;
        for (const std::string* name : {&m_header.name1, &m_header.name2, &m_header.name3}) {
            if (trimmed(*name).empty())
                continue;
            ++names;
            newLine();
            say(trimmed(*name), kCounterpartColumn);
        }
        newLine();
        say(trimmed(m_header.address), kCounterpartColumn);
        std::string place;
        for (const std::string* part : {&m_header.postcode, &m_header.city})
            if (!trimmed(*part).empty())
                place += trimmed(*part) + " ";
        newLine();
        say(place + trimmed(m_header.province), kCounterpartColumn);
        std::string fiscal;
        if (!trimmed(m_header.vatNumber).empty())
            fiscal = "PI: " + trimmed(m_header.vatNumber) + "     ";
        if (!trimmed(m_header.taxCode).empty())
            fiscal += "CF: " + trimmed(m_header.taxCode);
        newLine();
        say(fiscal, kCounterpartColumn);
        newLine();
        // The block is padded up to two name lines: no names add two lines, one name adds one, and
        // two or three add none.
        for (int i = names; i < 2; ++i)
            newLine();
    }

    void titleLine()
    {
        say(bora::ansi(m_spec.title), std::nullopt, true);
        PRINTTXT({leftTrimmed(common::NSTR(bora::Value(m_header.number))), "DEL", dateText(m_header.date)}, 0, false,
                 std::nullopt, false, m_job, m_regular);
        say("PAG N. ", kSecondColumn, true);
        // nPage is the job's current page, so a continuation header shows the right number.
        say(std::to_string(m_job.nPage), 0);
    }

    void transportBlock(const PrintedTransport& t)
    {
        say("TRASPORTO: ", std::nullopt, true);
        say(trimmed(t.transport), 0);
        say("VETTORE: ", kSecondColumn, true);
        say(trimmed(t.carrier), 0);
        say("COLLI: ", std::nullopt, true);
        say(leftTrimmed(common::NSTR(bora::Value(t.packages))), 0);
        say(" PESO: ", 0, true);
        say(trimmed(t.weight), 0);
        say("RITIRO: ", kSecondColumn, true);
        say(dateText(t.pickupDate) + " " + t.pickupTime, 0);
    }

    void columnTitles()
    {
        say("PRODOTTO", std::nullopt, true);
        for (const FigureColumn* c : {&kUnit, &kQuantity, &kPrice, &kDiscount, &kTaxable, &kRate, &kAmount})
            say(*c, c->title, true);
        rule();
    }

    void continuationHeader()
    {
        titleLine();
        newLine();
        columnTitles();
    }

    void printRow(const PrintedRow& row)
    {
        // The description is wrapped to 27 columns in the regular font, and every wrapped line is
        // checked for a page break.
        const std::vector<std::string> lines = print::AMEMOLINE(row.description, kDescriptionWidth, m_job, m_regular);
        for (size_t i = 0; i < lines.size(); ++i) {
            // A line that would start at grid row 58 or later goes to a new page, and SETPROW(0)
            // marks that page as fresh.
            if (print::currentGridRow(m_job) >= kLastRowLine) {
                m_job.EndPage();
                print::SETPROW(0);
                m_job.StartPage();
            }
            // Row position 0 means a page was just started here, so the title line and column
            // titles are repeated. The first page is past 0 by now because firstPageHeader has
            // printed.
            if (print::SETPROW() == 0)
                continuationHeader();
            PRINTTXT({lines[i]}, std::nullopt, false, std::nullopt, false, m_job, m_regular, kDescriptionWidth, true);
            // The figures go on the first line of the description only.
            if (i == 0)
                figures(row);
        }
    }

    void figures(const PrintedRow& row)
    {
        // The row is summed as it prints: taxable from quantity, price and discount, the rate from
        // the row's and the header's, then VAT. Nothing is rounded before it is added to the
        // totals and the per-rate sums.
        const double taxable = common::IMPONIBILE(row.quantity, row.price, row.discount);
        const double rate = common::effectiveRate(row.rate, m_header.rate);
        const double vat = common::IVA(taxable, rate);
        m_taxable += taxable;
        m_vat += vat;
        // operator[] creates a zero entry for a rate seen for the first time; the keys are exact
        // doubles, so rates that differ in any decimal get lines of their own.
        RateSums& sums = m_byRate[rate];
        sums.taxable += taxable;
        sums.vat += vat;
        say(kUnit, trimmed(row.unit), false);
        say(kQuantity, common::NSTR(bora::Value(row.quantity), 5), false);
        say(kPrice, common::ENSTR(bora::Value(row.price)), false);
        say(kDiscount, common::ZSTR(bora::Value(row.discount), 2), false);
        say(kTaxable, common::ENSTR(bora::Value(taxable)), false);
        say(kRate, common::ZSTR(bora::Value(rate), 2), false);
        say(kAmount, common::ENSTR(bora::Value(common::TOTALE(taxable, rate))), false);
    }

    void totals()
    {
        rule();
        print::PFEED(0.5);
        newLine();
        print::PFEED(1);
        say("TOTALE IMPONIBILE", std::nullopt);
        sayRight(common::ENSTR(bora::Value(m_taxable)), kAmount.column, kAmount.length);
        say("IVA", std::nullopt);
        sayRight(common::ENSTR(bora::Value(m_vat)), kAmount.column, kAmount.length);
        newLine();
        say(bora::ansi(m_spec.totalLabel), std::nullopt, true);
        // The grand total is the unrounded taxable plus VAT. The formatted number loses its
        // leading blanks so that the euro sign and a space sit right before the figure.
        sayRight(std::string{kEuro, ' '} + leftTrimmed(common::ENSTR(bora::Value(m_taxable + m_vat))),
                 kAmount.column, kAmount.length, true);
    }

    // What follows the kind's total: the VAT summary by rate and the due date, on a new page
    // (after its title line) when they would pass kLastAdditionLine.
    void additions()
    {
        const bool summary = m_spec.vatSummary && !m_byRate.empty();
        if (!summary && !m_header.dueDate)
            return;
        // The summary needs a blank line, its title line and one line per rate; the due date needs
        // a blank line and its own. With two rates and a due date that is 4 + 2 = 6, so at grid
        // row 60 it passes 64 and moves to a new page.
        const int lines = (summary ? 2 + static_cast<int>(m_byRate.size()) : 0) + (m_header.dueDate ? 2 : 0);
        if (print::currentGridRow(m_job) + lines > kLastAdditionLine) {
            m_job.EndPage();
            print::SETPROW(0);
            m_job.StartPage();
            // The new page gets only the title line, without the column titles.
            titleLine();
        }
        if (summary)
            vatSummary();
        if (m_header.dueDate) {
            newLine();
            say("SCADENZA: ", std::nullopt, true);
            say(dateText(*m_header.dueDate), 0);
        }
    }

    void vatSummary()
    {
        newLine();
        say("RIEPILOGO IVA", std::nullopt, true);
        sayRight("IMPONIBILE", kTaxable.column, kTaxable.length, true);
        sayRight("IVA", kAmount.column, kAmount.length, true);
        for (const auto& [rate, sums] : m_byRate) {
            say(leftTrimmed(common::NSTR(bora::Value(rate))) + "%", std::nullopt);
            sayRight(common::ENSTR(bora::Value(sums.taxable)), kTaxable.column, kTaxable.length);
            sayRight(common::ENSTR(bora::Value(sums.vat)), kAmount.column, kAmount.length);
        }
    }

    struct RateSums {
        double taxable = 0.0;
        double vat = 0.0;
    };

    const DocumentPrintSpec& m_spec;
    const PrintedHeader& m_header;
    print::TPrinter& m_job;
    QFont m_regular;
    QFont m_bold;
    double m_taxable = 0.0;
    double m_vat = 0.0;
    std::map<double, RateSums> m_byRate;  // unrounded, by effective rate
};

} // namespace

void printDocument(const DocumentPrintSpec& spec, const PrintedHeader& header, const std::vector<PrintedRow>& rows,
                   bool preview)
{
    print::TPrinter job(bora::ansi(spec.jobName), preview);
    // An inert job gets no layout and is neither previewed nor ended.
    if (job.isInert())
        return;
    // The row position starts at 0, so the layout begins at the top of the first page.
    print::SETPROW(0);
    DocumentLayout(spec, header, job).print(rows);
    // preview decides whether the finished pages are shown with Preview or the job is closed with
    // End.
    if (preview)
        job.Preview();
    else
        job.End();
}

} // namespace bora::app
