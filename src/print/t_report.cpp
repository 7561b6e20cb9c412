// SPDX-License-Identifier: MIT
#include "print/t_report.h"

#include "data/access/current_workspace.h"
#include "kit/text/text_codec.h"

#include <algorithm>
#include <cmath>

namespace bora::print {
namespace {

// Courier New heights are multiplied by this factor and rounded: a height of -9 becomes -7.011,
// which rounds to -7.
constexpr double kCourierScale = 0.779;

// No lines give no line object, so printFullWidth skips it and lineCount counts 0. Width 0 marks a
// full-width line at the left margin, and font 1 is used.
std::unique_ptr<TRLine> fullWidthLine(TReport* report, std::vector<ValueBlock> lines, const std::string& align)
{
    if (lines.empty())
        return nullptr;
    return std::make_unique<TRLine>(report, std::vector<ValueBlock>{}, std::move(lines),
                                    std::vector<std::string>{}, 0, false, align, 1);
}

size_t lineCount(const TRLine* line)
{
    // NeedNewPage uses this count to keep room for the footer lines at the page bottom.
    return line ? line->aLine.size() : 0;
}

} // namespace

TReport::TReport(const std::string& document, std::vector<ValueBlock> header, const std::string& headerAlign,
                 std::vector<ValueBlock> titles, const std::string& titleAlign, std::vector<ValueBlock> footer,
                 const std::string& footerAlign, const std::vector<ReportFont>& fonts, bool summary,
                 TPrinter* job, bool preview)
    : lSummary(summary), lPreview(preview)
{
    // Without a given job the report opens and owns one through m_ownJob; a job passed in is only
    // borrowed.
    if (!job) {
        m_ownJob = std::make_unique<TPrinter>(document, preview, false);
        job = m_ownJob.get();
    }
    oDevice = job;
    // An empty alignment means left for the header and footer but centre for the titles. These
    // values, not the TRLine's own alignment, are what printing uses.
    m_headerAlign = alignFromText(headerAlign.empty() ? "LEFT" : headerAlign);
    m_titleAlign = alignFromText(titleAlign.empty() ? "CENTER" : titleAlign);
    m_footerAlign = alignFromText(footerAlign.empty() ? "LEFT" : footerAlign);
    oHeader = fullWidthLine(this, std::move(header), headerAlign);
    oTitle = fullWidthLine(this, std::move(titles), titleAlign);
    oFooter = fullWidthLine(this, std::move(footer), footerAlign);
    // With lFooter set, SayHdr draws at the page bottom instead of the current row.
    if (oFooter)
        oFooter->lFooter = true;
    for (const ReportFont& spec : fonts) {
        const bool courier = spec.face.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0;
        const int height = courier ? static_cast<int>(std::lround(spec.height * kCourierScale)) : spec.height;
        aFont.push_back(oDevice->makeFont(spec.face, height, spec.bold));
    }
    // A default Arial font is added when none is given, so aFont is never empty; font() and every
    // aFont.front() call rely on this.
    if (aFont.empty())
        aFont.push_back(oDevice->makeFont(QStringLiteral("Arial"), -9));
    // Layout follows from the first font and needs oDevice and aFont set before it runs. The top
    // margin, which also serves as the line height, is 1.3 times the font's pixel size (12 gives
    // 15.6). The left margin is two widths of "B", and the line width is what remains between the
    // two margins.
    nTopMargin = 1.3 * aFont.front().pixelSize();
    nLeftMargin = 2 * GetTextWidth("B", 1);
    nLineHeight = nTopMargin;
    nLineWidth = oDevice->nHorzRes() - 2 * nLeftMargin;
    nRow = nTopMargin;
    useCurrentTable();
}

TReport::~TReport() = default;

std::unique_ptr<TReport> TReport::forList(const std::string& document, const std::string& title, bool preview)
{
    // The title is upper-cased once here and captured by value in the header block.
    const std::string upper = kit::fromQt(kit::toQt(title).toUpper());
    auto report = std::make_unique<TReport>(
        document, std::vector<ValueBlock>{}, "LEFT", std::vector<ValueBlock>{}, "CENTER",
        std::vector<ValueBlock>{}, "LEFT",
        std::vector<ReportFont>{{QStringLiteral("Arial"), -9, false}, {QStringLiteral("Arial"), -9, true}}, false,
        nullptr, preview);
    TReport* rpt = report.get();
    const ValueBlock blank = [] { return bora::Value(std::string()); };
    // The first block makes the header line draw itself through SayHdr, which returns "", so
    // printFullWidth then draws nothing more on that row. The three blank blocks add three empty
    // rows. The block captures the report's raw pointer, and the report owns the line that holds
    // it.
    report->oHeader = fullWidthLine(
        rpt, {[rpt, upper] { return bora::Value(rpt->oHeader->SayHdr(upper)); }, blank, blank, blank}, "LEFT");
    // Font 2 is the bold Arial, so column titles print bold.
    report->SetColTitFont(2);
    return report;
}

TRLine& TReport::AddColumn(std::vector<ValueBlock> titles, std::vector<ValueBlock> lines,
                           std::vector<std::string> pictures, std::optional<int> width, bool total,
                           const std::string& align, int font)
{
    aColumns.push_back(std::make_unique<TRLine>(this, std::move(titles), std::move(lines), std::move(pictures),
                                                width, total, align.empty() ? "LEFT" : align, font));
    // A font set earlier through SetColTitFont also applies to columns added afterwards; 0 keeps
    // each column's own title fonts.
    if (m_colTitFont > 0)
        std::fill(aColumns.back()->aTitleFont.begin(), aColumns.back()->aTitleFont.end(), m_colTitFont);
    // A single total column is enough to turn on the totals line, although run clears this again
    // when cGrandTotal is empty.
    if (total)
        lTotal = true;
    return *aColumns.back();
}

TRGroup& TReport::AddGroup(std::function<bora::Value()> key, std::function<std::string()> footer,
                           std::function<int()> font, bool eject)
{
    aGroups.push_back(std::make_unique<TRGroup>(this, std::move(key), std::move(footer), std::move(font), eject));
    return *aGroups.back();
}

void TReport::SetArray(size_t count)
{
    m_tableMode = false;
    m_arraySize = count;
    nAt = 1;
    // An empty array has no current item: its position is 0, like a table at its end.
    bRec = [this](std::optional<int> position) {
        // A negative position is stored as 0, which counts as "no current item". Example: with
        // count 5, positions 1..5 are returned as they are, and 0 or 6 return 0.
        if (position)
            nAt = static_cast<size_t>(std::max(0, *position));
        return nAt >= 1 && nAt <= m_arraySize ? static_cast<int>(nAt) : 0;
    };
    bGoTop = [this] { nAt = 1; };
    // The target is clamped to 1..count and the real distance moved is returned. Example: at item
    // 4 of 5, skip 3 gives a target of 7, which is clamped to 5, so it returns 1. The next skip(1)
    // returns 0, and that ends the print loop.
    bSkip = [this](int count) {
        const long target = static_cast<long>(nAt) + count;
        const long clamped = std::clamp<long>(target, 1, static_cast<long>(m_arraySize));
        const int moved = static_cast<int>(clamped - static_cast<long>(nAt));
        nAt = static_cast<size_t>(clamped);
        return moved;
    };
}

void TReport::SetNavigation(std::function<int(std::optional<int>)> rec, std::function<void()> goTop,
                            std::function<int(int)> skip)
{
    // Leaving table mode means run opens no forward pass over the current work area.
    m_tableMode = false;
    bRec = std::move(rec);
    bGoTop = std::move(goTop);
    bSkip = std::move(skip);
}

// Table mode: the table of the current work area when the report runs, in its active order.
void TReport::useCurrentTable()
{
    m_tableMode = true;
    // The work area is looked up on each call, so the callbacks follow whichever area is current
    // when the report runs, not when it is built.
    const auto area = [] { return data::workspace().current(); };
    bRec = [area](std::optional<int> position) {
        dbf::workspace::WorkArea* table = area();
        if (!table)
            return 0;
        if (position)
            table->goTo(static_cast<std::uint32_t>(std::max(0, *position)));
        // No area, or a table at end of file, reads as position 0, the same as "no current item".
        return table->eof() ? 0 : static_cast<int>(table->recno());
    };
    bGoTop = [area] {
        if (dbf::workspace::WorkArea* table = area())
            table->goTop();
    };
    bSkip = [area](int count) {
        dbf::workspace::WorkArea* table = area();
        int moved = 0;
        // The skip goes one record at a time and stops early at bof or eof, or when the record
        // number does not change. It returns 0 when it ends at eof, so skipping past the last
        // record stops the loop in run.
        for (int step = count > 0 ? 1 : -1; table && moved != count; moved += step) {
            const std::uint32_t before = table->recno();
            table->skip(step);
            if (table->eof() || table->bof() || table->recno() == before)
                break;
        }
        return table && table->eof() ? 0 : moved;
    };
}

void TReport::SetColTitFont(int font)
{
    // This updates the columns added so far; m_colTitFont carries the setting to later ones.
    for (auto& column : aColumns)
        std::fill(column->aTitleFont.begin(), column->aTitleFont.end(), font);
    m_colTitFont = font;
}

const QFont& TReport::font(int number) const
{
    // The font number is clamped into 1..count: 0 or a negative number gives the first font, and 5
    // with three fonts gives the third.
    const size_t index = static_cast<size_t>(std::clamp(number, 1, static_cast<int>(aFont.size()))) - 1;
    return aFont[index];
}

double TReport::GetTextWidth(const std::string& text, int font) const
{
    return oDevice->GetTextWidth(text, this->font(font));
}

void TReport::sayInBand(double row, double col, double width, const std::string& text, int font, int clr, int align)
{
    // Alignments 1, 2 and 3 become TextAlign values 0, 1 and 2 by subtracting one. Text is always
    // drawn on a transparent background.
    oDevice->Say(row, col, text, this->font(font), width, clr, kTransparent, static_cast<TextAlign>(align - 1));
}

void TReport::Say(int column, const std::string& text, int font, int alignment)
{
    // A column number out of range prints nothing.
    if (column < 1 || column > static_cast<int>(aColumns.size()))
        return;
    const TRLine& col = *aColumns[static_cast<size_t>(column - 1)];
    // Example: a left-aligned text in a column starting at x may run to the right end of the line
    // (left margin plus line width, minus x). Right or centred text stays within the column's own
    // width.
    const double band = alignment == kAlignLeft ? nLeftMargin + nLineWidth - col.nCol : col.nSize;
    sayInBand(nRow, col.nCol, band, text, font, 0, alignment);
}

void TReport::StartLine()
{
    if (NeedNewPage())
        EndPage();
}

void TReport::Line()
{
    // The rule is drawn a twelfth of a line height above the current row, so it sits between the
    // previous line and the next one.
    const double y = nRow - nLineHeight / 12;
    oDevice->Line(y, nLeftMargin, y, nLeftMargin + nLineWidth);
}

bool TReport::NeedNewPage() const
{
    const double footerLines = static_cast<double>(lineCount(oFooter.get()));
    // A new page is needed when one more line of the first font would reach the footer area.
    // Example: with vertical resolution 1000, top margin 15.6 and 2 footer lines, the limit is
    // 1000 - 15.6 × 3 = 953.2.
    return nRow + aFont.front().pixelSize() > oDevice->nVertRes() - nTopMargin * (footerLines + 1);
}

int TReport::Skip(int count)
{
    return bSkip(count);
}

} // namespace bora::print
