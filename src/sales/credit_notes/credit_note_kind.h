// SPDX-License-Identifier: MIT
// Credit notes as a document kind, and the shared document operations under their names.
#pragma once

#include "core/date.h"
#include "data/schema/schema_names.h"
#include "documents/document_kind.h"
#include "documents/stock_rules.h"
#include "sales/orders/order_kind.h"

#include <string_view>

namespace bora::sales::credit_notes {

inline constexpr std::string_view kHeaderIndexes[] = {data::indexes::NOTECLI};
inline constexpr std::string_view kRowIndexes[] = {data::indexes::NOTECLID};

// A credit note stands alone: nothing is taken over into it. Its product rows bring the goods
// back into the warehouse, unchecked; each row names an agent.
inline constexpr documents::DocumentKind kCreditNotes{
    .headerTable = data::tables::NOTECLI,
    .headerIndexes = kHeaderIndexes,
    .rowTable = data::tables::NOTECLID,
    .rowIndexes = kRowIndexes,
    .linkField = data::fields::NOTA,
    .counterpart = orders::kCustomer,
    .firstNumberKey = "NoteCli1",
    .yearMessage = "Non è consentito modificare l'anno di una nota di credito.",
    .totalsAlias = "IMPONOTC",
    .stock = &documents::productsComeIn,
};

// The next credit-note number of the year of date (see documents::PROSNUM).
[[nodiscard]] int PROSNUM(bora::Date date, bool lock = false);

// The taxable amount of the credit note whose CODICE is code, its VAT and total through vat and
// total. The credit note must be the current record of the current work area (NOTECLI).
double IMPONOTC(std::string_view code, double& vat, double& total);

// Deletes the current credit note, whose CODICE is code, with its rows (their products taken
// out of stock again) after the confirmation (see documents::deleteDocument). True when deleted.
bool ELIMINA(std::string_view code);

} // namespace bora::sales::credit_notes
