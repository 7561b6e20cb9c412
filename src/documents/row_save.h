// SPDX-License-Identifier: MIT
// Saving a document row: the stock check and the stock movement of the kinds that move stock.
#pragma once

#include "core/value.h"
#include "documents/document_kind.h"
#include "documents/document_ref.h"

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

// Shown when a row is saved into a document, or over a row, that another workstation deleted
// meanwhile (UTF-8).
inline constexpr std::string_view kDocumentGone = "Il documento è stato cancellato da un'altra postazione.";
inline constexpr std::string_view kRowGone = "La riga è stata cancellata da un'altra postazione.";

// Saves the row being added (isNew, to document) or the row current in the current work area,
// which must be the kind's row table. False when a check refused: its message has been shown and
// nothing was written.
// 1. ISPROTECTED, ISFULL on the current drive; a number too wide for its field: "Numero troppo
//    grande." (checked before anything is written).
// 2. The stock check of rows the kind's rule checks: the product's stock (GIACMAGA, through
//    MAGAZZINO_), plus the row's old quantity when the product stays the same, less the new
//    quantity, below 0 gives "Giacenza insufficiente."; below the reorder level (SCORMAGA) asks
//    "Scorta insufficiente. Proseguo ugualmente?". A row that brings goods in whose product's
//    stock would no longer fit its field: "Numero troppo grande.". Kinds whose rows follow the
//    header (rowsLockHeader) hold the header's record lock from here to the end.
// 3. Adding: DBAPP, then under that lock the document must still be stored (else kDocumentGone
//    and the record is withdrawn); CODICE from NEXTCODE, the link field, the kind's new-row
//    values. Editing: the row is locked and read afresh; a row deleted meanwhile is recalled only
//    in kinds whose rows have no effects elsewhere, else kRowGone refuses; old values that
//    changed meanwhile make the check of step 2 run again with them. Then QUANTITA, PRODOTTO,
//    DESCRIZ, UNITA, PREZZO, SCONTO, ALIQIVA (those the row table has) and the kind's own
//    fields; committed, read again, unlocked. An error withdraws an appended record.
// 4. The stock: the old row's movement is undone (its product still a product), then the new
//    row's is made, each by the kind's rule for the document.
// gone, when given, tells a refusal because the document or the row went (an editor then closes
// and its list is redrawn, rather than offering the values again).
[[nodiscard]] bool saveRow(const DocumentKind& kind, bool isNew, const DocumentRef& document, const RowEntry& entry,
                           bool* gone = nullptr);

} // namespace bora::documents
