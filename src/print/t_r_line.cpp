// SPDX-License-Identifier: MIT
#include "print/t_r_line.h"

#include "common/format/transform.h"
#include "core/date.h"
#include "print/t_report.h"

#include <QString>

namespace bora::print {

int alignFromText(const std::string& text)
{
    // The text is trimmed and upper-cased before comparing, so " right " and "Right" both give
    // right alignment, while an empty or unknown text falls through to left.
    const QString upper = QString::fromStdString(text).trimmed().toUpper();
    if (upper == QLatin1String("RIGHT"))
        return kAlignRight;
    if (upper == QLatin1String("CENTER") || upper == QLatin1String("CENTRE"))
        return kAlignCenter;
    return kAlignLeft;
}

TRLine::TRLine(TReport* report, std::vector<ValueBlock> titles, std::vector<ValueBlock> lines,
               std::vector<std::string> pictures, std::optional<int> width, bool total, const std::string& align,
               int font)
    : oRpt(report), aTitle(std::move(titles)), aLine(std::move(lines)), nWidth(width), lTotal(total)
{
    // Every per-line vector is sized to the number of data lines, so index k is valid in aPicture,
    // aAlign, aFont and aClrText for each data line. Only the first picture is used: pictures
    // {"999", "XX"} on two lines give both lines "999".
    const size_t count = aLine.size();
    const std::string picture = pictures.empty() ? std::string() : pictures.front();
    aPicture.assign(count, picture);
    aAlign.assign(count, alignFromText(align));
    aFont.assign(count, [font] { return font; });
    aClrText.assign(count, [] { return 0; });
    aTitleFont.assign(aTitle.size(), font);
}

std::string TRLine::lineText(size_t k) const
{
    // The block is called on each use, so the value follows the record or array item that is
    // current at that moment.
    const bora::Value value = aLine.at(k)();
    if (value.isDate() && value.date().isEmpty())
        return {};
    return common::transform(value, aPicture.at(k));
}

std::string TRLine::SayHdr(const std::string& title)
{
    TReport& rpt = *oRpt;
    // A footer line is drawn near the page bottom (vertical resolution less two top margins); any
    // other line is drawn at the current row, which this method leaves unchanged for the caller to
    // advance.
    const double row = lFooter ? rpt.oDevice->nVertRes() - 2 * rpt.nTopMargin : rpt.nRow;
    const bora::Date today = bora::Date::today();
    // All three texts share one row and the full-line band and differ only in alignment, so they
    // land left, centre and right on the same line.
    rpt.sayInBand(row, rpt.nLeftMargin, rpt.nLineWidth, title, 1, 0, kAlignLeft);
    rpt.sayInBand(row, rpt.nLeftMargin, rpt.nLineWidth, today.isEmpty() ? std::string() : today.toText(), 1, 0,
                  kAlignCenter);
    rpt.sayInBand(row, rpt.nLeftMargin, rpt.nLineWidth, "PAG.  " + std::to_string(rpt.oDevice->nPage), 1, 0,
                  kAlignRight);
    return {};
}

} // namespace bora::print
