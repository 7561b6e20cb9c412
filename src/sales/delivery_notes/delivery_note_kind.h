// SPDX-License-Identifier: MIT
// Customer delivery notes as a document kind, and the shared document operations under their
// names.
#pragma once

#include "core/date.h"
#include "core/value.h"
#include "data/schema/schema_names.h"
#include "data/views/views.h"
#include "documents/document_kind.h"
#include "documents/stock_rules.h"
#include "sales/orders/order_kind.h"

#include <string>
#include <string_view>

namespace bora::sales::delivery_notes {

inline constexpr std::string_view kHeaderIndexes[] = {data::indexes::DDTCLI};
inline constexpr std::string_view kRowIndexes[] = {data::indexes::DDTCLID};

// Every row is a product that leaves the warehouse when the row is saved and comes back when it
// goes; rows taken over from order rows set their DDT flag.
inline constexpr documents::DocumentKind kDeliveryNotes{
    .headerTable = data::tables::DDTCLI,
    .headerIndexes = kHeaderIndexes,
    .rowTable = data::tables::DDTCLID,
    .rowIndexes = kRowIndexes,
    .linkField = data::fields::DDT,
    .counterpart = orders::kCustomer,
    .firstNumberKey = "DDTCli1",
    .yearMessage = "Non è consentito modificare l'anno di un DDT.",
    .totalsAlias = "IMPODDTC",
    .stock = &documents::productsGoOut,
    .orderLink = {.rowField = data::fields::ORDDETT, .flag = data::fields::DDT},
};

// The order rows a note may take over: this customer's, not yet delivered, products only. A row
// billed before any note delivered it went out with an accompanying invoice, which moved its
// stock: it is not delivered again.
inline constexpr std::string_view kTransferCondition =
    "CLIEORDC( FIELD -> ordine ) = DDTCLI -> cliente .AND. !FIELD -> ddt .AND. !FIELD -> fattura .AND. "
    "TIPOMAGA( FIELD -> prodotto ) = \"P\"";

// The transfer list of a note of customer built in one pass: kTransferCondition in a form that
// needs no seek per order row (see documents::rowsOfCustomerOrders).
[[nodiscard]] data::ViewCondition transferList(std::string_view customer);

// The next note number of the year of date (see documents::PROSNUM).
[[nodiscard]] int PROSNUM(bora::Date date, bool lock = false);

// The taxable amount of the note whose CODICE is code, its VAT and total through vat and total.
// The note must be the current record of the current work area (DDTCLI).
double IMPODDTC(std::string_view code, double& vat, double& total);

// Deletes the current note, whose CODICE is code, with its rows (stock back, order rows offered
// again) after the confirmation (see documents::deleteDocument). True when deleted.
bool ELIMINA(std::string_view code);

// Clears the DDT flag of the order row whose CODICE is orderRowCode, when it still is the row of
// product ordered by customer that a note row delivered (see documents::clearOrderFlag).
bool AGGORD(std::string_view orderRowCode, std::string_view product, std::string_view customer);

// The carrier's rule: blank, or the name of a carrier of VETTORI (read through a handle of its own):
// a carrier deleted meanwhile by another workstation is not stored.
[[nodiscard]] bool isCarrierOrBlank(const bora::Value& value);

// The pickup time's rule: empty, no hours typed (the text without its outer blanks begins with
// ":"), or a time hh:mm of digits that ISTIME accepts.
[[nodiscard]] bool isPickupTime(const bora::Value& value);

// What is stored for a pickup time: 5 blanks when no hours were typed, else the text as typed.
[[nodiscard]] std::string storedPickupTime(const std::string& typed);

} // namespace bora::sales::delivery_notes
