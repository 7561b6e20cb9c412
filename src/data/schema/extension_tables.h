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

// The firm's data for electronic invoices, one record: the seller and the transmitter.
inline constexpr std::string_view AZIENDA = "AZIENDA";
// A customer's electronic-invoice data: its CODICE and, because codes of deleted customers are
// given again, its name (CLIENTE) as well; a record counts only when both agree.
inline constexpr std::string_view CLIENTIFE = "CLIENTIFE";
// The exemption (Natura and legal reference) of the 0 % rows of one document, by the kind (TIPO
// "F" invoice, "N" credit note), the header's CODICE and its year and number.
inline constexpr std::string_view ESENZIONI = "ESENZIONI";
// The payment mode (MP01...) of a payment-terms text as headers and customers store it.
inline constexpr std::string_view MODIPAG = "MODIPAG";
// The electronic-invoice file of a document (TIPO, CODICE, year and number): name and date.
inline constexpr std::string_view ESPORTFE = "ESPORTFE";

inline constexpr std::string_view DENOMIN = "DENOMIN";
inline constexpr std::string_view COMUNE = "COMUNE";
inline constexpr std::string_view NAZIONE = "NAZIONE";
inline constexpr std::string_view REGIME = "REGIME";
inline constexpr std::string_view REAUFF = "REAUFF";
inline constexpr std::string_view REANUM = "REANUM";
inline constexpr std::string_view IBAN = "IBAN";
inline constexpr std::string_view TRASMID = "TRASMID";
inline constexpr std::string_view PROGRESS = "PROGRESS";
inline constexpr std::string_view CODDEST = "CODDEST";
inline constexpr std::string_view PEC = "PEC";
inline constexpr std::string_view NOME = "NOME";
inline constexpr std::string_view COGNOME = "COGNOME";
inline constexpr std::string_view PA = "PA";
inline constexpr std::string_view SPLIT = "SPLIT";
inline constexpr std::string_view TIPO = "TIPO";
inline constexpr std::string_view ANNO = "ANNO";
inline constexpr std::string_view NATURA = "NATURA";
inline constexpr std::string_view RIFNORMA = "RIFNORMA";
inline constexpr std::string_view MODALITA = "MODALITA";
inline constexpr std::string_view FILE = "FILE";
} // namespace extension

inline constexpr FieldSpec kOpzioniFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {extension::RIEPILOGO, FieldType::Logical, 1, 0},
};

inline constexpr FieldSpec kAziendaFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::PARTIVA, FieldType::Character, 11, 0},
    {fields::CODFISC, FieldType::Character, 16, 0},
    {extension::DENOMIN, FieldType::Character, 80, 0},
    {fields::INDIRIZZO, FieldType::Character, 60, 0},
    {fields::CAP, FieldType::Character, 5, 0},
    {extension::COMUNE, FieldType::Character, 60, 0},
    {fields::PROVINCIA, FieldType::Character, 2, 0},
    {extension::NAZIONE, FieldType::Character, 2, 0},
    {extension::REGIME, FieldType::Character, 4, 0},
    {extension::REAUFF, FieldType::Character, 2, 0},
    {extension::REANUM, FieldType::Character, 20, 0},
    {extension::IBAN, FieldType::Character, 34, 0},
    {extension::TRASMID, FieldType::Character, 16, 0},
    {extension::PROGRESS, FieldType::Numeric, 10, 0},  // files named so far (the send counter)
};

inline constexpr FieldSpec kClientifeFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::CLIENTE, FieldType::Character, 35, 0},
    {extension::CODDEST, FieldType::Character, 7, 0},
    {extension::PEC, FieldType::Character, 60, 0},
    {extension::NAZIONE, FieldType::Character, 2, 0},
    {extension::NOME, FieldType::Character, 60, 0},
    {extension::COGNOME, FieldType::Character, 60, 0},
    {extension::PA, FieldType::Logical, 1, 0},
    {extension::SPLIT, FieldType::Logical, 1, 0},
};

inline constexpr FieldSpec kEsenzioniFields[] = {
    {extension::TIPO, FieldType::Character, 1, 0},
    {fields::CODICE, FieldType::Character, 10, 0},
    {extension::ANNO, FieldType::Numeric, 4, 0},
    {fields::NUMERO, FieldType::Numeric, 5, 0},
    {extension::NATURA, FieldType::Character, 4, 0},
    {extension::RIFNORMA, FieldType::Character, 100, 0},
};

inline constexpr FieldSpec kModipagFields[] = {
    {fields::PAGAMENTO, FieldType::Character, 35, 0},
    {extension::MODALITA, FieldType::Character, 4, 0},
};

inline constexpr FieldSpec kEsportfeFields[] = {
    {extension::TIPO, FieldType::Character, 1, 0},
    {fields::CODICE, FieldType::Character, 10, 0},
    {extension::ANNO, FieldType::Numeric, 4, 0},
    {fields::NUMERO, FieldType::Numeric, 5, 0},
    {extension::FILE, FieldType::Character, 40, 0},
    {fields::DATA, FieldType::Date, 8, 0},
};

inline constexpr TableSpec kExtensionTables[] = {
    {extension::OPZIONI, kOpzioniFields, {}},
    {extension::AZIENDA, kAziendaFields, {}},
    {extension::CLIENTIFE, kClientifeFields, {}},
    {extension::ESENZIONI, kEsenzioniFields, {}},
    {extension::MODIPAG, kModipagFields, {}},
    {extension::ESPORTFE, kEsportfeFields, {}},
};

} // namespace bora::data
