// SPDX-License-Identifier: MIT
// CHKDATA: whether a document date fits between the dates of its neighbours in the document list.
#pragma once

#include "core/date.h"

#include <optional>

namespace bora::common {

// The date fits when lower <= date <= upper, where a missing neighbour's bound is the date
// itself (so it never refuses).
bool dateFitsNeighbours(bora::Date date, std::optional<bora::Date> previous, std::optional<bora::Date> next);

// On the current table of the program's workspace, in its current order (the document list):
// - new document: the neighbour before is the last record; there is none after;
// - existing document: the neighbours are the records before and after the current one.
// Their DATA fields bound the date (ends included). The record pointer returns to the record
// it was on. REQUIRES: a table with a DATA field in the current area; else bora::Error.
bool CHKDATA(bool isNew, bora::Date date);

} // namespace bora::common
