// SPDX-License-Identifier: MIT
// Column list reports printed to PDF and read back: header, column titles, widths, alignment,
// groups, totals and page breaks.
#include "print/print_fixture.h"
#include "print/t_report.h"

#include "data/access/current_workspace.h"
#include "core/date.h"
#include "dbf/workspace/workspace.h"

#include "kit/print/preview_window.h"
#include "support/scripted_user.h"

#include <QPaintEngine>
#include <QStringList>
#include <algorithm>
#include <map>

namespace bora::test {
namespace {

using bora::Value;
using print::TReport;

// One list row; the value blocks read its fields at the report's current position.
struct Item {
    std::string code;
    double amount;
    bora::Date date;
};

// Row i has code ARTi, amount 1.5 * i and day 1 + i % 28 of the same month: i = 2 gives ART2, 3.0,
// day 3; i = 28 gives day 1.
std::vector<Item> items(int count)
{
    std::vector<Item> result;
    for (int i = 1; i <= count; ++i)
        result.push_back({"ART" + std::to_string(i), i * 1.5, *bora::Date::fromYmd(2017, 1, 1 + i % 28)});
    return result;
}

class Report : public PrintFixture {
protected:
    // A list report over data in array mode, printed to the PDF printer.
    std::unique_ptr<TReport> listOf(const std::vector<Item>& data)
    {
        // False asks for no preview, so Activate writes straight to the PDF file; the rule test
        // below passes true and gets a TPreview instead.
        auto rpt = TReport::forList("Stampa articoli", "Elenco articoli", false);
        rpt->SetArray(data.size());
        // Only a pointer is kept, so the data must outlive the report whose blocks read through
        // it.
        m_data = &data;
        return rpt;
    }
    print::ValueBlock code(TReport& rpt) const
    {
        // nAt counts from 1 in array mode, hence the -1: with three items nAt runs 1 to 3.
        return [&rpt, this] { return Value((*m_data)[rpt.nAt - 1].code); };
    }
    print::ValueBlock amount(TReport& rpt) const
    {
        return [&rpt, this] { return Value((*m_data)[rpt.nAt - 1].amount); };
    }
    print::ValueBlock date(TReport& rpt) const
    {
        return [&rpt, this] { return Value((*m_data)[rpt.nAt - 1].date); };
    }
    static print::ValueBlock title(const std::string& text)
    {
        return [text] { return Value(text); };
    }
    // Device units of the report's printer as grid columns, for comparing with the PDF.
    static double columnsOf(const TReport& rpt, double x, int horzRes) { return x * 80.0 / horzRes; }

    const std::vector<Item>* m_data = nullptr;
};

QStringList texts(const std::vector<PdfWord>& words)
{
    QStringList result;
    for (const PdfWord& word : words)
        result << word.text;
    return result;
}

// Plays a recorded page and keeps, top to bottom, each text drawn and each rule ("___").
class PageFlow : public QPaintDevice {
public:
    // The painter begins in the constructor and ends at scope exit, so the whole page is captured
    // before text() is used.
    explicit PageFlow(const kit::RecordedPages& pages, int index) : m_size(pages.pageSize())
    {
        QPainter painter(this);
        pages.page(index).play(painter);
    }
    QString text() const
    {
        QStringList items;
        for (const auto& [y, item] : m_engine.items)
            items << item;
        return items.join(u' ');
    }
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    // Page size in device units at 600 dpi; any other metric answers 1.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmDepth: return 32;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 600;
        default: return 1;
        }
    }

private:
    // Records each text and horizontal rule by its y on the page; the multimap orders by y and
    // keeps equal ys in insertion order.
    class Engine : public QPaintEngine {
    public:
        // With every feature claimed QPainter does not emulate anything, so text items and lines
        // reach this engine as drawn.
        Engine() : QPaintEngine(AllFeatures) {}
        std::multimap<double, QString> items;
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        Type type() const override { return User; }
        void drawLines(const QLineF* lines, int count) override
        {
            // Only lines with dy 0 count as rules; vertical lines are ignored, and each rule's y
            // goes through the painter's combined transform so it sorts with the text.
            for (int i = 0; i < count; ++i)
                if (lines[i].dy() == 0)
                    items.emplace(painter()->combinedTransform().map(lines[i].p1()).y(), QStringLiteral("___"));
        }
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            items.emplace(painter()->combinedTransform().map(at).y(), item.text());
        }
    };
    QSize m_size;
    mutable Engine m_engine;
};

