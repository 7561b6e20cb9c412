// SPDX-License-Identifier: MIT
#include "print/memo_print.h"

#include "kit/print/printer_setup.h"
#include "print/print_state.h"
#include "print/t_printer.h"
#include "print/text_grid.h"

#include <QApplication>

namespace bora::print {
namespace {

// The longest printed line; longer memo lines wrap.
constexpr size_t kMemoLineWidth = 254;
// The grid row from which a new page starts.
constexpr int kLastRow = 60;

// Cuts at the last blank within the width and drops it; with width 10, "aaaa bbbbbb cc" gives
// "aaaa" and "bbbbbb cc"; with no blank, or only a leading one, the line is cut hard at the width.
void appendWrapped(std::vector<std::string>& lines, std::string line, size_t width)
{
    while (line.size() > width) {
        const auto blank = line.rfind(' ', width);
        const size_t cut = blank == std::string::npos || blank == 0 ? width : blank;
        lines.push_back(line.substr(0, cut));
        // After a hard cut the character at the cut is dropped only when it is a blank.
        line.erase(0, cut < line.size() && line[cut] == ' ' ? cut + 1 : cut);
    }
    lines.push_back(line);
}

} // namespace

// "a\n\nb\n" gives "a", "" and "b": inner empty lines stay, the empty tail after a final break is
// skipped, and an empty text gives no lines.
std::vector<std::string> memoLines(const std::string& text, size_t width)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Strips the carriage return of a CRLF break.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (end < text.size() || !line.empty())
            appendWrapped(lines, line, width);
        start = end + 1;
    }
    return lines;
}

void MEMOPRT(const std::string& text, const std::string& document, const std::vector<HeaderLine>& header,
             bool footer, bool preview)
{
    TPrinter job(document, preview, false);
    // An inert job returns with nothing printed.
    if (job.isInert())
        return;
    const QFont font = job.makeFont(QStringLiteral("Courier New"), -10);
    job.StartPage();
    for (const std::string& line : memoLines(text, kMemoLineWidth)) {
        // Checked before each line: past row 60 the page closes with its optional footer, the grid
        // row is reset to 0 and a new page opens.
        if (currentGridRow(job) >= kLastRow) {
            if (footer)
                job.SayFooter(font);
            job.EndPage();
            SETPROW(0);
            job.StartPage();
        }
        // At row 0 the header lines print first, so every page begins with them, the first
        // included; an empty function prints an empty line.
        if (currentGridRow(job) == 0)
            for (const HeaderLine& head : header)
                PRINTTXT({head ? head() : std::string()}, std::nullopt, false, std::nullopt, false, job, font);
        PRINTTXT({line}, std::nullopt, false, std::nullopt, false, job, font);
    }
    // The last page closes the same way, and resetting the row leaves the grid at 0 for the next
    // job.
    if (footer)
        job.SayFooter(font);
    job.EndPage();
    SETPROW(0);
    // The job ends either in the preview window or by being sent to the printer.
    if (preview)
        job.Preview();
    else
        job.End();
}

bool PSETUP()
{
    // Parents the dialog on the active window; true when the user confirmed it.
    return kit::runPrinterSetup(QApplication::activeWindow());
}

} // namespace bora::print
