// SPDX-License-Identifier: MIT
// Every table of the data folder with its fields and index files, in the order of the archive check.
#pragma once

#include "data/schema/schema_names.h"
#include "data/schema/schema_types.h"

#include <array>
#include <cstddef>

namespace bora::data {

// Records marked deleted are in no index.
inline constexpr std::string_view kNotDeleted = "!DELETED()";

// Eighteen fields ending in two Memo fields; the same layout recurs in VETTORI with VETTORE in the
// second slot.
inline constexpr FieldSpec kFornitoriFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::FORNITORE, FieldType::Character, 35, 0},
    {fields::RAGSOC1, FieldType::Character, 35, 0},
    {fields::RAGSOC2, FieldType::Character, 35, 0},
    {fields::RAGSOC3, FieldType::Character, 35, 0},
    {fields::TITOLO, FieldType::Character, 20, 0},
    {fields::INDIRIZZO, FieldType::Character, 35, 0},
    {fields::CITTA, FieldType::Character, 30, 0},
    {fields::CAP, FieldType::Character, 5, 0},
    {fields::PROVINCIA, FieldType::Character, 2, 0},
    {fields::TELEFONO, FieldType::Character, 35, 0},
    {fields::EMAIL, FieldType::Character, 60, 0},
    {fields::PARTIVA, FieldType::Character, 11, 0},
    {fields::CODFISC, FieldType::Character, 16, 0},
    {fields::REFERENTE, FieldType::Character, 35, 0},
    {fields::PAGAMENTO, FieldType::Character, 35, 0},
    {fields::BANCA, FieldType::Memo, 10, 0},
    {fields::NOTE, FieldType::Memo, 10, 0},
};

// Nine fields; FORNITORE is Character 10 here, matching CODICE rather than the 35-character name
// field.
inline constexpr FieldSpec kListforFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::FORNITORE, FieldType::Character, 10, 0},
    {fields::PRODOTTO, FieldType::Character, 35, 0},
    {fields::DESCRIZ, FieldType::Memo, 10, 0},
    {fields::UNITA, FieldType::Character, 2, 0},
    {fields::PREZZO, FieldType::Numeric, 11, 2},
    {fields::SCONTO, FieldType::Numeric, 2, 0},
    {fields::ALIQIVA, FieldType::Numeric, 2, 0},
    {fields::SERVIZIO, FieldType::Logical, 1, 0},
};

// Eighteen fields shaped like kFornitoriFields, with CLIENTE second and Logical LISTESC where
// BANCA would be.
inline constexpr FieldSpec kClientiFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::CLIENTE, FieldType::Character, 35, 0},
    {fields::RAGSOC1, FieldType::Character, 35, 0},
    {fields::RAGSOC2, FieldType::Character, 35, 0},
    {fields::RAGSOC3, FieldType::Character, 35, 0},
    {fields::TITOLO, FieldType::Character, 20, 0},
    {fields::INDIRIZZO, FieldType::Character, 35, 0},
    {fields::CITTA, FieldType::Character, 30, 0},
    {fields::CAP, FieldType::Character, 5, 0},
    {fields::PROVINCIA, FieldType::Character, 2, 0},
    {fields::TELEFONO, FieldType::Character, 35, 0},
    {fields::EMAIL, FieldType::Character, 60, 0},
    {fields::PARTIVA, FieldType::Character, 11, 0},
    {fields::CODFISC, FieldType::Character, 16, 0},
    {fields::REFERENTE, FieldType::Character, 35, 0},
    {fields::PAGAMENTO, FieldType::Character, 35, 0},
    {fields::LISTESC, FieldType::Logical, 1, 0},
    {fields::NOTE, FieldType::Memo, 10, 0},
};

