// SPDX-License-Identifier: MIT
// The price-list grid and print columns.
#include "masters/shared/price_list_layout.h"

#include "app/master/grid_cells.h"
#include "data/access/current_workspace.h"
#include "data/schema/schema_names.h"

namespace bora::masters {
namespace {

namespace fields = data::fields;

// A row counts as a service only when SERVIZIO is a logical true; an empty or non-logical value
// counts as a product.
bool isService(dbf::workspace::WorkArea& area)
{
    const bora::Value v = area.fieldValue(fields::SERVIZIO);
    return v.isLogical() && v.logical();
}

// Returns no text, only the bitmap name chosen by the row's type.
kit::BrowseCell serviceMark(dbf::workspace::WorkArea& area)
{
    return {{}, isService(area) ? "SELECT" : "NOSELECT"};
}

// Heading, width, alignment and cell function per column; the narrow S column carries only the
// bitmap.
const kit::BrowseColumn kColumns[] = {
    {"PRODOTTO", 165, Qt::AlignLeft, app::textCell<fields::PRODOTTO>},
    {"UNITA'", 50, Qt::AlignHCenter, app::textCell<fields::UNITA>},
    {"PREZZO", 90, Qt::AlignRight, app::amountCell<fields::PREZZO>},
    {"SC%", 40, Qt::AlignRight, app::blankZeroCell<fields::SCONTO>},
    {"IVA%", 40, Qt::AlignRight, app::blankZeroCell<fields::ALIQIVA>},
    {"S", 16, Qt::AlignHCenter, serviceMark},
};

// Read at print time from the workspace's current area: "X" for a service row, an empty text
// otherwise.
bora::Value serviceX()
{
    return bora::Value(std::string(isService(data::workspace().currentArea()) ? "X" : ""));
}

} // namespace

// The span views a static array, so it stays valid for the whole program.
std::span<const kit::BrowseColumn> priceListColumns()
{
    return kColumns;
}

std::span<const app::PrintColumn> priceListPrintColumns()
{
    // Built once on first call, so the returned span stays valid after the function returns.
    static const app::PrintColumn columns[] = {
        {"PRODOTTO", fields::PRODOTTO, {}, 20},
        {"UNITA'", fields::UNITA, {}, {}, "CENTER"},
        {"PREZZO", fields::PREZZO, "@EZ 99,999,999.99", 10},
        {"SC%", fields::SCONTO, "@Z"},
        {"IVA%", fields::ALIQIVA, "@Z"},
        {"SERVIZIO", fields::SERVIZIO, {}, {}, "CENTER", serviceX},
    };
    return columns;
}

} // namespace bora::masters
