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
#include "dbf/workspace/area_guard.h"
#include "dbf/workspace/workspace.h"

#include <unordered_map>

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
    std::string_view rowTable;
    std::string_view linkField;  // the row's field holding the document's CODICE
    double (*taxable)(std::string_view code);
    std::string_view cause;
    std::string_view holderField;
    Side side;
};

const DocumentSource kDocumentSources[] = {
    {tables::FATTFOR, indexes::FATTFOR, tables::FATTFORD, fields::FATTURA, IMPOFATF, "FATTURA FORNITORE",
     fields::FORNITORE, Side::Expense},
    {tables::FATTCLI, indexes::FATTCLI, tables::FATTCLID, fields::FATTURA, IMPOFATC, "FATTURA CLIENTE",
     fields::CLIENTE, Side::Income},
    {tables::NOTECLI, indexes::NOTECLI, tables::NOTECLID, fields::NOTA, IMPONOTC, "NOTA DI CREDITO", fields::CLIENTE,
     Side::Expense},
};

// When the period holds at least this share of a table's documents (1 in kWholeTableShare), their
// rows are summed in one pass over the row table rather than one index search per document.
constexpr std::size_t kWholeTableShare = 8;

// Opens table in a new work area in the order of index, on its first record.
WorkArea& openInOrder(data::OpenedTables& opened, std::string_view table, std::string_view index)
{
    WorkArea& area = opened.open(table, {}, index);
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

// A document of the period whose taxable sum is still to be found.
struct PeriodDocument {
    std::string code;
    print::MovementLine line;
};

// Adds each row of the row table open under its own name, in record order, to the sum of its
// document when that is one of sums' (sums are unrounded and in the order the link index gives
// a document's rows, which is record order).
void sumRowsInOnePass(const DocumentSource& source, std::unordered_map<std::string, double>& sums)
{
    WorkArea& rows = common::lookup::requireArea(source.rowTable);
    dbf::workspace::OrderSwitch recordOrder(rows, nullptr);
    const int linkAt = *rows.fieldIndex(source.linkField);
    const int quantityAt = *rows.fieldIndex(fields::QUANTITA);
    const int priceAt = *rows.fieldIndex(fields::PREZZO);
    const int discountAt = *rows.fieldIndex(fields::SCONTO);
    for (rows.goTop(); !rows.eof(); rows.skip(1)) {
        const auto sum = sums.find(textOf(rows.fieldValue(linkAt)));
        if (sum != sums.end())
            sum->second += common::IMPONIBILE(numberOf(rows.fieldValue(quantityAt)),
                                              numberOf(rows.fieldValue(priceAt)),
                                              numberOf(rows.fieldValue(discountAt)));
    }
}

void addDocuments(WorkArea& headers, const DocumentSource& source, const JournalPeriod& period,
                  std::vector<print::MovementLine>& lines)
{
    const int codeAt = *headers.fieldIndex(fields::CODICE);
    const int dateAt = *headers.fieldIndex(fields::DATA);
    const int numberAt = *headers.fieldIndex(fields::NUMERO);
    const int holderAt = *headers.fieldIndex(source.holderField);
    std::vector<PeriodDocument> documents;
    {
        dbf::workspace::ForwardPass pass(headers);
        for (; !headers.eof(); headers.skip(1)) {
            const bora::Date date = common::lookup::dateOf(headers.fieldValue(dateAt));
            if (!period.contains(date))
                continue;
            PeriodDocument document{textOf(headers.fieldValue(codeAt)),
                                    lineOf(date, std::string(source.cause), source.side, 0.0)};
            document.line.number = numberOf(headers.fieldValue(numberAt));
            document.line.holder = trimRight(textOf(headers.fieldValue(holderAt)));
            documents.push_back(std::move(document));
        }
    }
    const bool onePass = documents.size() * kWholeTableShare >= headers.recordCount();
    std::unordered_map<std::string, double> sums;
    if (onePass) {
        for (const PeriodDocument& document : documents)
            sums.emplace(document.code, 0.0);
        sumRowsInOnePass(source, sums);
    }
    for (PeriodDocument& document : documents) {
        const double taxable = onePass ? sums.at(document.code) : source.taxable(document.code);
        if (!(taxable > 0))
            continue;
        (source.side == Side::Income ? document.line.in : document.line.out) = taxable;
        lines.push_back(std::move(document.line));
    }
}

void addEntries(WorkArea& entries, const JournalPeriod& period, std::vector<print::MovementLine>& lines)
{
    const int dateAt = *entries.fieldIndex(fields::DATA);
    const int sideAt = *entries.fieldIndex(fields::CONTO);
    const int descriptionAt = *entries.fieldIndex(fields::DESCRIZ);
    const int amountAt = *entries.fieldIndex(fields::IMPONIB);
    dbf::workspace::ForwardPass pass(entries);
    for (; !entries.eof(); entries.skip(1)) {
        const bora::Date date = common::lookup::dateOf(entries.fieldValue(dateAt));
        if (!period.contains(date))
            continue;
        const double amount = numberOf(entries.fieldValue(amountAt));
        const std::string side = textOf(entries.fieldValue(sideAt));
        // A side other than the two words (written by hand into the table) is neither.
        if (!(amount > 0) || !(side.starts_with('E') || side.starts_with('U')))
            continue;
        lines.push_back(lineOf(date, trimRight(textOf(entries.fieldValue(descriptionAt))),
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

std::vector<print::MovementLine> journalLines(const JournalPeriod& period)
{
    std::vector<print::MovementLine> lines;
    dbf::workspace::AreaGuard remember(data::workspace());
    data::OpenedTables opened;
    opened.open(tables::FATTFORD, {}, indexes::FATTFORD);
    opened.open(tables::FATTCLID, {}, indexes::FATTCLID);
    opened.open(tables::NOTECLID, {}, indexes::NOTECLID);
    for (const DocumentSource& source : kDocumentSources) {
        addDocuments(openInOrder(opened, source.table, source.index), source, period, lines);
        opened.close(source.table);
    }
    addEntries(openInOrder(opened, tables::PRIMANOTA, indexes::PRIMANOTA), period, lines);
    return lines;
}

} // namespace bora::journal