// Mirrors kListforFields, with CLIENTE as the Character 10 second field.
inline constexpr FieldSpec kListcliFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::CLIENTE, FieldType::Character, 10, 0},
    {fields::PRODOTTO, FieldType::Character, 35, 0},
    {fields::DESCRIZ, FieldType::Memo, 10, 0},
    {fields::UNITA, FieldType::Character, 2, 0},
    {fields::PREZZO, FieldType::Numeric, 11, 2},
    {fields::SCONTO, FieldType::Numeric, 2, 0},
    {fields::ALIQIVA, FieldType::Numeric, 2, 0},
    {fields::SERVIZIO, FieldType::Logical, 1, 0},
};

// Nineteen fields: the kFornitoriFields layout with AGENTE second and PROVVIG, Numeric 3, before
// BANCA.
inline constexpr FieldSpec kAgentiFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::AGENTE, FieldType::Character, 35, 0},
    {fields::RAGSOC1, FieldType::Character, 35, 0},
    {fields::RAGSOC2, FieldType::Character, 35, 0},
    {fields::RAGSOC3, FieldType::Character, 35, 0},
    {fields::TITOLO, FieldType::Character, 20, 0},
    {fields::INDIRIZZO, FieldType::Character, 35, 0},
    {fields::CITTA, FieldType::Character, 30, 0},
    {fields::CAP, FieldType::Character, 5, 0},
    {fields::PROVINCIA, FieldType::Character, 2, 0},
    {fields::TELEFONO, FieldType::Character, 35, 0},
    {fields::EMAIL, FieldType::Character, 60, 0},
    {fields::PARTIVA, FieldType::Character, 11, 0},
    {fields::CODFISC, FieldType::Character, 16, 0},
    {fields::REFERENTE, FieldType::Character, 35, 0},
    {fields::PAGAMENTO, FieldType::Character, 35, 0},
    {fields::PROVVIG, FieldType::Numeric, 3, 0},
    {fields::BANCA, FieldType::Memo, 10, 0},
    {fields::NOTE, FieldType::Memo, 10, 0},
};

// Ten fields; TIPO is a single character and AGGGIA the only Date.
inline constexpr FieldSpec kMagazzinoFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::TIPO, FieldType::Character, 1, 0},
    {fields::PRODOTTO, FieldType::Character, 35, 0},
    {fields::DESCRIZ, FieldType::Memo, 10, 0},
    {fields::UNITA, FieldType::Character, 2, 0},
    {fields::PREZZO, FieldType::Numeric, 11, 2},
    {fields::ALIQIVA, FieldType::Numeric, 2, 0},
    {fields::GIACENZA, FieldType::Numeric, 5, 0},
    {fields::SCORTA, FieldType::Numeric, 5, 0},
    {fields::AGGGIA, FieldType::Date, 8, 0},
};

// Eighteen fields: CODICE, NUMERO (Numeric 5) and DATA, then name and address fields without
// TELEFONO or EMAIL, then PAGAMENTO, ALIQIVA and NOTE.
inline constexpr FieldSpec kOrdiforFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::NUMERO, FieldType::Numeric, 5, 0},
    {fields::DATA, FieldType::Date, 8, 0},
    {fields::FORNITORE, FieldType::Character, 35, 0},
    {fields::RAGSOC1, FieldType::Character, 35, 0},
    {fields::RAGSOC2, FieldType::Character, 35, 0},
    {fields::RAGSOC3, FieldType::Character, 35, 0},
    {fields::TITOLO, FieldType::Character, 20, 0},
    {fields::INDIRIZZO, FieldType::Character, 35, 0},
    {fields::CITTA, FieldType::Character, 30, 0},
    {fields::CAP, FieldType::Character, 5, 0},
    {fields::PROVINCIA, FieldType::Character, 2, 0},
    {fields::PARTIVA, FieldType::Character, 11, 0},
    {fields::CODFISC, FieldType::Character, 16, 0},
    {fields::REFERENTE, FieldType::Character, 35, 0},
    {fields::PAGAMENTO, FieldType::Character, 35, 0},
    {fields::ALIQIVA, FieldType::Numeric, 2, 0},
    {fields::NOTE, FieldType::Memo, 10, 0},
};

