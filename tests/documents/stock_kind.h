// SPDX-License-Identifier: MIT
// A document kind for the tests whose rows take goods out of stock and give them back when they
// go, on the customer delivery-note tables.
#pragma once

#include "common/lookups/counterpart_data.h"
#include "data/schema/schema_names.h"
#include "documents/document_deletion.h"
#include "documents/document_kind.h"

namespace bora::documents::test {

inline constexpr RowStep kStockBack[] = {&undoStockMovement};
inline constexpr std::string_view kNoteHeaderIndexes[] = {data::indexes::DDTCLI};
inline constexpr std::string_view kNoteRowIndexes[] = {data::indexes::DDTCLID};
inline constexpr DocumentKind kStockNotes{
    .headerTable = data::tables::DDTCLI,
    .headerIndexes = kNoteHeaderIndexes,
    .rowTable = data::tables::DDTCLID,
    .rowIndexes = kNoteRowIndexes,
    .linkField = data::fields::DDT,
    .counterpartField = data::fields::CLIENTE,
    .counterpartData = &common::ADATICLI,
    .updateQuestion = "Aggiorno i dati del cliente?",
    .firstNumberKey = "DDTCli1",
    .yearMessage = "Non è consentito modificare l'anno di un DDT.",
    .totalsAlias = "IMPODDTC",
    .stock = StockMove::GoodsOut,
    .restoringSteps = kStockBack,
};

} // namespace bora::documents::test
