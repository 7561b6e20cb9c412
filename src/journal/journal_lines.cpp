// SPDX-License-Identifier: MIT
// Collecting the journal's movement lines from the four sources of the period.
#include "journal/journal_print.h"

#include "common/lookups/document_totals.h"
#include "common/lookups/lookup_support.h"
#include "core/error.h"
#include "core/value.h"
#include "data/access/current_workspace.h"
#include "data/access/opened_tables.h"
#include "data/schema/schema_names.h"
#include "data/views/views.h"
#include "dbf/workspace/area_guard.h"
#include "dbf/workspace/workspace.h"

namespace bora::journal {
namespace {

namespace fields = data::fields;
namespace tables = data::tables;
namespace indexes = data::indexes;
using common::lookup::numberOf;
using common::lookup::textOf;
using common::lookup::trimRight;
using dbf::workspace::WorkArea;

// The rows of one document in a row table open under its own name.
double rowsTaxable(std::string_view rowTable, std::string_view code, std::string_view operation)
{
    dbf::workspace::AreaGuard remember(data::workspace());
    if (!data::workspace().select(rowTable)) {
        bora::ErrorInfo info;
        info.subsystem = "BORA";
        info.genCode = bora::gencode::kArgument;
        info.description = "row table " + std::string(rowTable) + " is not open";
        info.operation = std::string(operation);
        throw bora::Error(info);
    }
    WorkArea& rows = data::workspace().currentArea();
    const int quantityAt = *rows.fieldIndex(fields::QUANTITA);
    const int priceAt = *rows.fieldIndex(fields::PREZZO);
    const int discountAt = *rows.fieldIndex(fields::SCONTO);
    double sum = 0.0;
    for (common::lookup::restrictToKey(rows, code); !rows.eof(); rows.skip(1))
        sum += common::IMPONIBILE(numberOf(rows.fieldValue(quantityAt)), numberOf(rows.fieldValue(priceAt)),
                                  numberOf(rows.fieldValue(discountAt)));
    return sum;
}

enum class Side { Income, Expense };

// A document table of the journal and how its documents become lines.
struct DocumentSource {
    std::string_view table;
    std::string_view index;
    double (*taxable)(std::string_view code);
    std::string_view cause;
    std::string_view holderField;
    Side side;
};

const DocumentSource kDocumentSources[] = {
    {tables::FATTFOR, indexes::FATTFOR, IMPOFATF, "FATTURA FORNITORE", fields::FORNITORE, Side::Expense},
    {tables::FATTCLI, indexes::FATTCLI, IMPOFATC, "FATTURA CLIENTE", fields::CLIENTE, Side::Income},
    {tables::NOTECLI, indexes::NOTECLI, IMPONOTC, "NOTA DI CREDITO", fields::CLIENTE, Side::Expense},
};

// Opens table in a new work area restricted to the period and on its first record.
WorkArea& openForPeriod(data::OpenedTables& opened, std::string_view table, std::string_view index,
                        const std::string& condition)
{
    WorkArea& area = opened.open(table, {}, index);
    if (!condition.empty())
        data::DBSETVIEW(nullptr, condition);  // a table just opened has no view to drop
    area.goTop();
    return area;
}

print::MovementLine lineOf(bora::Date date, std::string cause, Side side, double amount)
{
    print::MovementLine line;
    line.date = date;
    line.cause = std::move(cause);
    (side == Side::Income ? line.in : line.out) = amount;
    return line;
}

void addDocuments(WorkArea& headers, const DocumentSource& source, std::vector<print::MovementLine>& lines)
{
    const int codeAt = *headers.fieldIndex(fields::CODICE);
    const int dateAt = *headers.fieldIndex(fields::DATA);
    const int numberAt = *headers.fieldIndex(fields::NUMERO);
    const int holderAt = *headers.fieldIndex(source.holderField);
    for (; !headers.eof(); headers.skip(1)) {
        const double taxable = source.taxable(textOf(headers.fieldValue(codeAt)));
        if (!(taxable > 0))
            continue;
        print::MovementLine line =
            lineOf(common::lookup::dateOf(headers.fieldValue(dateAt)), std::string(source.cause), source.side, taxable);
        line.number = numberOf(headers.fieldValue(numberAt));
        line.holder = trimRight(textOf(headers.fieldValue(holderAt)));
        lines.push_back(std::move(line));
    }
}

void addEntries(WorkArea& entries, std::vector<print::MovementLine>& lines)
{
    const int dateAt = *entries.fieldIndex(fields::DATA);
    const int sideAt = *entries.fieldIndex(fields::CONTO);
    const int descriptionAt = *entries.fieldIndex(fields::DESCRIZ);
    const int amountAt = *entries.fieldIndex(fields::IMPONIB);
    for (; !entries.eof(); entries.skip(1)) {
        const double amount = numberOf(entries.fieldValue(amountAt));
        const std::string side = textOf(entries.fieldValue(sideAt));
        // A side other than the two words (written by hand into the table) is neither.
        if (!(amount > 0) || !(side.starts_with('E') || side.starts_with('U')))
            continue;
        lines.push_back(lineOf(common::lookup::dateOf(entries.fieldValue(dateAt)),
                               trimRight(textOf(entries.fieldValue(descriptionAt))),
                               side.starts_with('E') ? Side::Income : Side::Expense, amount));
    }
}

} // namespace

double IMPOFATF(std::string_view code)
{
    return rowsTaxable(tables::FATTFORD, code, "IMPOFATF");
}

double IMPOFATC(std::string_view code)
{
    return rowsTaxable(tables::FATTCLID, code, "IMPOFATC");
}

double IMPONOTC(std::string_view code)
{
    return rowsTaxable(tables::NOTECLID, code, "IMPONOTC");
}

std::vector<print::MovementLine> journalLines(const std::string& condition)
{
    std::vector<print::MovementLine> lines;
    dbf::workspace::AreaGuard remember(data::workspace());
    data::OpenedTables opened;
    opened.open(tables::FATTFORD, {}, indexes::FATTFORD);
    opened.open(tables::FATTCLID, {}, indexes::FATTCLID);
    opened.open(tables::NOTECLID, {}, indexes::NOTECLID);
    for (const DocumentSource& source : kDocumentSources) {
        WorkArea& headers = openForPeriod(opened, source.table, source.index, condition);
        addDocuments(headers, source, lines);
        opened.close(source.table);
    }
    addEntries(openForPeriod(opened, tables::PRIMANOTA, indexes::PRIMANOTA, condition), lines);
    return lines;
}

} // namespace bora::journal