// Ten fields; ORDINE has CODICE's type and length, Character 10, and is the index key.
inline constexpr FieldSpec kOrdifordFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::ORDINE, FieldType::Character, 10, 0},
    {fields::QUANTITA, FieldType::Numeric, 5, 0},
    {fields::PRODOTTO, FieldType::Character, 35, 0},
    {fields::DESCRIZ, FieldType::Memo, 10, 0},
    {fields::UNITA, FieldType::Character, 2, 0},
    {fields::PREZZO, FieldType::Numeric, 11, 2},
    {fields::SCONTO, FieldType::Numeric, 2, 0},
    {fields::ALIQIVA, FieldType::Numeric, 2, 0},
    {fields::EVASO, FieldType::Logical, 1, 0},
};

// Five fields; NUMERO is Numeric 10 here, not 5 as in ORDIFOR.
inline constexpr FieldSpec kDdtforFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::NUMERO, FieldType::Numeric, 10, 0},
    {fields::DATA, FieldType::Date, 8, 0},
    {fields::FORNITORE, FieldType::Character, 35, 0},
    {fields::NOTE, FieldType::Memo, 10, 0},
};

// Six fields with no price, discount or rate, unlike the other detail tables.
inline constexpr FieldSpec kDdtfordFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::DDT, FieldType::Character, 10, 0},
    {fields::QUANTITA, FieldType::Numeric, 5, 0},
    {fields::PRODOTTO, FieldType::Character, 35, 0},
    {fields::DESCRIZ, FieldType::Memo, 10, 0},
    {fields::UNITA, FieldType::Character, 2, 0},
};

// Ten fields: NUMERO is Numeric 10, and ACCOMP, PAGATO and DATAPAG come after ALIQIVA.
inline constexpr FieldSpec kFattforFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::NUMERO, FieldType::Numeric, 10, 0},
    {fields::DATA, FieldType::Date, 8, 0},
    {fields::FORNITORE, FieldType::Character, 35, 0},
    {fields::PAGAMENTO, FieldType::Character, 35, 0},
    {fields::ALIQIVA, FieldType::Numeric, 2, 0},
    {fields::ACCOMP, FieldType::Logical, 1, 0},
    {fields::PAGATO, FieldType::Logical, 1, 0},
    {fields::DATAPAG, FieldType::Date, 8, 0},
    {fields::NOTE, FieldType::Memo, 10, 0},
};

// Nine fields like kOrdifordFields, with FATTURA in place of ORDINE and no EVASO.
inline constexpr FieldSpec kFattfordFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::FATTURA, FieldType::Character, 10, 0},
    {fields::QUANTITA, FieldType::Numeric, 5, 0},
    {fields::PRODOTTO, FieldType::Character, 35, 0},
    {fields::DESCRIZ, FieldType::Memo, 10, 0},
    {fields::UNITA, FieldType::Character, 2, 0},
    {fields::PREZZO, FieldType::Numeric, 11, 2},
    {fields::SCONTO, FieldType::Numeric, 2, 0},
    {fields::ALIQIVA, FieldType::Numeric, 2, 0},
};

// Nineteen fields: the kOrdiforFields layout with CLIENTE second-to-fourth and AGENTE added after
// ALIQIVA.
inline constexpr FieldSpec kOrdicliFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::NUMERO, FieldType::Numeric, 5, 0},
    {fields::DATA, FieldType::Date, 8, 0},
    {fields::CLIENTE, FieldType::Character, 35, 0},
    {fields::RAGSOC1, FieldType::Character, 35, 0},
    {fields::RAGSOC2, FieldType::Character, 35, 0},
    {fields::RAGSOC3, FieldType::Character, 35, 0},
    {fields::TITOLO, FieldType::Character, 20, 0},
    {fields::INDIRIZZO, FieldType::Character, 35, 0},
    {fields::CITTA, FieldType::Character, 30, 0},
    {fields::CAP, FieldType::Character, 5, 0},
    {fields::PROVINCIA, FieldType::Character, 2, 0},
    {fields::PARTIVA, FieldType::Character, 11, 0},
    {fields::CODFISC, FieldType::Character, 16, 0},
    {fields::REFERENTE, FieldType::Character, 35, 0},
    {fields::PAGAMENTO, FieldType::Character, 35, 0},
    {fields::ALIQIVA, FieldType::Numeric, 2, 0},
    {fields::AGENTE, FieldType::Character, 35, 0},
    {fields::NOTE, FieldType::Memo, 10, 0},
};

