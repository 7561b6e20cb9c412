// SPDX-License-Identifier: MIT
// INDETT: whether a document has a row with a given product or description text.
#include "common/lookups/row_search.h"

#include "common/lookups/lookup_support.h"
#include "data/schema/schema_names.h"

namespace bora::common {

namespace fields = data::fields;
using namespace lookup;

bool INDETT(std::string_view rowsTable, std::string_view headerCode, std::string_view product, std::string_view text)
{
    const std::string table = upperKey(rowsTable);
    // The upper-cased name is both the table and its index file. The table is opened before the
    // test below, so it is opened even when the call returns false for lack of criteria.
    TemporaryTable rows(table, table);
    const bool byProduct = !isBlank(product);
    const bool byText = !isBlank(text);
    if (!byProduct && !byText)
        return false;
    const std::string wantedProduct = upperKey(product);
    // Only the text is trimmed; trailing blanks of product stay in the prefix. A text of "bullone
    // " is sought as "BULLONE" anywhere in DESCRIZ, so "Bullone M8" matches.
    const std::string wantedText = upperKey(trimRight(text));

    dbf::workspace::WorkArea& area = rows.area();
    // The scope ends the loop at end of file after the header's last row. headerCode is used as
    // given.
    for (restrictToKey(area, headerCode); !area.eof(); area.skip(1)) {
        if (byProduct && upperKey(textOf(area.fieldValue(fields::PRODOTTO))).starts_with(wantedProduct))
            return true;
        if (byText && upperKey(textOf(area.fieldValue(fields::DESCRIZ))).find(wantedText) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace bora::common
