// SPDX-License-Identifier: MIT
// Deleting a document row, or a whole document with its rows, with the kind's restoring steps.
#include "documents/document_deletion.h"

#include "common/lookups/lookup_support.h"
#include "data/access/current_workspace.h"
#include "data/access/drive_checks.h"
#include "data/access/opened_tables.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/user/user_interface.h"
#include "dbf/workspace/area_guard.h"
#include "dbf/workspace/workspace.h"
#include "documents/numbering.h"
#include "documents/order_link.h"
#include "documents/stock_rules.h"

#include <vector>

namespace bora::documents {

namespace fields = data::fields;
using namespace common::lookup;
using dbf::workspace::WorkArea;

namespace {

constexpr std::string_view kConfirmDeletion = "Confermi la cancellazione?";

bool confirmed()
{
    // The drive is checked only after the user has agreed.
    return data::user().question(std::string(kConfirmDeletion), data::UserInterface::Question::OkCancel) &&
           !data::ISPROTECTED(data::currentDrive());
}

DeletedRow readRow(const DocumentKind& kind, WorkArea& row, WorkArea& header)
{
    // Everything the restoring steps need is copied out before the row is deleted. The product is
    // trimmed on the right.
    DeletedRow read{trimRight(textOf(row.fieldValue(fields::PRODOTTO))), textOf(row.fieldValue(fields::DESCRIZ)),
                    textOf(row.fieldValue(fields::UNITA)), numberOf(row.fieldValue(fields::QUANTITA)), {}, {}};
    // The order row is read only when the kind links rows to orders.
    if (!kind.orderLink.rowField.empty())
        read.orderRow = textOf(row.fieldValue(kind.orderLink.rowField));
    read.stock = stockOf(kind, header, read.product);
    return read;
}

// Frees the area's locks on every way out.
class Unlocked {
public:
    explicit Unlocked(WorkArea& area) : m_area(area) {}
    Unlocked(const Unlocked&) = delete;
    Unlocked& operator=(const Unlocked&) = delete;
    // Swallowing errors keeps an unlock failure from escaping a destructor while another exception
    // is unwinding.
    ~Unlocked()
    {
        try {
            m_area.unlockAll();
        } catch (...) {
        }
    }

private:
    WorkArea& m_area;
};

// Whether the header, read afresh under the file lock, is still the document and may go.
bool headerMayGo(const DocumentKind& kind, WorkArea& header, std::string_view code)
{
    // The header was re-read under the lock. It is refused if another station deleted it or moved
    // it onto another document meanwhile.
    if (header.eof() || header.deleted() || textOf(header.fieldValue(fields::CODICE)) != code)
        return false;
    // With per-year numbering, only the last document of its year may be deleted.
    return kind.numbering != Numbering::PerYear || isLastOfItsYear(kind, false);
}

// The rows of the document, each deleted and then restored, under the row table's file lock;
// the header is deleted while that lock is still held.
void deleteRowsThenHeader(const DocumentKind& kind, WorkArea& header, std::string_view code)
{
    dbf::workspace::Workspace& ws = data::workspace();
    const std::string counterpart = textOf(header.fieldValue(kind.counterpart.headerField));
    {
        // Puts the caller's selection back when the block ends, after the rows' table is closed.
        dbf::workspace::AreaGuard back(ws);
        data::OpenedTables tables;
        WorkArea& rows = tables.open(kind.rowTable, {}, kind.rowIndexes.front(), kind.rowIndexes.subspan(1));
        Unlocked unlock(rows);
        data::DBLOCK(false);
        restrictToKey(rows, code);
        // Record numbers are collected first, so the deletions below cannot disturb the pass that
        // finds the rows.
        std::vector<std::uint32_t> owned;
        for (; !rows.eof(); rows.skip(1))
            owned.push_back(rows.recno());
        for (std::uint32_t recno : owned) {
            rows.goTo(recno);
            // A row already deleted, for instance by another station, is skipped so that its stock
            // is not restored twice.
            if (rows.deleted())
                continue;
            const DeletedRow gone = readRow(kind, rows, header);
            rows.deleteRecord();
            rows.commit();
            restoreDeletedRow(kind, gone, counterpart);
        }
        // DBDEL acts on the current area, so the header is selected while the row table's file
        // lock is still held.
        ws.select(header.number());
        data::DBDEL();
    }
}

} // namespace

bool deleteRow(const DocumentKind& kind, const DocumentRef& document)
{
    // Kinds whose rows have no effects fall back to a plain record deletion.
    if (!rowsHaveEffects(kind))
        return data::DELREC();
    WorkArea* row = data::workspace().current();
    if (!row || row->eof()) {
        data::user().beep(440);
        return false;
    }
    if (!confirmed())
        return false;
    // After the lock, the record number is used to read the row afresh from disk.
    const std::uint32_t recno = row->recno();
    DeletedRow gone;
    std::string counterpart;
    // The header's lock first, as a row save takes it: the two never wait for each other.
    const HeaderRecordLock headerLock(document, rowsLockHeader(kind));
    {
        Unlocked unlock(*row);
        data::DBLOCK(false);
        row->goTo(recno);
        // Another station deleted the row between the user's choice and the lock.
        if (row->deleted())
            return false;
        (void)documentStillStored(document);
        WorkArea& header = headerArea(document);
        counterpart = textOf(header.fieldValue(kind.counterpart.headerField));
        gone = readRow(kind, *row, header);
        data::DBDEL();
    }
    // The restoring steps run after the row's lock has been released.
    restoreDeletedRow(kind, gone, counterpart);
    return true;
}

bool deleteDocument(const DocumentKind& kind, std::string_view code)
{
    WorkArea& header = data::workspace().currentArea();
    if (header.eof() || !confirmed())
        return false;
    // The header is re-read by number after the lock, so the checks see what the table holds now.
    const std::uint32_t recno = header.recno();
    Unlocked unlock(header);
    data::DBLOCK(false);
    header.goTo(recno);
    if (!headerMayGo(kind, header, code)) {
        data::user().beep(440);
        return false;
    }
    deleteRowsThenHeader(kind, header, code);
    return true;
}

void restoreDeletedRow(const DocumentKind& kind, const DeletedRow& row, std::string_view counterpart)
{
    moveStock(kind, row.stock, row.product, row.description, row.unit, row.quantity, counterpart, true);
    // The linked order row's flag is cleared only when the row had one; the result is ignored.
    if (!row.orderRow.empty())
        (void)clearOrderFlag(kind, row.orderRow, row.product, counterpart);
}

} // namespace bora::documents
