// SPDX-License-Identifier: MIT
// The document a rows window works on: where its header stands, so that a row save or delete can
// tell whether the document is still there and read what the kind's rules need from it.
#pragma once

#include "dbf/workspace/work_area.h"

#include <cstdint>
#include <string>

namespace bora::documents {

struct DocumentRef {
    std::string alias;       // the work area of the header table (the document list's)
    std::uint32_t recno = 0; // the header's record
    std::string code;        // its CODICE
};

// The document on the current record of the current work area (the kind's header table).
[[nodiscard]] DocumentRef currentDocument();

// Moves the header's area to the document's record, read afresh, and tells whether it is still
// stored: not deleted, with the same CODICE. False too when the area is not open.
[[nodiscard]] bool documentStillStored(const DocumentRef& document);

// The header's work area. REQUIRES: the alias is open (else bora::Error).
[[nodiscard]] dbf::workspace::WorkArea& headerArea(const DocumentRef& document);

// Holds the record lock of the document's header (waiting like DBLOCK) for its lifetime, when
// needed is true; the current work area stays the same. A header edit holds the header table's
// file lock, so a row change under this lock never crosses an edit of its document.
class HeaderRecordLock {
public:
    HeaderRecordLock(const DocumentRef& document, bool needed);
    ~HeaderRecordLock();
    HeaderRecordLock(const HeaderRecordLock&) = delete;
    HeaderRecordLock& operator=(const HeaderRecordLock&) = delete;

private:
    dbf::workspace::WorkArea* m_header = nullptr;
};

} // namespace bora::documents
