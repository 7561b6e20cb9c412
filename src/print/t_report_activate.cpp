// SPDX-License-Identifier: MIT
// Printing a column report: layout of the columns, pages, data lines, groups and totals.
#include "print/t_report.h"

#include "common/format/transform.h"
#include "data/access/current_workspace.h"
#include "dbf/workspace/work_area.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace bora::print {
namespace {

std::string textOf(const bora::Value& value)
{
    // Text values are used as they are; any other value is formatted with an empty picture.
    return value.isText() ? value.text() : common::transform(value, "");
}

// A fixed width is raised to at least this many characters when the column's first value is a
// date.
constexpr size_t kDateMinimumWidth = 8;

} // namespace

bool TReport::hasCurrentItem() const
{
    return m_arraySize > 0 || bRec(std::nullopt) != 0;
}

void TReport::layOutColumns()
{
    // When there is no current item, the data blocks are not called and the widths come from the
    // titles alone.
    const bool canRead = hasCurrentItem();
    const double b = GetTextWidth("B", 1);
    double x = nLeftMargin;
    for (auto& column : aColumns) {
        // Only the first data line's value at the current position decides the alignment override
        // and the date minimum width.
        const bora::Value first = canRead && !column->aLine.empty() ? column->aLine.front()() : bora::Value();
        if (column->aLine.size() == 1 && first.isNumber())
            column->aAlign.front() = kAlignRight;
        else if (column->aLine.size() == 1 && first.isDate())
            column->aAlign.front() = kAlignCenter;
        double width = 0.0;
        if (!column->nWidth) {
            for (size_t k = 0; canRead && k < column->aLine.size(); ++k)
                width = std::max(width, GetTextWidth(std::string(column->lineText(k).size(), 'B'), 1));
        } else {
            size_t chars = static_cast<size_t>(std::max(0, *column->nWidth));
            if (first.isDate() && chars < kDateMinimumWidth)
                chars = kDateMinimumWidth;
            width = GetTextWidth(std::string(chars, 'B'), 1);
        }
        for (size_t k = 0; k < column->aTitle.size(); ++k)
            width = std::max(width, GetTextWidth(textOf(column->aTitle[k]()), column->aTitleFont[k]));
        column->nCol = x;
        // The printed size is clipped to the room left on the line and is never negative. x still
        // advances by the unclipped width plus one "B", so later columns may start past the edge
        // with size 0.
        column->nSize = std::min(width, std::max(0.0, nLeftMargin + nLineWidth - x));
        x += width + b;
    }
}

void TReport::printFullWidth(const TRLine* line, int align)
{
    if (!line)
        return;
    for (size_t k = 0; k < line->aLine.size(); ++k) {
        const std::string text = textOf(line->aLine[k]());
        // Each data line of the full-width object gets its own row, and the row advances after
        // each one.
        sayInBand(nRow, nLeftMargin, nLineWidth, text, line->aFont[k](), line->aClrText[k](), align);
        nRow += nLineHeight;
    }
}

void TReport::printColumnTitles()
{
    size_t most = 0;
    for (const auto& column : aColumns) {
        for (size_t k = 0; k < column->aTitle.size(); ++k)
            sayInBand(nRow + k * nLineHeight, column->nCol, column->nSize, textOf(column->aTitle[k]()),
                      column->aTitleFont[k], 0, column->aAlign.empty() ? kAlignLeft : column->aAlign.front());
        most = std::max(most, column->aTitle.size());
    }
    nRow += most * nLineHeight;
    if (!aColumns.empty())
        Line();
}

void TReport::startPage()
{
    // The order matters here: the device page comes first, then the callback, then nRow is reset
    // to the top margin before the header, title and column titles move it down.
    oDevice->StartPage();
    if (bStartPage)
        bStartPage();
    nRow = nTopMargin;
    printFullWidth(oHeader.get(), m_headerAlign);
    printFullWidth(oTitle.get(), m_titleAlign);
    printColumnTitles();
}

void TReport::printFooterLines()
{
    if (!oFooter)
        return;
    // The footer starts top margin × (lines + 1) above the bottom, the same room NeedNewPage keeps
    // free. Example: with 2 footer lines, 1000 and 15.6 give 953.2.
    nRow = oDevice->nVertRes() - nTopMargin * (oFooter->aLine.size() + 1);
    printFullWidth(oFooter.get(), m_footerAlign);
}

void TReport::breakPage(bool rule)
{
    // printItem passes false when a group footer has just drawn its own rule, which avoids drawing
    // a second rule.
    if (rule)
        Line();
    if (bEndPage)
        bEndPage();
    printFooterLines();
    oDevice->EndPage();
    startPage();
}

void TReport::printData()
{
    size_t most = 0;
    for (const auto& column : aColumns) {
        for (size_t k = 0; k < column->aLine.size(); ++k)
            sayInBand(nRow + k * nLineHeight, column->nCol, column->nSize, column->lineText(k), column->aFont[k](),
                      column->aClrText[k](), column->aAlign[k]);
        most = std::max(most, column->aLine.size());
    }
    // Like the titles, one item takes as many rows as its column with the most data lines.
    nRow += most * nLineHeight;
}

