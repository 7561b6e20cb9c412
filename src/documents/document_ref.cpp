// SPDX-License-Identifier: MIT
// The document a rows window works on.
#include "documents/document_ref.h"

#include "common/lookups/lookup_support.h"
#include "data/access/current_workspace.h"
#include "data/schema/schema_names.h"
#include "dbf/workspace/workspace.h"

namespace bora::documents {

DocumentRef currentDocument()
{
    dbf::workspace::WorkArea& area = data::workspace().currentArea();
    return {area.alias(), area.recno(), common::lookup::textOf(area.fieldValue(data::fields::CODICE))};
}

bool documentStillStored(const DocumentRef& document)
{
    dbf::workspace::WorkArea* area = data::workspace().area(document.alias);
    if (!area || document.recno == 0)
        return false;
    area->goTo(document.recno);
    if (area->eof() || area->deleted())
        return false;
    return common::lookup::textOf(area->fieldValue(data::fields::CODICE)) == document.code;
}

dbf::workspace::WorkArea& headerArea(const DocumentRef& document)
{
    return common::lookup::requireArea(document.alias);
}

} // namespace bora::documents