// Eleven fields; DDT and FATTURA are Logical 1 here, not the Character 10 they are in DDTCLID and
// FATTCLID.
inline constexpr FieldSpec kOrdiclidFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::ORDINE, FieldType::Character, 10, 0},
    {fields::QUANTITA, FieldType::Numeric, 5, 0},
    {fields::PRODOTTO, FieldType::Character, 35, 0},
    {fields::DESCRIZ, FieldType::Memo, 10, 0},
    {fields::UNITA, FieldType::Character, 2, 0},
    {fields::PREZZO, FieldType::Numeric, 11, 2},
    {fields::SCONTO, FieldType::Numeric, 2, 0},
    {fields::ALIQIVA, FieldType::Numeric, 2, 0},
    {fields::DDT, FieldType::Logical, 1, 0},
    {fields::FATTURA, FieldType::Logical, 1, 0},
};

// Twenty-four fields, the most in kTables: the header layout plus TRASPORTO, VETTORE, COLLI, PESO,
// DATARIT and ORARIT (Character 5) before NOTE.
inline constexpr FieldSpec kDdtcliFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::NUMERO, FieldType::Numeric, 5, 0},
    {fields::DATA, FieldType::Date, 8, 0},
    {fields::CLIENTE, FieldType::Character, 35, 0},
    {fields::RAGSOC1, FieldType::Character, 35, 0},
    {fields::RAGSOC2, FieldType::Character, 35, 0},
    {fields::RAGSOC3, FieldType::Character, 35, 0},
    {fields::TITOLO, FieldType::Character, 20, 0},
    {fields::INDIRIZZO, FieldType::Character, 35, 0},
    {fields::CITTA, FieldType::Character, 30, 0},
    {fields::CAP, FieldType::Character, 5, 0},
    {fields::PROVINCIA, FieldType::Character, 2, 0},
    {fields::PARTIVA, FieldType::Character, 11, 0},
    {fields::CODFISC, FieldType::Character, 16, 0},
    {fields::REFERENTE, FieldType::Character, 35, 0},
    {fields::PAGAMENTO, FieldType::Character, 35, 0},
    {fields::ALIQIVA, FieldType::Numeric, 2, 0},
    {fields::TRASPORTO, FieldType::Character, 15, 0},
    {fields::VETTORE, FieldType::Character, 35, 0},
    {fields::COLLI, FieldType::Numeric, 2, 0},
    {fields::PESO, FieldType::Character, 10, 0},
    {fields::DATARIT, FieldType::Date, 8, 0},
    {fields::ORARIT, FieldType::Character, 5, 0},
    {fields::NOTE, FieldType::Memo, 10, 0},
};

// Ten fields: DDT as Character 10 key, then ORDDETT, Character 10, last.
inline constexpr FieldSpec kDdtclidFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::DDT, FieldType::Character, 10, 0},
    {fields::QUANTITA, FieldType::Numeric, 5, 0},
    {fields::PRODOTTO, FieldType::Character, 35, 0},
    {fields::DESCRIZ, FieldType::Memo, 10, 0},
    {fields::UNITA, FieldType::Character, 2, 0},
    {fields::PREZZO, FieldType::Numeric, 11, 2},
    {fields::SCONTO, FieldType::Numeric, 2, 0},
    {fields::ALIQIVA, FieldType::Numeric, 2, 0},
    {fields::ORDDETT, FieldType::Character, 10, 0},
};

