// SPDX-License-Identifier: MIT
// The print state shared by every print job: the current vertical position, the line feed and
// the left margin of the text grid.
#pragma once

#include <optional>

namespace bora::print {

// Current vertical position in device units (0: the top of a fresh page). Sets it when a
// position is given, and returns the value in force after the call.
double SETPROW(std::optional<double> position = std::nullopt);

// Line feed in grid rows (fractions allowed). Sets it when given, and returns the value in force.
double PFEED(std::optional<double> rows = std::nullopt);

// The left margin of the text grid, in grid columns, added to every column (5 from start-up).
int printMargin();
void setPrintMargin(int columns);

// Grid size: every page is 80 columns by 66 rows over the printable area.
inline constexpr int kGridColumns = 80;
inline constexpr int kGridRows = 66;

} // namespace bora::print
