// SPDX-License-Identifier: MIT
// The one place where the system's Windows-1252 text meets Qt's Unicode strings.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace bora::kit {

QString toQt(std::string_view ansiText);
// Windows-1252 bytes of text: each character the code page lacks becomes its twin when it has
// one (see fitToAnsi), else one '?' (an emoji, two UTF-16 units, is one character).
std::string fromQt(const QString& text);

// Text cut down to what a table can store.
struct AnsiFit {
    QString text;     // only characters that Windows-1252 has
    int removed = 0;  // characters dropped: an emoji counts once, an accent dropped from a letter once
};

// The text as Windows-1252 can hold it. Text the code page holds is returned unchanged. Otherwise
// it is first composed (NFC: "e" + combining acute is "é"), then each character the code page
// lacks becomes its twin: typographic dashes, minus and hyphens "-" (a horizontal bar the em dash),
// spaces a blank (the non-breaking ones the non-breaking blank), the quotes and primes the code
// page lacks their nearest quote, full-width and styled forms their plain letter, a letter with an
// accent the code page lacks the letter without it (counted as removed). Invisible format
// characters and variation selectors are dropped without counting; any other character is removed.
AnsiFit fitToAnsi(const QString& text);

} // namespace bora::kit
