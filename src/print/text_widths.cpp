// SPDX-License-Identifier: MIT
#include "print/text_widths.h"

#include <QHash>
#include <QPaintDevice>
#include <deque>

namespace bora::print {
namespace {

// Texts kept per font before its measures are dropped and gathered anew.
constexpr qsizetype kMaxTexts = 20000;

struct MeasuredFont {
    QFont font;
    int dpi;  // 0: the font's own resolution
    QFontMetricsF metrics;
    QHash<QString, double> advances;
};

// A print uses a handful of fonts; the list only grows by the fonts the program makes.
std::deque<MeasuredFont>& measuredFonts()
{
    static std::deque<MeasuredFont> fonts;
    return fonts;
}

MeasuredFont& measured(const QFont& font, const QPaintDevice* device)
{
    const int dpi = device ? device->logicalDpiY() : 0;
    std::deque<MeasuredFont>& fonts = measuredFonts();
    for (MeasuredFont& known : fonts)
        if (known.dpi == dpi && known.font == font)
            return known;
    const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    return fonts.emplace_back(MeasuredFont{font, dpi, metrics, {}});
}

} // namespace

const QFontMetricsF& fontMetrics(const QFont& font, const QPaintDevice* device)
{
    return measured(font, device).metrics;
}

double textAdvance(const QFont& font, const QString& text, const QPaintDevice* device)
{
    MeasuredFont& known = measured(font, device);
    if (const auto found = known.advances.constFind(text); found != known.advances.cend())
        return *found;
    if (known.advances.size() >= kMaxTexts)
        known.advances.clear();
    const double advance = known.metrics.horizontalAdvance(text);
    known.advances.insert(text, advance);
    return advance;
}

} // namespace bora::print
