// SPDX-License-Identifier: MIT
// Widths of texts in a font, each measured once: a document print measures the same words and
// figures again and again (wrapping, justification, alignment), and shaping a text is what costs.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

class QPaintDevice;

namespace bora::print {

// The metrics of font at device's resolution (nullptr: the font's own), made once.
const QFontMetricsF& fontMetrics(const QFont& font, const QPaintDevice* device = nullptr);

// The advance of text in font at device's resolution, as QFontMetricsF gives it.
double textAdvance(const QFont& font, const QString& text, const QPaintDevice* device = nullptr);

} // namespace bora::print