// With no rows the report still prints one page with the header, today's date, PAG., the column
// titles and a 0,00 total for the summed column.
TEST_F(Report, EmptyListPrintsOnePageWithHeaderAndColumnTitles)
{
    const std::vector<Item> none;
    auto rpt = listOf(none);
    rpt->AddColumn({title("CODICE")}, {code(*rpt)}, {}, 10);
    rpt->AddColumn({title("IMPORTO")}, {amount(*rpt)}, {"@E 99,999.99"}, 9, true);
    rpt->cGrandTotal = "TOTALE";
    rpt->Activate();
    const PdfDocument pdf = readPdf(m_pdf);
    EXPECT_EQ(pdf.pageCount, 1);
    const QStringList words = texts(pdf.words);
    EXPECT_TRUE(words.contains(QStringLiteral("ELENCO"))) << words.join(u' ').toStdString();
    EXPECT_TRUE(words.contains(QString::fromStdString(bora::Date::today().toText())));
    EXPECT_TRUE(words.contains(QStringLiteral("PAG.")));
    EXPECT_TRUE(words.contains(QStringLiteral("CODICE")));
    EXPECT_TRUE(words.contains(QStringLiteral("IMPORTO")));
    EXPECT_TRUE(words.contains(QStringLiteral("TOTALE")));
    EXPECT_TRUE(words.contains(QStringLiteral("0,00")));
    EXPECT_FALSE(words.contains(QStringLiteral("ART1")));
}

TEST_F(Report, TotalsNeedALabel)
{
    const auto data = items(3);
    for (const bool labelled : {false, true}) {
        SCOPED_TRACE(labelled ? "with label" : "without label");
        auto rpt = listOf(data);
        rpt->AddColumn({title("CODICE")}, {code(*rpt)}, {}, 10);
        // The trailing true sums the column: 1.5 + 3 + 4.5 gives 9,00.
        rpt->AddColumn({title("IMPORTO")}, {amount(*rpt)}, {"@E 99,999.99"}, 9, true);
        if (labelled)
            rpt->cGrandTotal = "TOTALE GENERALE";
        rpt->Activate();
        const QStringList words = texts(readPdf(m_pdf).words);
        // Without cGrandTotal no total is printed even for a summed column; 4,50 is item 3's own
        // amount and appears both times.
        EXPECT_EQ(words.contains(QStringLiteral("9,00")), labelled) << words.join(u' ').toStdString();
        EXPECT_EQ(words.contains(QStringLiteral("GENERALE")), labelled);
        EXPECT_TRUE(words.contains(QStringLiteral("4,50")));
    }
}

TEST_F(Report, NumbersRightAlignedDatesCentredAndShortDateColumnsWidened)
{
    std::vector<Item> data = items(2);
    data[1].amount = 12345.0;
    auto rpt = listOf(data);
    // Alignment follows the value type, not what is passed: a number column is right-aligned
    // though CENTER is given, a date column centred though LEFT is given.
    print::TRLine& amounts = rpt->AddColumn({title("IMP")}, {amount(*rpt)}, {"@E 99,999.99"}, 9, false, "CENTER");
    // Width 6 is too short for a date and is widened to the printed width of eight B characters,
    // measured before Activate.
    print::TRLine& dates = rpt->AddColumn({title("DT")}, {date(*rpt)}, {}, 6, false, "LEFT");
    const int horzRes = rpt->oDevice->nHorzRes();
    const double eightB = rpt->GetTextWidth("BBBBBBBB", 1);
    rpt->Activate();

    EXPECT_EQ(amounts.aAlign.front(), print::kAlignRight);
    EXPECT_EQ(dates.aAlign.front(), print::kAlignCenter);
    EXPECT_DOUBLE_EQ(dates.nSize, eightB);

    const PdfDocument pdf = readPdf(m_pdf);
    const PdfWord small = pdf.find(QStringLiteral("1,50")).at(0);
    const PdfWord large = pdf.find(QStringLiteral("12.345,00")).at(0);
    // Column edges are scaled to an 80-column grid as x * 80 / horzRes; both amounts, short and
    // long, end at the column's right edge within 0.15 columns.
    const double end = columnsOf(*rpt, amounts.nCol + amounts.nSize, horzRes);
    EXPECT_NEAR(gridColumnOf(pdf, small.xMax), end, 0.15);
    EXPECT_NEAR(gridColumnOf(pdf, large.xMax), end, 0.15);
    const PdfWord day = pdf.find(QString::fromStdString(data[0].date.toText())).at(0);
    EXPECT_NEAR(gridColumnOf(pdf, (day.xMin + day.xMax) / 2), columnsOf(*rpt, dates.nCol + dates.nSize / 2, horzRes),
                0.15);
}

