// SPDX-License-Identifier: MIT
// The benchmarks' folder of documents, written straight into the tables and indexed afterwards.
#include "sample_documents.h"

#include "core/date.h"
#include "core/value.h"
#include "data/access/current_workspace.h"
#include "data/schema/schema.h"
#include "data/schema/schema_names.h"
#include "dbf/cdx/order_set.h"
#include "dbf/workspace/workspace.h"
#include "sales/orders/order_kind.h"

#include <cstdio>
#include <string>
#include <vector>

namespace bora::bench {
namespace {

std::string code(long n)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%10ld", n);
    return buffer;
}

// Creates the table of the schema, fills it through put(area, n) for n = 1..count in an
// exclusive opening, then builds its index files from the table.
template <typename Put>
void build(std::string_view name, long count, Put put)
{
    const data::TableSpec& table = *data::findTable(name);
    auto& ws = data::workspace();
    std::vector<dbf::table::FieldDef> fields;
    for (const data::FieldSpec& f : table.fields)
        fields.push_back({std::string(f.name), data::typeLetter(f.type), f.length, f.decimals});
    ws.createTable(std::string(name), fields);
    auto& area = ws.open(std::string(name), {"", false, false});
    for (long n = 1; n <= count; ++n) {
        area.append();
        put(area, n);
    }
    area.commit();
    {
        dbf::cdx::OrderSet orders(ws, area);
        for (const data::IndexSpec& index : table.indexes)
            orders.create(data::indexFileName(index.name), std::string(index.key), std::string(index.condition));
    }
    ws.close(area.number());
}

} // namespace

void buildDocumentFolder(const documents::DocumentKind& kind, long documents, int rowsPerDocument, long customers)
{
    // Ten years, the same number of documents in each.
    const long perYear = documents / 10;
    const std::string counterpart(kind.counterpart.headerField);
    build(kind.headerTable, documents, [&](dbf::workspace::WorkArea& area, long n) {
        const int year = 2017 + static_cast<int>((n - 1) / perYear);
        const long number = (n - 1) % perYear + 1;
        const Date first = *Date::fromYmd(year, 1, 1);
        area.putField("CODICE", Value(code(n)));
        area.putField("NUMERO", Value(static_cast<double>(number)));
        area.putField("DATA", Value(Date::fromJulianDay(first.julianDay() + static_cast<int>(number / 30))));
        area.putField(counterpart, Value("CLIENTE " + std::to_string(n % customers)));
        area.putField("ALIQIVA", Value(22.0));
    });
    // Row r belongs to document (r - 1) % documents + 1: each document's rows lie documents
    // records apart.
    const std::string link(kind.linkField);
    build(kind.rowTable, documents * rowsPerDocument, [&](dbf::workspace::WorkArea& area, long r) {
        area.putField("CODICE", Value(code(r)));
        area.putField(link, Value(code((r - 1) % documents + 1)));
        area.putField("QUANTITA", Value(static_cast<double>(r % 7 + 1)));
        area.putField("PRODOTTO", Value("PRODOTTO " + std::to_string(r % 1000)));
        area.putField("PREZZO", Value(static_cast<double>(r % 1000) / 7.0));
        area.putField("SCONTO", Value(static_cast<double>(r % 3 * 5)));
        area.putField("ALIQIVA", Value(r % 4 == 0 ? 10.0 : 0.0));
    });
}

void buildOrderFolder(long orders, int rowsPerOrder, long customers)
{
    buildDocumentFolder(sales::orders::kOrders, orders, rowsPerOrder, customers);
}

} // namespace bora::bench
