// SPDX-License-Identifier: MIT
// Saving a document row: the stock check and the stock movement of the kinds that move stock.
#include "documents/row_save.h"

#include "common/lookups/lookup_support.h"
#include "common/lookups/product_lookups.h"
#include "core/ansi.h"
#include "data/access/current_workspace.h"
#include "data/access/drive_checks.h"
#include "data/access/table_access.h"
#include "data/schema/schema.h"
#include "data/user/user_interface.h"
#include "dbf/workspace/workspace.h"
#include "documents/field_widths.h"
#include "documents/stock_rules.h"

#include <cmath>
#include <optional>

namespace bora::documents {

namespace fields = data::fields;
using namespace common::lookup;
using dbf::workspace::WorkArea;

namespace {

// The stored values a row's stock movement was made from; compared as a whole to detect a change
// made by another workstation.
struct StockLine {
    std::string product;
    std::string description;
    std::string unit;
    double quantity = 0.0;
    friend bool operator==(const StockLine&, const StockLine&) = default;
};

// The product is trimmed on the right so it compares with the entry's trimmed product; description
// and unit are kept as stored.
StockLine storedLine(WorkArea& row)
{
    return {trimRight(textOf(row.fieldValue(fields::PRODOTTO))), textOf(row.fieldValue(fields::DESCRIZ)),
            textOf(row.fieldValue(fields::UNITA)), numberOf(row.fieldValue(fields::QUANTITA))};
}

// Example: stock 10, the old row took 4 of the same product, new quantity 12: available 14, left
// 2, and a reorder level of 5 asks the question; a new quantity of 15 leaves -1 and refuses. Old
// quantity is added back only when the old rule took goods out and the product matches ignoring
// case.
bool stockAllows(const std::optional<StockLine>& old, const RowStock& oldRule, const RowEntry& entry)
{
    double available = common::GIACMAGA(entry.product);
    if (old && oldRule.sign < 0 && upperKey(old->product) == upperKey(trimRight(entry.product)))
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

// Whether the product's stock after a row that brings goods in still fits GIACENZA: a stock too
// large for its field would stop the movement after the row is written, half stored.
bool stockFits(const std::optional<StockLine>& old, const RowStock& oldRule, const RowStock& newRule,
               const RowEntry& entry)
{
    // Only rows that bring goods in can make the stock grow.
    if (newRule.sign <= 0)
        return true;
    double after = common::GIACMAGA(entry.product) + entry.quantity;
    if (old && oldRule.sign > 0 && upperKey(old->product) == upperKey(trimRight(entry.product)))
        after -= old->quantity;
    // Without a GIACENZA field the width stays 5, so the stock after the row must stay below 10^5
    // = 100000.
    int width = 5;
    for (const data::FieldSpec& field : data::findTable(data::tables::MAGAZZINO)->fields)
        if (field.name == fields::GIACENZA)
            width = field.length;
    return after < std::pow(10.0, width);
}

// The four row fields are always written; price, discount and rate only where the row table has
// them; the kind's own fields last.
std::vector<std::pair<std::string_view, bora::Value>> writtenFields(WorkArea& row, const RowEntry& entry)
{
    std::vector<std::pair<std::string_view, bora::Value>> written{
        {fields::QUANTITA, bora::Value(entry.quantity)},
        {fields::PRODOTTO, bora::Value(entry.product)},
        {fields::DESCRIZ, bora::Value(entry.description)},
        {fields::UNITA, bora::Value(entry.unit)}};
    // Supplier delivery-note rows carry no prices: the table tells what a row holds.
    for (const auto& [field, value] : {std::pair{fields::PREZZO, entry.price}, std::pair{fields::SCONTO, entry.discount},
                                       std::pair{fields::ALIQIVA, entry.rate}})
        if (row.fieldIndex(field))
            written.emplace_back(field, bora::Value(value));
    // Written after the common fields, so an own field with the same name would be the value
    // stored.
    written.insert(written.end(), entry.own.begin(), entry.own.end());
    return written;
}

void refuse(std::string_view utf8)
{
    // The UTF-8 text is converted with bora::ansi before it is shown.
    data::user().message(bora::ansi(utf8));
}

// The row, appended or locked, with its fields written. False (the locks released, an appended
// record withdrawn) when the document or the row went meanwhile or the old values changed
// (changed set: the caller checks again).
enum class Write { Done, Refused, Changed };

Write writeLocked(const DocumentKind& kind, bool isNew, const DocumentRef& document,
                  const std::optional<StockLine>& old, const std::vector<std::pair<std::string_view, bora::Value>>& values)
{
    WorkArea& row = data::workspace().currentArea();
    // Taken before any append, so the edited row can be found again.
    const std::uint32_t recno = row.recno();
    bool appended = false;
    try {
        if (isNew) {
            // The document check comes after the append, so a document deleted between the earlier
            // check and the append is still caught.
            data::DBAPP();
            appended = true;
            if (!documentStillStored(document)) {
                withdrawRecord(row);
                refuse(kDocumentGone);
                return Write::Refused;
            }
            row.putField(fields::CODICE, bora::Value(data::NEXTCODE()));
            row.putField(kind.linkField, bora::Value(document.code));
            if (kind.prepareNewRow)
                kind.prepareNewRow(row);
        } else {
            row.goTo(recno);
            data::DBLOCK(true);
            // Locked first, then checked, so the deleted state cannot change between the check and
            // the write.
            if (row.deleted()) {
                if (rowsHaveEffects(kind)) {
                    row.unlockAll();
                    refuse(kRowGone);
                    return Write::Refused;
                }
                row.recall();
            }
            // The row differs from what the stock check used: the lock is released and the caller
            // checks again with fresh values.
            if (old && storedLine(row) != *old) {
                row.unlockAll();
                return Write::Changed;
            }
        }
        for (const auto& [field, value] : values)
            row.putField(field, value);
        row.commit();
        // The row is committed, then skip(0) reads it again, before the lock is released.
        row.skip(0);
        row.unlockAll();
        return Write::Done;
    } catch (...) {
        // On error the appended record is withdrawn and the lock released; a failing unlock must
        // not hide the original exception.
        if (appended)
            withdrawRecord(row);
        try {
            row.unlockAll();
        } catch (...) {
        }
        throw;
    }
}

} // namespace

bool saveRow(const DocumentKind& kind, bool isNew, const DocumentRef& document, const RowEntry& entry, bool* gone)
{
    // Shows the message, tells the caller through gone that the document or row went, and returns
    // false.
    const auto wentAway = [gone](std::string_view message) {
        refuse(message);
        if (gone)
            *gone = true;
        return false;
    };
    const std::string drive = data::currentDrive();
    if (data::ISPROTECTED(drive) || data::ISFULL(drive))
        return false;
    WorkArea& row = data::workspace().currentArea();
    // Built and checked against field widths once, before any lock, since retries do not change
    // the entry.
    const auto values = writtenFields(row, entry);
    if (!fitFields(row, values)) {
        data::user().message("Numero troppo grande.");
        return false;
    }
    const std::uint32_t recno = row.recno();
    // Another workstation may change the row between the check and the lock: the check then runs
    // again with the values read under the lock, which are the ones the stock movement undoes.
    const HeaderRecordLock headerLock(document, rowsLockHeader(kind));
    for (;;) {
        std::optional<StockLine> old;
        if (!isNew) {
            row.goTo(recno);
            // A deleted row in a kind without effects goes on and is recalled when written.
            if (row.eof() || (row.deleted() && rowsHaveEffects(kind)))
                return wentAway(kRowGone);
            old = storedLine(row);
        }
        if (!documentStillStored(document))
            return wentAway(kDocumentGone);
        WorkArea& header = headerArea(document);
        // The old row's rule is worked out by the current header, like the new one.
        const RowStock oldRule = old ? stockOf(kind, header, old->product) : RowStock{};
        const RowStock newRule = stockOf(kind, header, entry.product);
        if (newRule.checked && newRule.sign < 0 && !stockAllows(old, oldRule, entry))
            return false;
        if (!stockFits(old, oldRule, newRule, entry)) {
            data::user().message("Numero troppo grande.");
            return false;
        }
        const Write written = writeLocked(kind, isNew, document, old, values);
        if (written == Write::Refused) {
            if (gone)
                *gone = true;
            return false;
        }
        // Another workstation changed the row: the checks run again with the values now stored.
        if (written == Write::Changed)
            continue;
        // Read from the header only after the row was written.
        const std::string counterpart = textOf(header.fieldValue(kind.counterpart.headerField));
        // The old movement is undone, then the new one made: editing an outgoing row from 4 to 6
        // of the same product moves +4 then -6, a net -2.
        if (old)
            moveStock(kind, oldRule, old->product, old->description, old->unit, old->quantity, counterpart, true);
        moveStock(kind, newRule, entry.product, entry.description, entry.unit, entry.quantity, counterpart);
        return true;
    }
}

} // namespace bora::documents
