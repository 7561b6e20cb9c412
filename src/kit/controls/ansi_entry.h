// SPDX-License-Identifier: MIT
// Entry fields hold only what the tables can store: text the Windows-1252 code page lacks is cut
// down where the user typed, pasted or dropped it, not turned into "?" when it is stored.
#pragma once

class QWidget;

namespace bora::kit {

// The message shown when an entry lost characters.
inline constexpr char kCharactersRemovedMessage[] =
    "Il testo conteneva caratteri che non possono essere memorizzati: sono stati tolti.";

// Replaces the text of an entry field (line edit without a mask, editable combo box, multi-line
// text) by what fitToAnsi makes of it, when that differs; the caret keeps its place in the text
// around the change. Returns the number of characters removed (0 for other widgets).
int fitEntryToAnsi(QWidget& widget);

} // namespace bora::kit
