// SPDX-License-Identifier: MIT
// Supplier invoices as a document kind, and the shared document operations under their names.
#pragma once

#include "data/schema/schema_names.h"
#include "documents/document_kind.h"
#include "documents/paid_flag.h"
#include "purchases/supplier_counterpart.h"

#include <string>
#include <string_view>

namespace bora::purchases::invoices {

inline constexpr std::string_view kHeaderIndexes[] = {data::indexes::FATTFOR};
inline constexpr std::string_view kRowIndexes[] = {data::indexes::FATTFORD};

// Shown when the supplier of an accompanying invoice with rows would change: its rows' stock was
// loaded as goods of the stored supplier, and what is a service depends on the supplier (UTF-8).
inline constexpr std::string_view kSupplierOfAccompanying =
    "Non è consentito cambiare il fornitore di una fattura accompagnatoria con righe: "
    "togliere prima la spunta \"Accompagnatoria\".";

// Only the goods rows of an accompanying invoice (ACCOMP) move stock: they come in.
[[nodiscard]] documents::RowStock accompanyingGoodsComeIn(dbf::workspace::WorkArea& header, std::string_view product);

// The edit of an invoice header, decided on the stored header under its lock: ACCOMP changed
// from the stored value moves every row's stock once (AGGMAGA) after the write; a change of
// supplier while the stored invoice is accompanying and has rows is refused
// (kSupplierOfAccompanying).
[[nodiscard]] documents::HeaderEdit accompanyingFollows(dbf::workspace::WorkArea& header, std::string_view supplier,
                                                        documents::HeaderFields written);

// The supplier's own number is typed; the list runs in date order; the stock follows ACCOMP.
inline constexpr documents::DocumentKind kSupplierInvoices{
    .headerTable = data::tables::FATTFOR,
    .headerIndexes = kHeaderIndexes,
    .rowTable = data::tables::FATTFORD,
    .rowIndexes = kRowIndexes,
    .linkField = data::fields::FATTURA,
    .counterpart = kSupplier,
    .numbering = documents::Numbering::Typed,
    .firstNumberKey = {},
    .yearMessage = {},
    .totalsAlias = "IMPOFATF",
    .stock = &accompanyingGoodsComeIn,
    .headerEdit = &accompanyingFollows,
};

// Loads (load) or unloads the stock of every goods row of the invoice whose CODICE is code, for
// supplier: each row's quantity through AGGMAG with the supplier's code; a service of the
// supplier never moves, and unloading skips a name that is no longer a product.
void AGGMAGA(std::string_view code, bool load, std::string_view supplier);

// The taxable amount of the invoice whose CODICE is code, its VAT and total through vat and
// total. The invoice must be the current record of the current work area (FATTFOR).
double IMPOFATF(std::string_view code, double& vat, double& total);

// Deletes the current invoice, whose CODICE is code, with its rows (stock back for an
// accompanying invoice) after the confirmation. True when deleted.
bool ELIMINA(std::string_view code);

// The click on the paid column of the current invoice, which showed shownPaid (see
// documents::switchPaid).
documents::PaidSwitch PAGATO(bool shownPaid);

} // namespace bora::purchases::invoices