TEST_F(Report, LastColumnIsClippedAtTheRightMargin)
{
    const auto data = items(1);
    auto rpt = listOf(data);
    // Two hundred W characters cannot fit in any column, so only clipping keeps them in the page.
    const print::ValueBlock wide = [] { return Value(std::string(200, 'W')); };
    rpt->AddColumn({title("CODICE")}, {code(*rpt)}, {}, 40);
    print::TRLine& last = rpt->AddColumn({title("DESCRIZIONE")}, {wide}, {}, 90);
    // Requested widths 40 and 90 overrun the line, so the last column is shrunk to end exactly at
    // the right margin.
    const double right = rpt->nLeftMargin + rpt->nLineWidth;
    const int horzRes = rpt->oDevice->nHorzRes();
    rpt->Activate();
    EXPECT_DOUBLE_EQ(last.nCol + last.nSize, right);
    const PdfDocument pdf = readPdf(m_pdf);
    for (const PdfWord& word : pdf.words)
        EXPECT_LE(gridColumnOf(pdf, word.xMin), columnsOf(*rpt, right, horzRes)) << word.text.toStdString();
}

TEST_F(Report, LongListBreaksPagesWithHeaderAndTitlesOnEach)
{
    // Enough rows to need at least two pages, each of which must repeat the header and column
    // titles.
    const auto data = items(150);
    auto rpt = listOf(data);
    rpt->AddColumn({title("CODICE")}, {code(*rpt)}, {}, 10);
    rpt->AddColumn({title("IMPORTO")}, {amount(*rpt)}, {"@E 99,999.99"}, 9, true);
    rpt->cGrandTotal = "TOTALE";
    rpt->Activate();
    const PdfDocument pdf = readPdf(m_pdf);
    ASSERT_GE(pdf.pageCount, 2);
    int seen = 0;
    for (int page = 1; page <= pdf.pageCount; ++page) {
        SCOPED_TRACE(page);
        const QStringList words = texts(pdf.onPage(page));
        EXPECT_EQ(words.at(0), QStringLiteral("ELENCO"));
        // PAG. is followed by the page number, starting at 1.
        const int pag = static_cast<int>(words.indexOf(QStringLiteral("PAG.")));
        ASSERT_GE(pag, 0);
        EXPECT_EQ(words.at(pag + 1), QString::number(page));
        EXPECT_TRUE(words.contains(QStringLiteral("CODICE")));
        for (const QString& word : words)
            if (word.startsWith(QLatin1String("ART")) && word != QLatin1String("ARTICOLI"))
                EXPECT_EQ(word, QStringLiteral("ART%1").arg(++seen));
    }
    EXPECT_EQ(seen, 150);
    // 1.5 + 3 + ... + 225 = 1.5 * 150 * 151 / 2
    EXPECT_TRUE(texts(pdf.onPage(pdf.pageCount)).contains(QStringLiteral("16.987,50")));
}

