// SPDX-License-Identifier: MIT
// Deleting a document row, or a whole document with its rows, with the kind's restoring steps.
#pragma once

#include "documents/document_kind.h"

#include <string_view>

namespace bora::documents {

// ELIMINA2 (DELREC for kinds without restoring steps): the row current in the current work area
// (the kind's row table). At the end of the table only a beep. Asks "Confermi la
// cancellazione?"; when confirmed and the drive is writable, runs the kind's restoring steps on
// the row and deletes it (DBDEL). True when deleted.
[[nodiscard]] bool deleteRow(const DocumentKind& kind);

// ELIMINA: the document whose CODICE is code, current in the current work area (the kind's
// header table). Asks "Confermi la cancellazione?"; when confirmed and the drive is writable,
// goes through the document's rows in a work area of its own (link tag scoped to code): the
// restoring steps, then the row's deletion. Only when every row went is the header deleted
// (DBDEL); an error on a row propagates and leaves the header and the rows not yet reached.
// True when deleted.
[[nodiscard]] bool deleteDocument(const DocumentKind& kind, std::string_view code);

// A restoring step for kinds whose rows move stock: the row's quantity goes the other way (AGGMAG
// for its product, description and unit with +QUANTITA when the kind's rows take goods out,
// -QUANTITA when they bring them in).
void undoStockMovement(const DocumentKind& kind, dbf::workspace::WorkArea& row);

} // namespace bora::documents