void TReport::printGroupFooter(TRGroup& group, bool last)
{
    // StartLine may break the page first, so the footer never falls into the footer area.
    StartLine();
    // bFont always has a value, because TRGroup's constructor substitutes font 1.
    sayInBand(nRow, nLeftMargin, nLineWidth, group.bFooter ? group.bFooter() : std::string(), group.bFont(), 0,
              kAlignLeft);
    if (bEndGroup)
        bEndGroup();
    EndLine();
    // Detailed reports leave a blank line after a group footer, but only when more data follows
    // and the page still has room.
    if (!lSummary && !last && !NeedNewPage())
        EndLine();
    // An eject starts a new page between groups but never after the last one.
    if (group.lEject && !last)
        EndPage();
}

// Prints the footer of every group whose key changed (every group when last); true when a
// footer was printed.
bool TReport::checkGroups(bool last)
{
    bool printed = false;
    for (auto& group : aGroups) {
        const bora::Value key = group->bGroup ? group->bGroup() : bora::Value();
        // Outside the last call, only groups whose key differs from the stored one print a footer.
        // The last call prints every group.
        if (!last && key == group->cValue)
            continue;
        if (!lSummary)
            Line();
        printGroupFooter(*group, last);
        // The new key is stored so the next item is compared against it.
        group->cValue = key;
        printed = true;
    }
    return printed;
}

void TReport::printTotals()
{
    StartLine();
    // The grand-total label uses the column title font, or font 1 when none is set.
    const int titleFont = m_colTitFont > 0 ? m_colTitFont : 1;
    sayInBand(nRow, nLeftMargin, nLineWidth, cGrandTotal, titleFont, 0, kAlignLeft);
    for (const auto& column : aColumns)
        if (column->lTotal)
            sayInBand(nRow, column->nCol, column->nSize,
                      common::transform(bora::Value(column->nTotal), column->aPicture.empty() ? std::string()
                                                                                              : column->aPicture.front()),
                      column->aFont.empty() ? 1 : column->aFont.front()(), 0, kAlignRight);
    EndLine();
}

void TReport::addToTotals()
{
    for (auto& column : aColumns) {
        if (!column->lTotal || column->aLine.empty())
            continue;
        // Only the first data line of a total column is added, and values that are not numbers are
        // skipped.
        const bora::Value value = column->aLine.front()();
        if (value.isNumber())
            column->nTotal += value.number();
    }
}

// One item of the loop: group check, page break, the data line and the line callbacks.
void TReport::printItem(const ReportEvents& events)
{
    // Group footers come before the page check. After a footer, the page break draws no rule of
    // its own.
    const bool changed = checkGroups(false);
    if (NeedNewPage())
        breakPage(!changed);
    if (events.bStartLine)
        events.bStartLine();
    if (!lSummary) {
        printData();
        if (events.bAfterData)
            events.bAfterData();
        if (lSeparator)
            Line();
    }
    addToTotals();
    // This records that at least one item passed bFor, so finishReport does not print group
    // footers for an empty report.
    m_anyLine = true;
    if (events.bEndLine)
        events.bEndLine();
}

// After the last item: the last group's footer, a rule, totals, callbacks and the page's end.
void TReport::finishReport(const ReportEvents& events)
{
    // The closing rule is drawn unless a group footer in a detailed report has just drawn one.
    const bool footer = m_anyLine && !aGroups.empty() && checkGroups(true);
    if (!(footer && !lSummary))
        Line();
    if (lTotal)
        printTotals();
    if (bEndPage)
        bEndPage();
    if (events.bEnd)
        events.bEnd();
    printFooterLines();
    oDevice->EndPage();
}

void TReport::run(const ReportEvents& events)
{
    // The position at start is restored at the end. A saved position of 0 means nothing is
    // printed, since the loop below is skipped.
    const int saved = bRec(std::nullopt);
    // Totals print only when there is a grand-total label.
    if (cGrandTotal.empty())
        lTotal = false;
    // The page and group callbacks are copied to members because startPage, breakPage and
    // printGroupFooter also run from EndPage, outside this call.
    bStartPage = events.bStartPage;
    bEndPage = events.bEndPage;
    bEndGroup = events.bEndGroup;
    // Layout reads the item that is current before bGoTop, not the first item.
    layOutColumns();
    startPage();
    if (events.bInit)
        events.bInit();
    // The report reads its table from top to bottom: in batches of its order, not a lock a step.
    std::optional<dbf::workspace::ForwardPass> pass;
    if (dbf::workspace::WorkArea* area = data::workspace().current(); m_tableMode && area)
        pass.emplace(*area);
    bGoTop();
    // Keys start from the first item, so the first item does not trigger any group footer.
    for (auto& group : aGroups)
        group->cValue = group->bGroup ? group->bGroup() : bora::Value();
    if (saved != 0) {
        do {
            // bWhile ends the loop; bFor only skips items. The loop also stops when Skip returns 0
            // or the job is cancelled.
            if (events.bWhile && !events.bWhile())
                break;
            if (!events.bFor || events.bFor())
                printItem(events);
        } while (Skip(1) != 0 && !oDevice->lCancel);
    }
    pass.reset();
    finishReport(events);
    bRec(saved);
    if (lPreview)
        oDevice->Preview();
    else
        oDevice->End();
}

void TReport::Activate(const ReportEvents& events)
{
    // Only std::exception ends the job quietly; other exceptions pass through.
    try {
        run(events);
    } catch (const std::exception&) {
        oDevice->End();
    }
}

} // namespace bora::print