TEST_F(Report, GroupFootersFollowEachGroupAndTheLast)
{
    const auto data = items(5);
    auto rpt = listOf(data);
    rpt->AddColumn({title("CODICE")}, {code(*rpt)}, {}, 10);
    int group = 0;
    // Key A for items 1 to 3 and B for 4 and 5; the footer numbers each call, so the text shows
    // how many footers printed and where.
    rpt->AddGroup([&] { return Value(rpt->nAt <= 3 ? "A" : "B"); },
                  [&] { return "FINE GRUPPO " + std::to_string(++group); });
    rpt->Activate();
    const PdfDocument pdf = readPdf(m_pdf);
    // Words from the column titles down are ordered by y, treating ys less than one unit apart as
    // one line that keeps its read order; the page header above is left out.
    const double titles = pdf.find(QStringLiteral("CODICE")).at(0).yMin;
    std::vector<PdfWord> below;
    for (const PdfWord& word : pdf.words)
        if (word.yMin >= titles - 0.5)
            below.push_back(word);
    std::stable_sort(below.begin(), below.end(), [](const PdfWord& a, const PdfWord& b) { return a.yMin < b.yMin - 1; });
    const QString flow = texts(below).join(u' ');
    EXPECT_EQ(flow, QStringLiteral("CODICE ART1 ART2 ART3 FINE GRUPPO 1 ART4 ART5 FINE GRUPPO 2"));
}

TEST_F(Report, EveryGroupFooterHasItsRuleTheLastIncluded)
{
    const auto data = items(5);
    m_data = &data;
    // True asks for a preview, so the page is read from the recorded pages instead of the PDF.
    auto rpt = TReport::forList("Stampa articoli", "Elenco articoli", true);
    rpt->SetArray(data.size());
    rpt->AddColumn({title("CODICE")}, {code(*rpt)}, {}, 10);
    int group = 0;
    rpt->AddGroup([&] { return Value(rpt->nAt <= 3 ? "A" : "B"); },
                  [&] { return "FINE GRUPPO " + std::to_string(++group); });
    QString flow;
    ScriptedUser user;
    user.expectDialog(QStringLiteral("TPreview"), [&](QDialog& dialog) {
        // The preview dialog is a PreviewWindow; page 0 played through PageFlow gives text and
        // rules top to bottom.
        flow = PageFlow(static_cast<kit::PreviewWindow&>(dialog).pages(), 0).text();
        dialog.accept();
    });
    rpt->Activate();
    EXPECT_TRUE(user.done());
    // Drops the page header printed above the column titles.
    flow = flow.mid(flow.indexOf(QStringLiteral("CODICE")));
    // A rule follows the titles and precedes every group footer, the last one included.
    EXPECT_EQ(flow, QStringLiteral("CODICE ___ ART1 ART2 ART3 ___ FINE GRUPPO 1 ART4 ART5 ___ FINE GRUPPO 2"));
}

TEST_F(Report, SummaryPrintsTitlesGroupFootersTotalsAndFooterLineOnly)
{
    const auto data = items(4);
    m_data = &data;
    TReport* self = nullptr;
    // self lets the footer block reach the report being built; it is set right after construction
    // and the block runs only inside Activate.
    TReport rpt("Riepilogo", {}, "LEFT", {title("RIEPILOGO PER MESE")}, "CENTER",
                {[&self] { return Value(self->oFooter->SayHdr("PIEDE")); }}, "LEFT",
                {{QStringLiteral("Arial"), -9, false}, {QStringLiteral("Arial"), -9, true}}, true, nullptr, false);
    self = &rpt;
    rpt.SetArray(data.size());
    rpt.AddColumn({title("CODICE")}, {code(rpt)}, {}, 10);
    rpt.AddColumn({title("IMPORTO")}, {amount(rpt)}, {"@E 99,999.99"}, 9, true);
    rpt.cGrandTotal = "TOTALE";
    rpt.AddGroup([&] { return Value(rpt.nAt <= 2 ? "A" : "B"); },
                 [&] { return std::string(rpt.nAt <= 2 ? "GRUPPO-A" : "GRUPPO-B"); });
    int lines = 0;
    print::ReportEvents events;
    // The end-of-line event runs once per item, four here, although no item rows are printed.
    events.bEndLine = [&] { ++lines; };
    rpt.Activate(events);
    EXPECT_EQ(lines, 4);

    const PdfDocument pdf = readPdf(m_pdf);
    const QStringList words = texts(pdf.words);
    EXPECT_FALSE(words.contains(QStringLiteral("ART1"))) << words.join(u' ').toStdString();
    // The grand total of the four amounts: 1.5 + 3 + 4.5 + 6.
    EXPECT_TRUE(words.contains(QStringLiteral("15,00")));
    const double headingStart = pdf.find(QStringLiteral("RIEPILOGO")).at(0).xMin;
    const double headingEnd = pdf.find(QStringLiteral("MESE")).at(0).xMax;
    // The midpoint of the title words sits at column 40 of the 80-column grid.
    EXPECT_NEAR(gridColumnOf(pdf, (headingStart + headingEnd) / 2), 40.0, 0.3) << "the title line is centred";
    const PdfWord footer = pdf.find(QStringLiteral("PIEDE")).at(0);
    EXPECT_GT(gridRowOf(pdf, footer.yMin), 60.0) << "the footer line sits near the bottom";
    // One footer when the key changes (the callback already sees group B's first item) and one
    // for the last group, both before the totals.
    EXPECT_EQ(words.count(QStringLiteral("GRUPPO-B")), 2);
    EXPECT_LT(words.lastIndexOf(QStringLiteral("GRUPPO-B")), words.indexOf(QStringLiteral("TOTALE")));
}

