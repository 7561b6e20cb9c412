// SPDX-License-Identifier: MIT
// An electronic invoice's data read from the tables: the firm (AZIENDA), the header and rows of an
// invoice or credit note, the customer's e-invoice data (CLIENTIFE by the customer's code and name),
// the exemption of its 0 % rows (ESENZIONI), the payment mode of its terms (MODIPAG), the delivery
// notes of a deferred invoice's order rows and the due date of its payment terms.
#pragma once

#include "documents/document_kind.h"
#include "documents/einvoice/einvoice_document.h"
#include "dbf/workspace/work_area.h"

#include <string>

namespace bora::documents::einvoice {

// "F" for invoices, "N" for credit notes: TIPO in ESENZIONI and ESPORTFE.
[[nodiscard]] std::string kindTag(bool creditNote);

// The firm's data (blanks when AZIENDA or its record is missing).
[[nodiscard]] Firm readFirm();

// The document of header's current record (a record of kind's header table). An invoice that is not
// accompanying and whose rows came from order rows that delivery notes carried is deferred (TD24)
// with those notes; terms without a recorded mode pay by bank transfer (MP05).
[[nodiscard]] Document readDocument(const DocumentKind& kind, bool creditNote, dbf::workspace::WorkArea& header);

} // namespace bora::documents::einvoice
