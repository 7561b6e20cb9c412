// SPDX-License-Identifier: MIT
// Credit notes as a document kind, and the shared document operations under their names.
#include "sales/credit_notes/credit_note_kind.h"

#include "documents/document_amounts.h"
#include "documents/document_deletion.h"
#include "documents/numbering.h"

namespace bora::sales::credit_notes {

int PROSNUM(bora::Date date, bool lock)
{
    return documents::PROSNUM(kCreditNotes, date, lock);
}

double IMPONOTC(std::string_view code, double& vat, double& total)
{
    const common::DocumentTotals totals = documents::documentTotals(kCreditNotes, code);
    vat = totals.vat;
    total = totals.total;
    return totals.taxable;
}

bool ELIMINA(std::string_view code)
{
    return documents::deleteDocument(kCreditNotes, code);
}

} // namespace bora::sales::credit_notes