TEST_F(Report, TableModeListsTheCurrentTableAndRestoresItsRecord)
{
    dbf::workspace::Workspace workspace;
    // Makes this workspace current while the report runs in table mode.
    data::WorkspaceScope scope(workspace);
    const std::string path = m_dir.filePath(QStringLiteral("ARTICOLI")).toStdString();
    // CODICE is character 10, PREZZO numeric 8 with 2 decimals.
    workspace.createTable(path, {{"CODICE", 'C', 10}, {"PREZZO", 'N', 8, 2}});
    dbf::workspace::WorkArea& area = workspace.open(path, {.alias = "ARTICOLI", .shared = false});
    for (int i = 1; i <= 3; ++i) {
        area.append();
        area.putField("CODICE", Value("COD" + std::to_string(i)));
        area.putField("PREZZO", Value(i * 10.0));
        area.commit();
    }
    for (const bool atEnd : {false, true}) {
        SCOPED_TRACE(atEnd ? "at end of file" : "on record 2");
        // Record 99 lies past the three records, leaving the area at end of file.
        area.goTo(atEnd ? 99 : 2);
        auto rpt = TReport::forList("Stampa articoli", "Articoli", false);
        // Without SetArray the report walks the current table, and the blocks read the area's
        // current record.
        rpt->AddColumn({title("CODICE")}, {[&] { return area.fieldValue("CODICE"); }}, {}, 10);
        rpt->AddColumn({title("PREZZO")}, {[&] { return area.fieldValue("PREZZO"); }}, {"@E 99,999.99"}, 9);
        rpt->Activate();
        const QStringList words = texts(readPdf(m_pdf).words);
        // A list started at the end of the table prints its titles only.
        EXPECT_EQ(words.contains(QStringLiteral("COD1")), !atEnd) << words.join(u' ').toStdString();
        // Starting on record 2 still prints from COD1 through COD3's 30,00, so the list runs from
        // the table's first record.
        EXPECT_EQ(words.contains(QStringLiteral("30,00")), !atEnd);
        // After printing the area is back where it was: end of file stays end of file, record 2
        // stays record 2.
        EXPECT_EQ(area.eof(), atEnd);
        if (!atEnd)
            EXPECT_EQ(area.recno(), 2u);
    }
}

TEST_F(Report, ArraySkipMovesWithinTheArray)
{
    const auto data = items(3);
    auto rpt = listOf(data);
    // With no argument bRec gives the first position: 1 with three items, 0 once the array is
    // empty.
    EXPECT_EQ(rpt->bRec(std::nullopt), 1);
    // Skip returns how far it really moved: from 1, +1 reaches 2; +5 stops at 3 after 1; +1 at the
    // end moves 0; -10 stops at 1 after -2.
    EXPECT_EQ(rpt->Skip(1), 1);
    EXPECT_EQ(rpt->Skip(5), 1);
    EXPECT_EQ(rpt->Skip(1), 0);
    EXPECT_EQ(rpt->Skip(-10), -2);
    rpt->SetArray(0);
    EXPECT_EQ(rpt->bRec(std::nullopt), 0);
    // No Activate ran, so the device's job is ended here.
    rpt->oDevice->End();
}

} // namespace
} // namespace bora::test
