// SPDX-License-Identifier: MIT
// PROSNUM: the next free number of a document series in a calendar year.
#include "documents/numbering.h"

#include "common/lookups/lookup_support.h"
#include "data/access/current_workspace.h"
#include "data/access/table_access.h"
#include "data/fs/bora_ini.h"
#include "dbf/workspace/workspace.h"

#include <cstdio>

namespace bora::documents {

namespace fields = data::fields;
using common::lookup::TemporaryTable;

namespace {

constexpr std::string_view kNumberingAlias = "PROSNUM";

// The year as the year-and-number key begins: STR( YEAR( data ), 4 ).
std::string yearKey(int year)
{
    char text[16];
    std::snprintf(text, sizeof text, "%4d", year);
    return text;
}

// The highest committed number of the year; 0 when the year has no numbered document.
int lastNumber(const DocumentKind& kind, int year)
{
    TemporaryTable copy(kind.headerTable, kind.headerIndexes.front(), kNumberingAlias);
    dbf::workspace::WorkArea& area = copy.area();
    common::lookup::restrictToKey(area, yearKey(year));
    area.goBottom();
    // Stepping back from the last key: records appended elsewhere and still waiting for their
    // number hold 0 and are passed over.
    while (!area.eof()) {
        const int number = static_cast<int>(common::lookup::numberOf(area.fieldValue(fields::NUMERO)));
        if (number != 0)
            return number;
        area.skip(-1);
        if (area.bof())
            break;
    }
    return 0;
}

int nextNumber(const DocumentKind& kind, int year)
{
    const int last = lastNumber(kind, year);
    return last != 0 ? last + 1 : data::fs::firstNumberOfYear(kind.firstNumberKey);
}

} // namespace

int PROSNUM(const DocumentKind& kind, bora::Date date, bool lock)
{
    dbf::workspace::WorkArea& header = data::workspace().currentArea();
    if (lock)
        data::DBLOCK(false);
    const int next = nextNumber(kind, date.year());
    if (!lock)
        header.unlockAll();
    else if (!header.eof())  // at the end of the table there is no record to lock
        data::DBLOCK(true);
    return next;
}

bool isLastOfItsYear(const DocumentKind& kind, bool releaseLocks)
{
    dbf::workspace::WorkArea& header = data::workspace().currentArea();
    if (header.eof())
        return false;
    const int number = static_cast<int>(common::lookup::numberOf(header.fieldValue(fields::NUMERO)));
    // A header a workstation appended and never numbered (it was stopped) is no part of the
    // series: it may always go.
    if (number == 0)
        return true;
    const bool last = number == nextNumber(kind, common::lookup::dateOf(header.fieldValue(fields::DATA)).year()) - 1;
    if (releaseLocks)
        header.unlockAll();
    return last;
}

} // namespace bora::documents
