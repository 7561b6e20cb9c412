// SPDX-License-Identifier: MIT
// Saving a document row: the stock check and the stock movement of the kinds that move stock.
#include "documents/row_save.h"

#include "common/lookups/lookup_support.h"
#include "common/lookups/product_lookups.h"
#include "common/lookups/stock_movement.h"
#include "core/ansi.h"
#include "data/access/current_workspace.h"
#include "data/access/drive_checks.h"
#include "data/access/table_access.h"
#include "data/user/user_interface.h"
#include "dbf/workspace/workspace.h"

#include <optional>

namespace bora::documents {

namespace fields = data::fields;
using namespace common::lookup;

namespace {

struct StockLine {
    std::string product;
    std::string description;
    std::string unit;
    double quantity = 0.0;
};

StockLine storedLine(dbf::workspace::WorkArea& row)
{
    return {trimRight(textOf(row.fieldValue(fields::PRODOTTO))), textOf(row.fieldValue(fields::DESCRIZ)),
            textOf(row.fieldValue(fields::UNITA)), numberOf(row.fieldValue(fields::QUANTITA))};
}

bool stockAllows(const std::optional<StockLine>& old, const RowEntry& entry)
{
    double available = common::GIACMAGA(entry.product);
    if (old && upperKey(old->product) == upperKey(trimRight(entry.product)))
        available += old->quantity;
    const double left = available - entry.quantity;
    if (left < 0) {
        data::user().message("Giacenza insufficiente.");
        return false;
    }
    if (left < common::SCORMAGA(entry.product))
        return data::user().question("Scorta insufficiente. Proseguo ugualmente?",
                                     data::UserInterface::Question::OkCancel);
    return true;
}

void assign(dbf::workspace::WorkArea& row, const DocumentKind& kind, bool isNew, std::string_view headerCode,
            const RowEntry& entry)
{
    if (isNew) {
        row.putField(kind.linkField, bora::Value(std::string(headerCode)));
        if (kind.prepareNewRow)
            kind.prepareNewRow(row);
    }
    row.putField(fields::QUANTITA, bora::Value(entry.quantity));
    row.putField(fields::PRODOTTO, bora::Value(entry.product));
    row.putField(fields::DESCRIZ, bora::Value(entry.description));
    row.putField(fields::UNITA, bora::Value(entry.unit));
    // Supplier delivery-note rows carry no prices: the table tells what a row holds.
    for (const auto& [field, value] : {std::pair{fields::PREZZO, entry.price}, std::pair{fields::SCONTO, entry.discount},
                                       std::pair{fields::ALIQIVA, entry.rate}})
        if (row.fieldIndex(field))
            row.putField(field, bora::Value(value));
    for (const auto& [field, value] : entry.own)
        row.putField(field, value);
}

} // namespace

bool saveRow(const DocumentKind& kind, bool isNew, std::string_view headerCode, const RowEntry& entry)
{
    const std::string drive = data::currentDrive();
    if (data::ISPROTECTED(drive) || data::ISFULL(drive))
        return false;
    std::optional<StockLine> old;
    if (!isNew)
        old = storedLine(data::workspace().currentArea());
    if (kind.stock == StockMove::GoodsOut && !stockAllows(old, entry))
        return false;
    const auto write = [&](dbf::workspace::WorkArea& row) { assign(row, kind, isNew, headerCode, entry); };
    if (!data::saveRecord(isNew, write))
        return false;
    if (kind.stock != StockMove::None) {
        const double sign = stockSign(kind);
        if (old)
            common::AGGMAG(old->product, old->description, old->unit, -sign * old->quantity);
        common::AGGMAG(entry.product, entry.description, entry.unit, sign * entry.quantity);
    }
    return true;
}

} // namespace bora::documents