// Twenty-one fields: seventeen header fields, then ACCOMP, PAGATO, DATAPAG and NOTE.
inline constexpr FieldSpec kFattcliFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::NUMERO, FieldType::Numeric, 5, 0},
    {fields::DATA, FieldType::Date, 8, 0},
    {fields::CLIENTE, FieldType::Character, 35, 0},
    {fields::RAGSOC1, FieldType::Character, 35, 0},
    {fields::RAGSOC2, FieldType::Character, 35, 0},
    {fields::RAGSOC3, FieldType::Character, 35, 0},
    {fields::TITOLO, FieldType::Character, 20, 0},
    {fields::INDIRIZZO, FieldType::Character, 35, 0},
    {fields::CITTA, FieldType::Character, 30, 0},
    {fields::CAP, FieldType::Character, 5, 0},
    {fields::PROVINCIA, FieldType::Character, 2, 0},
    {fields::PARTIVA, FieldType::Character, 11, 0},
    {fields::CODFISC, FieldType::Character, 16, 0},
    {fields::REFERENTE, FieldType::Character, 35, 0},
    {fields::PAGAMENTO, FieldType::Character, 35, 0},
    {fields::ALIQIVA, FieldType::Numeric, 2, 0},
    {fields::ACCOMP, FieldType::Logical, 1, 0},
    {fields::PAGATO, FieldType::Logical, 1, 0},
    {fields::DATAPAG, FieldType::Date, 8, 0},
    {fields::NOTE, FieldType::Memo, 10, 0},
};

// Eleven fields, ending with AGENTE and ORDDETT.
inline constexpr FieldSpec kFattclidFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::FATTURA, FieldType::Character, 10, 0},
    {fields::QUANTITA, FieldType::Numeric, 5, 0},
    {fields::PRODOTTO, FieldType::Character, 35, 0},
    {fields::DESCRIZ, FieldType::Memo, 10, 0},
    {fields::UNITA, FieldType::Character, 2, 0},
    {fields::PREZZO, FieldType::Numeric, 11, 2},
    {fields::SCONTO, FieldType::Numeric, 2, 0},
    {fields::ALIQIVA, FieldType::Numeric, 2, 0},
    {fields::AGENTE, FieldType::Character, 35, 0},
    {fields::ORDDETT, FieldType::Character, 10, 0},
};

// Eighteen fields, the same layout as kOrdiforFields with CLIENTE in the fourth slot.
inline constexpr FieldSpec kNotecliFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::NUMERO, FieldType::Numeric, 5, 0},
    {fields::DATA, FieldType::Date, 8, 0},
    {fields::CLIENTE, FieldType::Character, 35, 0},
    {fields::RAGSOC1, FieldType::Character, 35, 0},
    {fields::RAGSOC2, FieldType::Character, 35, 0},
    {fields::RAGSOC3, FieldType::Character, 35, 0},
    {fields::TITOLO, FieldType::Character, 20, 0},
    {fields::INDIRIZZO, FieldType::Character, 35, 0},
    {fields::CITTA, FieldType::Character, 30, 0},
    {fields::CAP, FieldType::Character, 5, 0},
    {fields::PROVINCIA, FieldType::Character, 2, 0},
    {fields::PARTIVA, FieldType::Character, 11, 0},
    {fields::CODFISC, FieldType::Character, 16, 0},
    {fields::REFERENTE, FieldType::Character, 35, 0},
    {fields::PAGAMENTO, FieldType::Character, 35, 0},
    {fields::ALIQIVA, FieldType::Numeric, 2, 0},
    {fields::NOTE, FieldType::Memo, 10, 0},
};

// Ten fields keyed by NOTA; it has AGENTE but, unlike kFattclidFields, no ORDDETT.
inline constexpr FieldSpec kNoteclidFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::NOTA, FieldType::Character, 10, 0},
    {fields::QUANTITA, FieldType::Numeric, 5, 0},
    {fields::PRODOTTO, FieldType::Character, 35, 0},
    {fields::DESCRIZ, FieldType::Memo, 10, 0},
    {fields::UNITA, FieldType::Character, 2, 0},
    {fields::PREZZO, FieldType::Numeric, 11, 2},
    {fields::SCONTO, FieldType::Numeric, 2, 0},
    {fields::ALIQIVA, FieldType::Numeric, 2, 0},
    {fields::AGENTE, FieldType::Character, 35, 0},
};

