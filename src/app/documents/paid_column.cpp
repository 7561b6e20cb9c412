// SPDX-License-Identifier: MIT
// The paid column of the invoice lists.
#include "app/documents/paid_column.h"

#include "common/lookups/lookup_support.h"
#include "data/access/current_workspace.h"
#include "data/schema/schema_names.h"
#include "dbf/workspace/workspace.h"

namespace bora::app {

namespace {

// Bitmap names drawn in column P.
constexpr std::string_view kPaid = "SELECT";
constexpr std::string_view kUnpaid = "NOSELECT";

bool paid(dbf::workspace::WorkArea& area)
{
    return common::lookup::logicalOf(area.fieldValue(data::fields::PAGATO));
}

} // namespace

DocumentColumn paidColumn(void (*toggle)(bool shownPaid))
{
    return {.column = {"P", 16, Qt::AlignCenter,
                       [](dbf::workspace::WorkArea& area) {
                           // The cell has no text, only the bitmap.
                           return kit::BrowseCell{.text = {}, .bitmap = std::string(paid(area) ? kPaid : kUnpaid)};
                       }},
            .click = [toggle](QWidget*, const kit::BrowseCell& shown) {
                // When the clicked cell carries no bitmap, the paid state is read from the current
                // record instead of from what was shown.
                toggle(shown.bitmap.empty() ? paid(data::workspace().currentArea()) : shown.bitmap == kPaid);
            }};
}

} // namespace bora::app
