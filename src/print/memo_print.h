// SPDX-License-Identifier: MIT
// Printing a whole memo text on the grid, and the printer set-up of the menu.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bora::print {

// One header line of MEMOPRT: a function giving the text to print; an empty function prints an
// empty line.
using HeaderLine = std::function<std::string()>;

// Prints text line by line (lines of at most 254 characters) in "Courier New" on a job named
// document: the header lines at the top of every page, a new page from grid row 60, the page
// footer when footer is set; ends in the preview window when preview is set.
void MEMOPRT(const std::string& text, const std::string& document, const std::vector<HeaderLine>& header,
             bool footer = false, bool preview = false);

// Opens the system printer-selection dialog; true when the user confirmed it.
bool PSETUP();

// The lines of text as a memo shows them at width characters: split at line breaks, longer
// lines wrapped at their last blank within the width (cut when they have none).
std::vector<std::string> memoLines(const std::string& text, size_t width);

} // namespace bora::print
