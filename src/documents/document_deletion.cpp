// SPDX-License-Identifier: MIT
// Deleting a document row, or a whole document with its rows, with the kind's restoring steps.
#include "documents/document_deletion.h"

#include "common/lookups/lookup_support.h"
#include "common/lookups/stock_movement.h"
#include "data/access/current_workspace.h"
#include "data/access/drive_checks.h"
#include "data/access/table_access.h"
#include "data/user/user_interface.h"
#include "dbf/workspace/workspace.h"

namespace bora::documents {

namespace fields = data::fields;
using namespace common::lookup;

namespace {

constexpr std::string_view kConfirmDeletion = "Confermi la cancellazione?";

bool confirmed()
{
    return data::user().question(std::string(kConfirmDeletion), data::UserInterface::Question::OkCancel) &&
           !data::ISPROTECTED(data::currentDrive());
}

void restore(const DocumentKind& kind, dbf::workspace::WorkArea& row)
{
    for (RowStep step : kind.restoringSteps)
        step(kind, row);
}

} // namespace

bool deleteRow(const DocumentKind& kind)
{
    if (kind.restoringSteps.empty())
        return data::DELREC();
    dbf::workspace::WorkArea* row = data::workspace().current();
    if (!row || row->eof()) {
        data::user().beep(440);
        return false;
    }
    if (!confirmed())
        return false;
    restore(kind, *row);
    data::DBDEL();
    return true;
}

bool deleteDocument(const DocumentKind& kind, std::string_view code)
{
    dbf::workspace::WorkArea& header = data::workspace().currentArea();
    if (header.eof() || !confirmed())
        return false;
    {
        TemporaryTable rows(kind.rowTable, kind.rowIndexes.front());
        dbf::workspace::WorkArea& area = rows.area();
        for (restrictToKey(area, code); !area.eof();) {
            restore(kind, area);
            data::DBDEL(false);
        }
        rows.close();
    }
    data::DBDEL();
    return true;
}

void undoStockMovement(const DocumentKind& kind, dbf::workspace::WorkArea& row)
{
    common::AGGMAG(textOf(row.fieldValue(fields::PRODOTTO)), textOf(row.fieldValue(fields::DESCRIZ)),
                   textOf(row.fieldValue(fields::UNITA)),
                   -stockSign(kind) * numberOf(row.fieldValue(fields::QUANTITA)));
}

} // namespace bora::documents
