// SPDX-License-Identifier: MIT
// A data folder of documents of one kind for the benchmarks: the kind's header and row tables
// with their index files, made in the current folder.
#pragma once

#include "documents/document_kind.h"

namespace bora::bench {

// documents documents of kind over ten years (numbered within each year, dates never
// decreasing), each with rowsPerDocument rows; the rows of one document lie `documents` records
// apart in the row table, as they do when documents grow over time. Rates 22% on the header, 10%
// or 0 on the rows. Document n is of "CLIENTE <n % customers>"; row r names "PRODOTTO <r % 1000>".
void buildDocumentFolder(const documents::DocumentKind& kind, long documents, int rowsPerDocument,
                         long customers = 500);

// The same folder of customer orders.
void buildOrderFolder(long orders, int rowsPerOrder, long customers = 500);

} // namespace bora::bench