// Seven fields; DESCRIZ is Character 35 here, not Memo, and IMPONIB is Numeric 11, 2.
inline constexpr FieldSpec kPrimanotaFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::DATA, FieldType::Date, 8, 0},
    {fields::CONTO, FieldType::Character, 7, 0},
    {fields::DESCRIZ, FieldType::Character, 35, 0},
    {fields::IMPONIB, FieldType::Numeric, 11, 2},
    {fields::ALIQIVA, FieldType::Numeric, 2, 0},
    {fields::NOTE, FieldType::Memo, 10, 0},
};

// Eighteen fields with the same layout as kFornitoriFields, VETTORE in second place.
inline constexpr FieldSpec kVettoriFields[] = {
    {fields::CODICE, FieldType::Character, 10, 0},
    {fields::VETTORE, FieldType::Character, 35, 0},
    {fields::RAGSOC1, FieldType::Character, 35, 0},
    {fields::RAGSOC2, FieldType::Character, 35, 0},
    {fields::RAGSOC3, FieldType::Character, 35, 0},
    {fields::TITOLO, FieldType::Character, 20, 0},
    {fields::INDIRIZZO, FieldType::Character, 35, 0},
    {fields::CITTA, FieldType::Character, 30, 0},
    {fields::CAP, FieldType::Character, 5, 0},
    {fields::PROVINCIA, FieldType::Character, 2, 0},
    {fields::TELEFONO, FieldType::Character, 35, 0},
    {fields::EMAIL, FieldType::Character, 60, 0},
    {fields::PARTIVA, FieldType::Character, 11, 0},
    {fields::CODFISC, FieldType::Character, 16, 0},
    {fields::REFERENTE, FieldType::Character, 35, 0},
    {fields::PAGAMENTO, FieldType::Character, 35, 0},
    {fields::BANCA, FieldType::Memo, 10, 0},
    {fields::NOTE, FieldType::Memo, 10, 0},
};

// Two fields and no index file; kTables lists it last.
inline constexpr FieldSpec kParametriFields[] = {
    {fields::MITTENTE, FieldType::Character, 60, 0},
    {fields::ALIQIVA, FieldType::Numeric, 2, 0},
};

// Three fields; this table is reached through kUsersTable, never through kTables.
inline constexpr FieldSpec kUsersFields[] = {
    {fields::USERID, FieldType::Character, 20, 0},
    {fields::PASSWD, FieldType::Character, 20, 0},
    {fields::LEVEL, FieldType::Numeric, 1, 0},
};

// The key sorts by the upper-cased name, so case differences do not change the order;
// storedKeyText gives "UPPER( fornitore )".
inline constexpr IndexSpec kFornitoriIndexes[] = {
    {indexes::FORNITORI, tables::FORNITORI, "UPPER( FIELD -> fornitore )", kNotDeleted},
};

// Rows group by the 10-character fornitore as stored, then sort by upper-cased product name within
// it.
inline constexpr IndexSpec kListforIndexes[] = {
    {indexes::LISTFOR, tables::LISTFOR, "FIELD -> fornitore + UPPER( FIELD -> prodotto )", kNotDeleted},
};

// Case-insensitive order by cliente.
inline constexpr IndexSpec kClientiIndexes[] = {
    {indexes::CLIENTI, tables::CLIENTI, "UPPER( FIELD -> cliente )", kNotDeleted},
};

// Groups by cliente as stored, then sorts case-insensitively by prodotto.
inline constexpr IndexSpec kListcliIndexes[] = {
    {indexes::LISTCLI, tables::LISTCLI, "FIELD -> cliente + UPPER( FIELD -> prodotto )", kNotDeleted},
};

// Case-insensitive order by agente.
inline constexpr IndexSpec kAgentiIndexes[] = {
    {indexes::AGENTI, tables::AGENTI, "UPPER( FIELD -> agente )", kNotDeleted},
};

