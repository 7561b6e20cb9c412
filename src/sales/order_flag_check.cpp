// SPDX-License-Identifier: MIT
// The order-row flag check among the start-up steps.
#include "sales/order_flag_check.h"

#include "app/main_entry.h"
#include "documents/order_flags.h"
#include "kit/barrier/qt_barrier.h"
#include "sales/delivery_notes/delivery_note_kind.h"
#include "sales/invoices/invoice_kind.h"

namespace bora::sales {

namespace {

// Every kind whose rows take customer order rows over.
constexpr const documents::DocumentKind* kTakingOrderRows[] = {&delivery_notes::kDeliveryNotes, &invoices::kInvoices};

} // namespace

void registerOrderFlagCheck(app::Lifecycle& steps)
{
    steps.addShownStep([] {
        (void)kit::guardedCall([] { (void)documents::clearOrphanOrderFlags(kTakingOrderRows); });
        return true;
    });
}

} // namespace bora::sales
