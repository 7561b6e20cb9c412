// SPDX-License-Identifier: MIT
// The program's own tables beside the archive's: what features beyond the archive keep, so that
// the archive's tables keep their structure. The archive check creates them when missing.
#pragma once

#include "data/schema/schema_names.h"
#include "data/schema/schema_types.h"

#include <string_view>

namespace bora::data {

namespace extension {
// The firm's options, one record (none: every option off).
inline constexpr std::string_view OPZIONI = "OPZIONI";
// Invoices and credit notes print the VAT summary by rate and invoices their due date.
inline constexpr std::string_view RIEPILOGO = "RIEPILOGO";
} // namespace extension

inline constexpr FieldSpec kOpzioniFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {extension::RIEPILOGO, FieldType::Logical, 1, 0},
};

inline constexpr TableSpec kExtensionTables[] = {
    {extension::OPZIONI, kOpzioniFields, {}},
};

} // namespace bora::data
