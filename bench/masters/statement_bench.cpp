// SPDX-License-Identifier: MIT
// The agent's commission statement over 100,000 invoice rows against one sequential scan of the
// invoice rows reading the fields the statement reads. A plain program run by hand:
//   statement_bench build DIR      makes the archive (20,000 invoices of 5 rows, 3 agents)
//   statement_bench scan DIR       reads every row of FATTCLID in record order
//   statement_bench statement DIR  gathers the statement of one agent over every document
// and compared from outside as whole processes, the two in turn, e.g. with /usr/bin/time -f %U+%S on each.
#include "core/value.h"
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/archive/archive_check.h"
#include "data/schema/schema.h"
#include "dbf/cdx/order_set.h"
#include "dbf/workspace/deleted_switch.h"
#include "masters/agents/commission_statement.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

using namespace bora;

namespace {

constexpr int kInvoices = 20'000;
constexpr int kRowsPerInvoice = 5;
const char* const kAgents[] = {"ROSSI", "BIANCHI", "VERDI"};

std::string code(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%10d", n);
    return text;
}

void makeIndexes(dbf::workspace::Workspace& ws, dbf::workspace::WorkArea& area, std::string_view table)
{
    dbf::cdx::OrderSet orders(ws, area);
    for (const data::IndexSpec& index : data::findTable(table)->indexes)
        orders.create(data::indexFileName(index.name), std::string(index.key), std::string(index.condition));
}

void build()
{
    if (!data::CREATEDB(data::kTables))
        throw std::runtime_error("the archive could not be made");
    dbf::workspace::Workspace ws;
    auto& agents = ws.open(data::tableFileName("AGENTI"), {.alias = "A", .shared = false});
    for (int i = 0; i < 3; ++i) {
        agents.append();
        agents.putField("CODICE", Value(code(i + 1)));
        agents.putField("AGENTE", Value(std::string(kAgents[i])));
        agents.putField("PROVVIG", Value(double(5 + i)));
    }
    agents.commit();
    makeIndexes(ws, agents, "AGENTI");

    auto& headers = ws.open(data::tableFileName("FATTCLI"), {.alias = "F", .shared = false});
    auto& rows = ws.open(data::tableFileName("FATTCLID"), {.alias = "D", .shared = false});
    int rowCode = 0;
    for (int n = 1; n <= kInvoices; ++n) {
        headers.append();
        headers.putField("CODICE", Value(code(n)));
        headers.putField("NUMERO", Value(double(n)));
        headers.putField("DATA", Value(*Date::fromYmd(2024, 1 + (n - 1) * 12 / kInvoices, 1 + n % 28)));
        headers.putField("CLIENTE", Value("Cliente " + std::to_string(n % 500)));
        for (int r = 0; r < kRowsPerInvoice; ++r) {
            rows.append();
            rows.putField("CODICE", Value(code(++rowCode)));
            rows.putField("FATTURA", Value(code(n)));
            rows.putField("QUANTITA", Value(double(1 + r)));
            rows.putField("PRODOTTO", Value(std::string("Prodotto ") + std::to_string(r)));
            rows.putField("PREZZO", Value(10.0 + (n + r) % 90));
            rows.putField("SCONTO", Value(double(r * 5)));
            rows.putField("AGENTE", Value(std::string(kAgents[(n + r) % 3])));
        }
    }
    headers.commit();
    rows.commit();
    makeIndexes(ws, headers, "FATTCLI");
    makeIndexes(ws, rows, "FATTCLID");
    ws.closeAll();
}

// What a statement cannot do with less: every row read once, the fields it needs taken.
double scan()
{
    data::DBOPEN(true, "", "FATTCLID");
    dbf::workspace::WorkArea& rows = data::workspace().currentArea();
    const int agent = *rows.fieldIndex("AGENTE");
    const int quantity = *rows.fieldIndex("QUANTITA");
    const int price = *rows.fieldIndex("PREZZO");
    const int discount = *rows.fieldIndex("SCONTO");
    const int owner = *rows.fieldIndex("FATTURA");
    double sum = 0;
    for (rows.goTop(); !rows.eof(); rows.skip(1)) {
        if (rows.fieldValue(agent).text().starts_with("ROSSI") && !rows.fieldValue(owner).text().empty())
            sum += rows.fieldValue(quantity).number() * rows.fieldValue(price).number() *
                   (1 - rows.fieldValue(discount).number() / 100);
    }
    data::DBCLOSE();
    return sum;
}

double statement()
{
    data::DBOPEN(true, "", "AGENTI", "AGENTI_");
    data::ORDADD("AGENTI");
    double sum = 0;
    for (const masters::agents::StatementEntry& e : masters::agents::statementEntries("ROSSI", {}, {}))
        sum += e.in - e.out;
    data::DBCLOSE("AGENTI_");
    return sum;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: statement_bench build|scan|statement DIR\n");
        return 2;
    }
    dbf::workspace::setDeletedHidden(true);
    const std::string mode = argv[1];
    std::filesystem::create_directories(argv[2]);
    std::filesystem::current_path(argv[2]);
    if (mode == "build")
        build();
    else if (mode == "scan")
        std::printf("%.2f\n", scan());
    else if (mode == "statement")
        std::printf("%.2f\n", statement());
    else
        return 2;
    return 0;
}
