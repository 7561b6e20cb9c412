// SPDX-License-Identifier: MIT
// Supplier invoices as a document kind, and the shared document operations under their names.
#include "purchases/invoices/supplier_invoice_kind.h"

#include "common/lookups/lookup_support.h"
#include "documents/document_amounts.h"
#include "documents/document_deletion.h"
#include "documents/stock_rules.h"

#include <vector>

namespace bora::purchases::invoices {

namespace fields = data::fields;
using namespace common::lookup;

namespace {

// One row's fields copied out of the table, so that the stock can be moved after the temporary
// handle has closed.
struct StoredRow {
    std::string product, description, unit;
    double quantity = 0.0;
};

// The invoice's rows, read through a handle of their own.
std::vector<StoredRow> rowsOf(std::string_view code)
{
    // Opened on the first row index, so the rows of one invoice follow each other under its code.
    TemporaryTable table(kSupplierInvoices.rowTable, kSupplierInvoices.rowIndexes.front());
    dbf::workspace::WorkArea& rows = table.area();
    restrictToKey(rows, code);
    std::vector<StoredRow> read;
    for (; !rows.eof(); rows.skip(1))
        read.push_back({trimRight(textOf(rows.fieldValue(fields::PRODOTTO))), textOf(rows.fieldValue(fields::DESCRIZ)),
                        textOf(rows.fieldValue(fields::UNITA)), numberOf(rows.fieldValue(fields::QUANTITA))});
    return read;
}

} // namespace

documents::RowStock accompanyingGoodsComeIn(dbf::workspace::WorkArea& header, std::string_view product)
{
    // An invoice that is not accompanying moves no stock, whatever the product.
    if (!logicalOf(header.fieldValue(fields::ACCOMP)))
        return {};
    return goodsComeIn(header, product);
}

documents::HeaderEdit accompanyingFollows(dbf::workspace::WorkArea& header, std::string_view supplier,
                                          documents::HeaderFields written)
{
    const bool stored = logicalOf(header.fieldValue(fields::ACCOMP));
    bool wanted = stored;
    // When written carries ACCOMP more than once, the last value wins; without it the stored flag
    // stands.
    for (const auto& [field, value] : written)
        if (field == fields::ACCOMP)
            wanted = logicalOf(value);
    const std::string code = textOf(header.fieldValue(fields::CODICE));
    // Names are compared trimmed and uppercased, so "Rossi " and "ROSSI" count as the same
    // supplier.
    const bool otherSupplier =
        upperKey(trimRight(textOf(header.fieldValue(fields::FORNITORE)))) != upperKey(trimRight(supplier));
    // This check comes before the flag comparison, so an edit that unchecks ACCOMP and changes the
    // supplier at once is still refused: the flag must be cleared and saved first.
    if (stored && otherSupplier && !rowsOf(code).empty())
        return {.refusal = std::string(kSupplierOfAccompanying), .afterWrite = {}};
    if (wanted == stored)
        return {};
    // Code, flag and supplier name are copied into the closure because the string_view may not
    // outlive the edit; AGGMAGA runs only after the header is written.
    return {.refusal = {}, .afterWrite = [code, wanted, name = std::string(supplier)] { AGGMAGA(code, wanted, name); }};
}

void AGGMAGA(std::string_view code, bool load, std::string_view supplier)
{
    // Every row moves as goods coming in, unchecked; the last argument of moveStock is the inverse
    // of load.
    constexpr documents::RowStock comesIn{.sign = 1.0, .checked = false};
    for (const StoredRow& row : rowsOf(code))
        if (!isServiceOf(supplier, row.product))
            documents::moveStock(kSupplierInvoices, comesIn, row.product, row.description, row.unit, row.quantity,
                                 supplier, !load);
}

double IMPOFATF(std::string_view code, double& vat, double& total)
{
    // Both out-parameters are overwritten from the shared totals of the invoice kind.
    const common::DocumentTotals totals = documents::documentTotals(kSupplierInvoices, code);
    vat = totals.vat;
    total = totals.total;
    return totals.taxable;
}

bool ELIMINA(std::string_view code)
{
    return documents::deleteDocument(kSupplierInvoices, code);
}

documents::PaidSwitch PAGATO(bool shownPaid)
{
    return documents::switchPaid(shownPaid);
}

} // namespace bora::purchases::invoices
