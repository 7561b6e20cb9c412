// SPDX-License-Identifier: MIT
// The movement report as a column report over an array of lines.
#include "print/movement_report.h"

#include "common/format/number_strings.h"
#include "print/t_report.h"

#include <memory>

namespace bora::print {
namespace {

// The picture shared by the three amount columns.
constexpr std::string_view kAmountPicture = "@EZ 99,999,999.99";
// Report columns count from 1 in AddColumn order, so ENTRATE is 5, USCITE 6 and SALDO 7.
constexpr int kInColumn = 5;
constexpr int kOutColumn = 6;
constexpr int kBalanceColumn = 7;
// The Say style used for the totals line.
constexpr int kBold = 2;

// Formats like ENSTR, then drops its leading blanks so Say's right alignment decides the position.
std::string amountText(double amount)
{
    std::string text = common::ENSTR(bora::Value(amount));
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

} // namespace

void printMovements(const std::string& document, const std::string& heading, const std::vector<MovementLine>& lines,
                    bool preview)
{
    auto report = TReport::forList(document, heading, preview);
    TReport& r = *report;
    // nAt counts rows from 1, so row 1 reads lines[0].
    const auto line = [&r, &lines]() -> const MovementLine& { return lines[r.nAt - 1]; };
    // Wraps a fixed heading into the value function AddColumn takes.
    const auto title = [](const char* text) { return [t = std::string(text)] { return bora::Value(t); }; };
    const std::vector<std::string> amount{std::string(kAmountPicture)};
    r.AddColumn({title("DATA")}, {[line] { return bora::Value(line().date); }});
    r.AddColumn({title("CAUSALE")}, {[line] { return bora::Value(line().cause); }});
    // A number prints right-aligned and an empty text left: the first line decides the column's
    // alignment, as for any report column.
    r.AddColumn({title("N.DOC.")}, {[line] {
                    const MovementLine& l = line();
                    // A line with no document number gives an empty text instead of a number.
                    return l.number ? bora::Value(*l.number) : bora::Value(std::string());
                }});
    r.AddColumn({title("INTESTATARIO")}, {[line] { return bora::Value(line().holder); }}, {}, 20);
    r.AddColumn({title("ENTRATE")}, {[line] { return bora::Value(line().in); }}, amount, 10);
    r.AddColumn({title("USCITE")}, {[line] { return bora::Value(line().out); }}, amount, 10);
    // Each row prints 0 under SALDO; only the totals line shows the balance.
    r.AddColumn({title("SALDO")}, {[] { return bora::Value(0.0); }}, amount, 10);
    // The report walks one row per movement line.
    r.SetArray(lines.size());

    // Shared so the row and end events add into the same totals.
    auto totalIn = std::make_shared<double>(0.0);
    auto totalOut = std::make_shared<double>(0.0);
    ReportEvents events;
    events.bStartLine = [line, totalIn, totalOut] {
        *totalIn += line().in;
        *totalOut += line().out;
    };
    // In 150 and out 40 print as totals 150 and 40 with a balance of 110 under SALDO.
    events.bEnd = [&r, totalIn, totalOut] {
        r.StartLine();
        r.Say(1, "TOTALI", kBold);
        r.Say(kInColumn, amountText(*totalIn), kBold, kAlignRight);
        r.Say(kOutColumn, amountText(*totalOut), kBold, kAlignRight);
        r.Say(kBalanceColumn, amountText(*totalIn - *totalOut), kBold, kAlignRight);
        r.EndLine();
    };
    // Runs the report while r and lines are still alive, since the events capture them by
    // reference.
    r.Activate(events);
}

} // namespace bora::print
