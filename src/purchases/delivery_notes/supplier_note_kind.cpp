// SPDX-License-Identifier: MIT
// Supplier delivery notes as a document kind, and the shared document operations under their
// names.
#include "purchases/delivery_notes/supplier_note_kind.h"

#include "documents/document_deletion.h"

namespace bora::purchases::delivery_notes {

bool ELIMINA(std::string_view code)
{
    return documents::deleteDocument(kSupplierNotes, code);
}

} // namespace bora::purchases::delivery_notes
