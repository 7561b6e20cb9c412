// SPDX-License-Identifier: MIT
// The journal print's collection over a year of 50,000 customer invoices, 5,000 supplier
// invoices, 2,000 credit notes (3 rows each) and 20,000 journal entries, against one plain scan
// of the four sources with their rows. A plain program run by hand:
//   journal_bench build DIR     makes the archive
//   journal_bench scan DIR      reads every record of the four sources and their row tables once
//   journal_bench journal DIR   collects and sorts the journal's lines of the whole year
// and compared from outside as whole processes, the two in turn, e.g. with /usr/bin/time -f %U+%S on each;
// valgrind --tool=callgrind counts the instructions of each run, unmoved by other load.
#include "core/value.h"
#include "data/access/current_workspace.h"
#include "data/access/table_access.h"
#include "data/archive/archive_check.h"
#include "data/schema/schema.h"
#include "dbf/cdx/order_set.h"
#include "dbf/workspace/deleted_switch.h"
#include "journal/journal_print.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

using namespace bora;

namespace {

constexpr int kRowsPerDocument = 3;
constexpr int kEntries = 20'000;

struct Source {
    const char* headers;
    const char* rows;
    const char* link;
    const char* holder;
    int documents;
};

const Source kSources[] = {
    {"FATTCLI", "FATTCLID", "FATTURA", "CLIENTE", 50'000},
    {"FATTFOR", "FATTFORD", "FATTURA", "FORNITORE", 5'000},
    {"NOTECLI", "NOTECLID", "NOTA", "CLIENTE", 2'000},
};

std::string code(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%10d", n);
    return text;
}

Date dayOfYear(int n, int count)
{
    return *Date::fromYmd(2025, 1 + (n - 1) * 12 / count, 1 + n % 28);
}

void makeIndexes(dbf::workspace::Workspace& ws, dbf::workspace::WorkArea& area, std::string_view table)
{
    dbf::cdx::OrderSet orders(ws, area);
    for (const data::IndexSpec& index : data::findTable(table)->indexes)
        orders.create(data::indexFileName(index.name), std::string(index.key), std::string(index.condition));
}

void buildDocuments(dbf::workspace::Workspace& ws, const Source& source)
{
    auto& headers = ws.open(data::tableFileName(source.headers), {.alias = "H", .shared = false});
    auto& rows = ws.open(data::tableFileName(source.rows), {.alias = "R", .shared = false});
    int rowCode = 0;
    for (int n = 1; n <= source.documents; ++n) {
        headers.append();
        headers.putField("CODICE", Value(code(n)));
        headers.putField("NUMERO", Value(double(n)));
        headers.putField("DATA", Value(dayOfYear(n, source.documents)));
        headers.putField(source.holder, Value("Intestatario " + std::to_string(n % 500)));
        // Rows are appended over time: a document's rows are scattered among the others'.
        for (int r = 0; r < kRowsPerDocument; ++r) {
            rows.append();
            rows.putField("CODICE", Value(code(++rowCode)));
            rows.putField(source.link, Value(code(n)));
            rows.putField("QUANTITA", Value(double(1 + r)));
            rows.putField("PREZZO", Value(10.0 + (n + r) % 90));
            rows.putField("SCONTO", Value(double(r * 5)));
        }
    }
    headers.commit();
    rows.commit();
    makeIndexes(ws, headers, source.headers);
    makeIndexes(ws, rows, source.rows);
    ws.closeAll();
}

void build()
{
    if (!data::CREATEDB(data::kTables))
        throw std::runtime_error("the archive could not be made");
    dbf::workspace::Workspace ws;
    for (const Source& source : kSources)
        buildDocuments(ws, source);
    auto& entries = ws.open(data::tableFileName("PRIMANOTA"), {.alias = "P", .shared = false});
    for (int n = 1; n <= kEntries; ++n) {
        entries.append();
        entries.putField("CODICE", Value(code(n)));
        entries.putField("DATA", Value(dayOfYear(n, kEntries)));
        entries.putField("CONTO", Value(std::string(n % 3 ? "Uscite" : "Entrate")));
        entries.putField("DESCRIZ", Value("Movimento " + std::to_string(n)));
        entries.putField("IMPONIB", Value(double(1 + n % 400)));
    }
    entries.commit();
    makeIndexes(ws, entries, "PRIMANOTA");
    ws.closeAll();
}

// Every record of table read once in record order, the numeric field summed.
double scanTable(const char* table, const char* field)
{
    data::DBOPEN(true, "", table);
    dbf::workspace::WorkArea& area = data::workspace().currentArea();
    const int at = *area.fieldIndex(field);
    double sum = 0;
    for (area.goTop(); !area.eof(); area.skip(1))
        sum += area.fieldValue(at).isNumber() ? area.fieldValue(at).number() : 1.0;
    data::DBCLOSE();
    return sum;
}

double scan()
{
    double sum = scanTable("PRIMANOTA", "IMPONIB");
    for (const Source& source : kSources)
        sum += scanTable(source.headers, "NUMERO") + scanTable(source.rows, "PREZZO");
    return sum;
}

double collectJournal()
{
    std::vector<print::MovementLine> lines =
        journal::journalLines({*Date::fromYmd(2025, 1, 1), *Date::fromYmd(2025, 12, 31)});
    std::stable_sort(lines.begin(), lines.end(),
                     [](const print::MovementLine& a, const print::MovementLine& b) { return a.date < b.date; });
    double balance = 0;
    for (const print::MovementLine& line : lines)
        balance += line.in - line.out;
    return balance;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: journal_bench build|scan|journal DIR\n");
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
    else if (mode == "journal")
        std::printf("%.2f\n", collectJournal());
    else
        return 2;
    return 0;
}
