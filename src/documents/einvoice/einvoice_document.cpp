// SPDX-License-Identifier: MIT
// How an electronic invoice's document is named.
#include "documents/einvoice/einvoice_document.h"

namespace bora::documents::einvoice {

std::string documentLabel(const Document& document)
{
    // A deferred invoice is labeled "Fattura" too; only a credit note reads differently.
    const char* kind = document.type == DocumentType::CreditNote ? "Nota di credito" : "Fattura";
    // The number is printed without padding.
    return std::string(kind) + " n. " + std::to_string(document.number) + " del " + document.date.toText();
}

const char* typeCode(DocumentType type)
{
    switch (type) {
    case DocumentType::DeferredInvoice: return "TD24";
    case DocumentType::CreditNote: return "TD04";
    // Invoice, and any value not listed above, gives TD01.
    default: return "TD01";
    }
}

} // namespace bora::documents::einvoice
