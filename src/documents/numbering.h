// SPDX-License-Identifier: MIT
// PROSNUM: the next free number of a document series in a calendar year.
#pragma once

#include "core/date.h"
#include "documents/document_kind.h"

namespace bora::documents {

// The next number of the year of date in the kind's series. The current work area must be the
// kind's header table. The numbered documents are read through a second handle on the table
// (alias "PROSNUM", year-and-number tag scoped to the year), which sees only committed records:
// the last one whose NUMERO is not 0 gives NUMERO + 1; records appended by another workstation
// and not yet numbered (NUMERO 0) are stepped over. A year with no numbered document starts at
// the kind's key of BORA.INI in the current folder (1 when missing).
// With lock, the header table's file lock is taken first (DBLOCK) and stays held with the
// current record locked, so that the number stays free until the caller's final unlock;
// without, the header table's locks are released. The caller's work area is selected again.
[[nodiscard]] int PROSNUM(const DocumentKind& kind, bora::Date date, bool lock = false);

// Whether the current record of the current work area (the kind's header table) is the last
// document of its year, the only one that may be deleted so that numbers never have holes: its
// NUMERO is the next number of its year less one. A header without a number (NUMERO 0, left by
// a workstation stopped before numbering it) may always go. False at the end of the table.
// With releaseLocks the header table's locks are released, as PROSNUM without lock does;
// without, they stay as they are (a delete asks under the file lock it holds).
[[nodiscard]] bool isLastOfItsYear(const DocumentKind& kind, bool releaseLocks = true);

} // namespace bora::documents
