// SPDX-License-Identifier: MIT
// ESTRATTO2: the commission statement as a column report over its entries.
#include "masters/agents/statement.h"

#include "common/format/number_strings.h"
#include "core/ansi.h"
#include "print/t_report.h"

#include <memory>

namespace bora::masters::agents {
namespace {

constexpr std::string_view kAmountPicture = "@EZ 99,999,999.99";
constexpr int kInColumn = 5;
constexpr int kOutColumn = 6;
constexpr int kBalanceColumn = 7;

std::string amountText(double amount)
{
    std::string text = common::ENSTR(bora::Value(amount));
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

} // namespace

void ESTRATTO2(std::string_view agent, const std::vector<StatementEntry>& entries, bool preview)
{
    auto report = print::TReport::forList(bora::ansi("Stampa estratto conto agente"),
                                          "ESTRATTO CONTO DI " + std::string(agent), preview);
    print::TReport& r = *report;
    const auto entry = [&r, &entries]() -> const StatementEntry& { return entries[r.nAt - 1]; };
    const auto title = [](const char* text) { return [t = std::string(text)] { return bora::Value(t); }; };
    const std::vector<std::string> amount{std::string(kAmountPicture)};
    r.AddColumn({title("DATA")}, {[entry] { return bora::Value(entry().date); }});
    r.AddColumn({title("CAUSALE")}, {[entry] { return bora::Value(entry().reason); }});
    r.AddColumn({title("N.DOC.")}, {[entry] { return bora::Value(entry().number); }});
    r.AddColumn({title("INTESTATARIO")}, {[entry] { return bora::Value(entry().customer); }}, {}, 20);
    r.AddColumn({title("ENTRATE")}, {[entry] { return bora::Value(entry().in); }}, amount, 10);
    r.AddColumn({title("USCITE")}, {[entry] { return bora::Value(entry().out); }}, amount, 10);
    r.AddColumn({title("SALDO")}, {[] { return bora::Value(0.0); }}, amount, 10);
    r.SetArray(entries.size());

    auto totalIn = std::make_shared<double>(0.0);
    auto totalOut = std::make_shared<double>(0.0);
    print::ReportEvents events;
    events.bStartLine = [entry, totalIn, totalOut] {
        *totalIn += entry().in;
        *totalOut += entry().out;
    };
    events.bEnd = [&r, totalIn, totalOut] {
        constexpr int bold = 2;
        r.StartLine();
        r.Say(1, "TOTALI", bold);
        r.Say(kInColumn, amountText(*totalIn), bold, print::kAlignRight);
        r.Say(kOutColumn, amountText(*totalOut), bold, print::kAlignRight);
        r.Say(kBalanceColumn, amountText(*totalIn - *totalOut), bold, print::kAlignRight);
        r.EndLine();
    };
    r.Activate(events);
}

} // namespace bora::masters::agents
