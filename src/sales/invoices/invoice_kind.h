// SPDX-License-Identifier: MIT
// Customer invoices as a document kind, and the shared document operations under their names.
#pragma once

#include "core/date.h"
#include "data/schema/schema_names.h"
#include "data/views/views.h"
#include "documents/document_kind.h"
#include "documents/paid_flag.h"
#include "sales/orders/order_kind.h"

#include <string>
#include <string_view>

namespace bora::sales::invoices {

inline constexpr std::string_view kHeaderIndexes[] = {data::indexes::FATTCLI};
inline constexpr std::string_view kRowIndexes[] = {data::indexes::FATTCLID};

// Only the product rows of an accompanying invoice (ACCOMP) move stock: they leave the warehouse,
// checked first, as on a delivery note. A normal invoice bills goods a note already delivered.
[[nodiscard]] documents::RowStock accompanyingProductsGoOut(dbf::workspace::WorkArea& header,
                                                            std::string_view product);

// Rows taken over from order rows set their FATTURA flag; each row names an agent.
inline constexpr documents::DocumentKind kInvoices{
    .headerTable = data::tables::FATTCLI,
    .headerIndexes = kHeaderIndexes,
    .rowTable = data::tables::FATTCLID,
    .rowIndexes = kRowIndexes,
    .linkField = data::fields::FATTURA,
    .counterpart = orders::kCustomer,
    .firstNumberKey = "FattCli1",
    .yearMessage = "Non è consentito modificare l'anno di una fattura.",
    .totalsAlias = "IMPOFATC",
    .stock = &accompanyingProductsGoOut,
    .orderLink = {.rowField = data::fields::ORDDETT, .flag = data::fields::FATTURA},
};

// The order rows an invoice may take over: this customer's, not yet billed; delivered by a note
// for a normal invoice, not yet delivered for an accompanying one.
inline constexpr std::string_view kDeliveredCondition =
    "CLIEORDC( FIELD -> ordine ) = FATTCLI -> cliente .AND. FIELD -> ddt .AND. !FIELD -> fattura";
inline constexpr std::string_view kUndeliveredCondition =
    "CLIEORDC( FIELD -> ordine ) = FATTCLI -> cliente .AND. !FIELD -> ddt .AND. !FIELD -> fattura";

// The transfer list's condition for an invoice, accompanying or not.
[[nodiscard]] std::string transferCondition(bool accompanying);

// The transfer list of an invoice of customer built in one pass (see
// documents::rowsOfCustomerOrders), equal to transferCondition(accompanying).
[[nodiscard]] data::ViewCondition transferList(std::string_view customer, bool accompanying);

// The next invoice number of the year of date (see documents::PROSNUM).
[[nodiscard]] int PROSNUM(bora::Date date, bool lock = false);

// The taxable amount of the invoice whose CODICE is code, its VAT and total through vat and
// total. The invoice must be the current record of the current work area (FATTCLI).
double IMPOFATC(std::string_view code, double& vat, double& total);

// Deletes the current invoice, whose CODICE is code, with its rows (stock back for an
// accompanying invoice, order rows offered again) after the confirmation. True when deleted.
bool ELIMINA(std::string_view code);

// Clears the FATTURA flag of the order row whose CODICE is orderRowCode, when it still is the row
// of product ordered by customer that an invoice row billed (see documents::clearOrderFlag).
bool AGGORD(std::string_view orderRowCode, std::string_view product, std::string_view customer);

// The click on the paid column of the current invoice, which showed shownPaid (see
// documents::switchPaid).
documents::PaidSwitch PAGATO(bool shownPaid);

} // namespace bora::sales::invoices
