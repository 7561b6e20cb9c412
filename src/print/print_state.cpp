// SPDX-License-Identifier: MIT
#include "print/print_state.h"

namespace bora::print {
namespace {

// Globals shared by every print job, set only through the functions below: the position starts at
// a page's top, the feed at one grid row, and the margin at five columns.
double g_row = 0.0;
double g_feed = 1.0;
int g_margin = 5;

} // namespace

double SETPROW(std::optional<double> position)
{
    if (position)
        g_row = *position;
    return g_row;
}

double PFEED(std::optional<double> rows)
{
    if (rows)
        g_feed = *rows;
    return g_feed;
}

int printMargin()
{
    return g_margin;
}

void setPrintMargin(int columns)
{
    g_margin = columns;
}

} // namespace bora::print