// Groups by the one-character tipo, then sorts case-insensitively by prodotto.
inline constexpr IndexSpec kMagazzinoIndexes[] = {
    {indexes::MAGAZZINO, tables::MAGAZZINO, "FIELD -> tipo + UPPER( FIELD -> prodotto )", kNotDeleted},
};

// The 4-character year followed by the number text, so rows order by year and then number.
inline constexpr IndexSpec kOrdiforIndexes[] = {
    {indexes::ORDIFOR, tables::ORDIFOR, "STR( YEAR( FIELD -> data ), 4 ) + STR( FIELD -> numero )", kNotDeleted},
};

// Keyed on the Character 10 ordine field alone.
inline constexpr IndexSpec kOrdifordIndexes[] = {
    {indexes::ORDIFORD, tables::ORDIFORD, "FIELD -> ordine", kNotDeleted},
};

// Keyed on the date alone, so several rows may share one key.
inline constexpr IndexSpec kDdtforIndexes[] = {
    {indexes::DDTFOR, tables::DDTFOR, "FIELD -> data", kNotDeleted},
};

// Keyed on the Character 10 ddt field.
inline constexpr IndexSpec kDdtfordIndexes[] = {
    {indexes::DDTFORD, tables::DDTFORD, "FIELD -> ddt", kNotDeleted},
};

// Keyed on the date alone, like DDTFOR.
inline constexpr IndexSpec kFattforIndexes[] = {
    {indexes::FATTFOR, tables::FATTFOR, "FIELD -> data", kNotDeleted},
};

// Keyed on the Character 10 fattura field.
inline constexpr IndexSpec kFattfordIndexes[] = {
    {indexes::FATTFORD, tables::FATTFORD, "FIELD -> fattura", kNotDeleted},
};

// Two index files for one table: year and number first, codice second.
inline constexpr IndexSpec kOrdicliIndexes[] = {
    {indexes::ORDICLI, tables::ORDICLI, "STR( YEAR( FIELD -> data ), 4 ) + STR( FIELD -> numero )", kNotDeleted},
    {indexes::ORDICLI2, tables::ORDICLI, "FIELD -> codice", kNotDeleted},
};

// Two index files: ordine first, codice second.
inline constexpr IndexSpec kOrdiclidIndexes[] = {
    {indexes::ORDICLID, tables::ORDICLID, "FIELD -> ordine", kNotDeleted},
    {indexes::ORDICLID2, tables::ORDICLID, "FIELD -> codice", kNotDeleted},
};

// Year-and-number key, as for ORDIFOR.
inline constexpr IndexSpec kDdtcliIndexes[] = {
    {indexes::DDTCLI, tables::DDTCLI, "STR( YEAR( FIELD -> data ), 4 ) + STR( FIELD -> numero )", kNotDeleted},
};

// Keyed on the Character 10 ddt field.
inline constexpr IndexSpec kDdtclidIndexes[] = {
    {indexes::DDTCLID, tables::DDTCLID, "FIELD -> ddt", kNotDeleted},
};

// Year-and-number key, as for ORDIFOR.
inline constexpr IndexSpec kFattcliIndexes[] = {
    {indexes::FATTCLI, tables::FATTCLI, "STR( YEAR( FIELD -> data ), 4 ) + STR( FIELD -> numero )", kNotDeleted},
};

// Keyed on the Character 10 fattura field.
inline constexpr IndexSpec kFattclidIndexes[] = {
    {indexes::FATTCLID, tables::FATTCLID, "FIELD -> fattura", kNotDeleted},
};

// Year-and-number key, as for ORDIFOR.
inline constexpr IndexSpec kNotecliIndexes[] = {
    {indexes::NOTECLI, tables::NOTECLI, "STR( YEAR( FIELD -> data ), 4 ) + STR( FIELD -> numero )", kNotDeleted},
};

// Keyed on the Character 10 nota field.
inline constexpr IndexSpec kNoteclidIndexes[] = {
    {indexes::NOTECLID, tables::NOTECLID, "FIELD -> nota", kNotDeleted},
};

