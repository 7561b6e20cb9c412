// SPDX-License-Identifier: MIT
// The document a rows window works on.
#include "documents/document_ref.h"

#include "data/access/table_access.h"
#include "dbf/workspace/area_guard.h"
#include "dbf/workspace/workspace.h"

#include "common/lookups/lookup_support.h"
#include "data/access/current_workspace.h"
#include "data/schema/schema_names.h"
#include "dbf/workspace/workspace.h"

namespace bora::documents {

DocumentRef currentDocument()
{
    dbf::workspace::WorkArea& area = data::workspace().currentArea();
    // Record number and CODICE are kept together so a later check can tell whether that record
    // still holds this same document.
    return {area.alias(), area.recno(), common::lookup::textOf(area.fieldValue(data::fields::CODICE))};
}

bool documentStillStored(const DocumentRef& document)
{
    // A recno of 0 stands for no record and is never looked up; a closed alias also gives false.
    dbf::workspace::WorkArea* area = data::workspace().area(document.alias);
    if (!area || document.recno == 0)
        return false;
    area->goTo(document.recno);
    if (area->eof() || area->deleted())
        return false;
    // Comparing CODICE catches a record that now holds another document while being neither past
    // the end nor deleted.
    return common::lookup::textOf(area->fieldValue(data::fields::CODICE)) == document.code;
}

dbf::workspace::WorkArea& headerArea(const DocumentRef& document)
{
    return common::lookup::requireArea(document.alias);
}

HeaderRecordLock::HeaderRecordLock(const DocumentRef& document, bool needed)
{
    if (!needed || document.recno == 0)
        return;
    dbf::workspace::WorkArea& header = headerArea(document);
    dbf::workspace::AreaGuard back(data::workspace());
    // Selecting the header makes it the area DBLOCK(true) locks; the guard restores the previous
    // area when the constructor returns.
    data::workspace().select(header.number());
    header.goTo(document.recno);
    if (header.eof())
        return;
    data::DBLOCK(true);
    // Set only once the lock is held, so the destructor unlocks nothing when no lock was taken.
    m_header = &header;
}

HeaderRecordLock::~HeaderRecordLock()
{
    if (!m_header)
        return;
    // Unlock errors are swallowed because a destructor throwing during unwinding ends the program.
    try {
        m_header->unlockAll();
    } catch (...) {
    }
}

} // namespace bora::documents
