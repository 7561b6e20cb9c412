// SPDX-License-Identifier: MIT
// Fonts of the dialogs: the dialog face's stand-ins and the shrinking of faces too wide for it.
#include "kit/dialogs/dialog_font.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <cmath>

namespace bora::kit {
namespace {

// Arial's digit advance in ems; the dialog face sets its digits the same at 8 pt.
constexpr double kDesignDigitEm = 0.556;
// One pixel for the rounding of the hinted advances of a face with exactly these proportions.
constexpr int kHintingSlack = 1;
// Smaller than this a font is no longer readable: shrinking stops there.
constexpr int kSmallestPixelSize = 7;

const QString& digits()
{
    static const QString text = QStringLiteral("0123456789");
    return text;
}

// The room ten digits of font have in the templates: Arial's at the size font is drawn.
int designDigitsWidth(const QFont& font)
{
    const int pixels = QFontInfo(font).pixelSize();
    return int(std::ceil(10 * kDesignDigitEm * pixels)) + kHintingSlack;
}

} // namespace

void useDialogFaces()
{
    static const bool done = [] {
        QFont::insertSubstitutions(QString::fromLatin1(kDialogFace),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                    QStringLiteral("Arial"), QStringLiteral("Nimbus Sans"),
                                    QStringLiteral("Nimbus Sans L"), QStringLiteral("FreeSans")});
        return true;
    }();
    (void)done;
}

QFont fittedDialogFont(const QFont& font)
{
    useDialogFaces();
    const int room = designDigitsWidth(font);
    QFont fitted = font;
    for (int pixels = QFontInfo(font).pixelSize();
         QFontMetrics(fitted).horizontalAdvance(digits()) > room && pixels > kSmallestPixelSize;) {
        fitted.setPixelSize(--pixels);
    }
    return fitted;
}

} // namespace bora::kit
