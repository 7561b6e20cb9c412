// SPDX-License-Identifier: MIT
// Saving a document row: the stock check and the stock movement of the kinds that move stock.
#pragma once

#include "core/value.h"
#include "documents/document_kind.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bora::documents {

// What the row editor hands to the save.
struct RowEntry {
    double quantity = 0.0;
    std::string product;
    std::string description;
    std::string unit;
    double price = 0.0;
    double discount = 0.0;
    double rate = 0.0;
    // The kind's own row fields (the invoice row's AGENTE).
    std::vector<std::pair<std::string_view, bora::Value>> own;
};

// Saves the row being added (isNew, to the document whose CODICE is headerCode) or the row
// current in the current work area, which must be the kind's row table. False when a check
// refused: its message has been shown and nothing was written.
// 1. ISPROTECTED, ISFULL on the current drive.
// 2. Kinds whose rows take goods out: the product's stock (GIACMAGA, through MAGAZZINO_), plus the row's
//    old quantity when the product stays the same, less the new quantity, below 0 gives
//    "Giacenza insufficiente."; below the reorder level (SCORMAGA) asks "Scorta insufficiente.
//    Proseguo ugualmente?".
// 3. Adding: DBAPP, CODICE from NEXTCODE, the link field, the kind's new-row values. Editing: the
//    row is locked. Then QUANTITA, PRODOTTO, DESCRIZ, UNITA, PREZZO, SCONTO, ALIQIVA (those of
//    them that the row table has) and the kind's own fields; committed, read again, unlocked.
// 4. Kinds that move stock: the old row's movement is undone for the old product (AGGMAG), then
//    the new quantity of the new product moves the kind's way.
[[nodiscard]] bool saveRow(const DocumentKind& kind, bool isNew, std::string_view headerCode, const RowEntry& entry);

} // namespace bora::documents
