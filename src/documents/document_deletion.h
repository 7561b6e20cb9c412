// SPDX-License-Identifier: MIT
// Deleting a document row, or a whole document with its rows, with the kind's restoring steps.
#pragma once

#include "documents/document_kind.h"
#include "documents/document_ref.h"

#include <string>
#include <string_view>

namespace bora::documents {

// What a deleted row leaves to be undone: its stock movement and its order row's flag.
struct DeletedRow {
    std::string product;
    std::string description;
    std::string unit;
    double quantity = 0.0;
    std::string orderRow;  // the order row it was taken over from, or blank
    RowStock stock;        // the kind's rule for the row in its document
};

// ELIMINA2 (DELREC for kinds whose rows have no effects elsewhere): the row current in the
// current work area (the kind's row table) of document. At the end of the table only a beep.
// Asks "Confermi la cancellazione?"; when confirmed and the drive is writable: under the row
// table's file lock the row is read afresh (one deleted meanwhile is left: its steps have run),
// deleted and committed, and only then are the kind's restoring steps run with what it held, so
// that an error in them can never give the same row back twice. True when deleted.
[[nodiscard]] bool deleteRow(const DocumentKind& kind, const DocumentRef& document);

// ELIMINA: the document whose CODICE is code, current in the current work area (the kind's
// header table). Asks "Confermi la cancellazione?"; when confirmed and the drive is writable,
// takes the header table's file lock and reads the document afresh: gone, or (numbered per year)
// no longer the last of its year, it beeps and deletes nothing. Else the rows are opened in a
// work area of their own with every index of the row table, under its file lock held until the
// header is deleted (so that no row is added to a document being deleted); each row is deleted,
// then its restoring steps run; only when every row went is the header deleted (DBDEL). An error
// on a row propagates and leaves the header and the rows not yet reached. True when deleted.
[[nodiscard]] bool deleteDocument(const DocumentKind& kind, std::string_view code);

// The restoring steps of one deleted row of a document of counterpart: its stock movement
// undone (only for a name that is still a product), then AGGORD for the order row it came from.
void restoreDeletedRow(const DocumentKind& kind, const DeletedRow& row, std::string_view counterpart);

} // namespace bora::documents
