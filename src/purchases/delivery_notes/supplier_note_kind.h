// SPDX-License-Identifier: MIT
// Supplier delivery notes as a document kind, and the shared document operations under their
// names.
#pragma once

#include "data/schema/schema_names.h"
#include "documents/document_kind.h"
#include "purchases/supplier_counterpart.h"

#include <string_view>

namespace bora::purchases::delivery_notes {

inline constexpr std::string_view kHeaderIndexes[] = {data::indexes::DDTFOR};
inline constexpr std::string_view kRowIndexes[] = {data::indexes::DDTFORD};

// The supplier's own number is typed; the list runs in date order; every row loads the stock
// when saved and unloads it when it goes.
inline constexpr documents::DocumentKind kSupplierNotes{
    .headerTable = data::tables::DDTFOR,
    .headerIndexes = kHeaderIndexes,
    .rowTable = data::tables::DDTFORD,
    .rowIndexes = kRowIndexes,
    .linkField = data::fields::DDT,
    .counterpart = kSupplier,
    .numbering = documents::Numbering::Typed,
    .firstNumberKey = {},
    .yearMessage = {},
    .totalsAlias = {},
    .stock = &receivedGoodsComeIn,
};

// Deletes the current note, whose CODICE is code, with its rows (their stock taken out) after the
// confirmation. True when deleted.
bool ELIMINA(std::string_view code);

} // namespace bora::purchases::delivery_notes
