// SPDX-License-Identifier: MIT
// Supplier orders as a document kind, and the shared document operations under their names.
#pragma once

#include "core/date.h"
#include "data/schema/schema_names.h"
#include "documents/document_kind.h"
#include "documents/flag_switch.h"
#include "purchases/supplier_counterpart.h"

#include <string_view>

namespace bora::purchases::orders {

inline constexpr std::string_view kHeaderIndexes[] = {data::indexes::ORDIFOR};
inline constexpr std::string_view kRowIndexes[] = {data::indexes::ORDIFORD};

// A new order row is not fulfilled (EVASO).
void openRow(dbf::workspace::WorkArea& row);

// The firm's own numbers per year with the supplier's address copied; orders move no stock.
inline constexpr documents::DocumentKind kSupplierOrders{
    .headerTable = data::tables::ORDIFOR,
    .headerIndexes = kHeaderIndexes,
    .rowTable = data::tables::ORDIFORD,
    .rowIndexes = kRowIndexes,
    .linkField = data::fields::ORDINE,
    .counterpart = kSupplierWithAddress,
    .numbering = documents::Numbering::PerYear,
    .firstNumberKey = "OrdiFor1",
    .yearMessage = "Non è consentito modificare l'anno di un ordine.",
    .totalsAlias = "IMPOORDF",
    .prepareNewRow = &openRow,
};

// The next order number of the year of date (see documents::PROSNUM).
[[nodiscard]] int PROSNUM(bora::Date date, bool lock = false);

// The taxable amount of the order whose CODICE is code, its VAT and total through vat and total.
// The order must be the current record of the current work area (ORDIFOR).
double IMPOORDF(std::string_view code, double& vat, double& total);

// Deletes the current order (the last of its year), whose CODICE is code, with its rows after the
// confirmation. True when deleted.
bool ELIMINA(std::string_view code);

// The click on the "E" column of the current row, which showed shownFulfilled (see
// documents::switchFlag).
documents::FlagSwitch EVASO(bool shownFulfilled);

} // namespace bora::purchases::orders