// Keyed on the date alone.
inline constexpr IndexSpec kPrimanotaIndexes[] = {
    {indexes::PRIMANOTA, tables::PRIMANOTA, "FIELD -> data", kNotDeleted},
};

// Case-insensitive order by vettore.
inline constexpr IndexSpec kVettoriIndexes[] = {
    {indexes::VETTORI, tables::VETTORI, "UPPER( FIELD -> vettore )", kNotDeleted},
};

// Keyed on userid as stored, so userid order is case-sensitive.
inline constexpr IndexSpec kUsersIndexes[] = {
    {indexes::USERS, tables::USERS, "FIELD -> userid", kNotDeleted},
};

// The tables the archive check creates and keeps up to date, in its order.
inline constexpr TableSpec kTables[] = {
    {tables::FORNITORI, kFornitoriFields, kFornitoriIndexes},
    {tables::LISTFOR, kListforFields, kListforIndexes},
    {tables::CLIENTI, kClientiFields, kClientiIndexes},
    {tables::LISTCLI, kListcliFields, kListcliIndexes},
    {tables::AGENTI, kAgentiFields, kAgentiIndexes},
    {tables::MAGAZZINO, kMagazzinoFields, kMagazzinoIndexes},
    {tables::ORDIFOR, kOrdiforFields, kOrdiforIndexes},
    {tables::ORDIFORD, kOrdifordFields, kOrdifordIndexes},
    {tables::DDTFOR, kDdtforFields, kDdtforIndexes},
    {tables::DDTFORD, kDdtfordFields, kDdtfordIndexes},
    {tables::FATTFOR, kFattforFields, kFattforIndexes},
    {tables::FATTFORD, kFattfordFields, kFattfordIndexes},
    {tables::ORDICLI, kOrdicliFields, kOrdicliIndexes},
    {tables::ORDICLID, kOrdiclidFields, kOrdiclidIndexes},
    {tables::DDTCLI, kDdtcliFields, kDdtcliIndexes},
    {tables::DDTCLID, kDdtclidFields, kDdtclidIndexes},
    {tables::FATTCLI, kFattcliFields, kFattcliIndexes},
    {tables::FATTCLID, kFattclidFields, kFattclidIndexes},
    {tables::NOTECLI, kNotecliFields, kNotecliIndexes},
    {tables::NOTECLID, kNoteclidFields, kNoteclidIndexes},
    {tables::PRIMANOTA, kPrimanotaFields, kPrimanotaIndexes},
    {tables::VETTORI, kVettoriFields, kVettoriIndexes},
    {tables::PARAMETRI, kParametriFields, {}},
};

// The user table: not created by the archive check; its index is rebuilt by a restore.
inline constexpr TableSpec kUsersTable = {tables::USERS, kUsersFields, kUsersIndexes};

// Twenty-three: twenty-two tables with index files plus PARAMETRI.
inline constexpr std::size_t kTableCount = std::size(kTables);
// Twenty tables with one index file, plus two each for ORDICLI and ORDICLID; adding or removing an
// index means changing this number.
inline constexpr std::size_t kIndexCount = 24;

// Every index file of the archive check, table by table in list order.
inline constexpr std::array<IndexSpec, kIndexCount> kIndexes = [] {
    // Value-initialized, then every slot is overwritten when the index count matches.
    std::array<IndexSpec, kIndexCount> all{};
    std::size_t n = 0;
    // Goes through kTables in list order, so kIndexes follows that order and leaves out the user
    // table's index.
    for (const auto& table : kTables)
        for (const auto& index : table.indexes)
            all.at(n++) = index;  // more indexes than kIndexCount fails to compile
    // A throw during constant evaluation stops compilation, as at() past the end does, so the
    // count must equal the total exactly.
    if (n != kIndexCount)
        throw "the tables hold fewer indexes than kIndexCount";
    // Returned by value into the constexpr kIndexes, built once at compile time.
    return all;
}();

} // namespace bora::data
