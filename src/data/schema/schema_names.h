// SPDX-License-Identifier: MIT
// The names of every table, index file and field of the data folder, written once.
#pragma once

#include <string_view>

// Modules name tables, index files and fields only through these constants, e.g.
// bora::data::tables::CLIENTI or bora::data::fields::RAGSOC1.
namespace bora::data {

namespace tables {
// Same text as indexes::FORNITORI, so tableFileName and indexFileName give FORNITORI.DBF and
// FORNITORI.NTX.
inline constexpr std::string_view FORNITORI = "FORNITORI";
inline constexpr std::string_view LISTFOR = "LISTFOR";
inline constexpr std::string_view CLIENTI = "CLIENTI";
inline constexpr std::string_view LISTCLI = "LISTCLI";
inline constexpr std::string_view AGENTI = "AGENTI";
inline constexpr std::string_view MAGAZZINO = "MAGAZZINO";
inline constexpr std::string_view ORDIFOR = "ORDIFOR";
inline constexpr std::string_view ORDIFORD = "ORDIFORD";
inline constexpr std::string_view DDTFOR = "DDTFOR";
inline constexpr std::string_view DDTFORD = "DDTFORD";
inline constexpr std::string_view FATTFOR = "FATTFOR";
inline constexpr std::string_view FATTFORD = "FATTFORD";
inline constexpr std::string_view ORDICLI = "ORDICLI";
inline constexpr std::string_view ORDICLID = "ORDICLID";
inline constexpr std::string_view DDTCLI = "DDTCLI";
inline constexpr std::string_view DDTCLID = "DDTCLID";
inline constexpr std::string_view FATTCLI = "FATTCLI";
inline constexpr std::string_view FATTCLID = "FATTCLID";
inline constexpr std::string_view NOTECLI = "NOTECLI";
inline constexpr std::string_view NOTECLID = "NOTECLID";
inline constexpr std::string_view PRIMANOTA = "PRIMANOTA";
inline constexpr std::string_view VETTORI = "VETTORI";
// The one table in kTables that has no index file.
inline constexpr std::string_view PARAMETRI = "PARAMETRI";
// Kept out of kTables; findTable still reaches it through kUsersTable.
inline constexpr std::string_view USERS = "USERS";
} // namespace tables

namespace indexes {
// Each name here is also an index file name: indexFileName adds the .NTX extension.
inline constexpr std::string_view FORNITORI = "FORNITORI";
inline constexpr std::string_view LISTFOR = "LISTFOR";
inline constexpr std::string_view CLIENTI = "CLIENTI";
inline constexpr std::string_view LISTCLI = "LISTCLI";
inline constexpr std::string_view AGENTI = "AGENTI";
inline constexpr std::string_view MAGAZZINO = "MAGAZZINO";
inline constexpr std::string_view ORDIFOR = "ORDIFOR";
inline constexpr std::string_view ORDIFORD = "ORDIFORD";
inline constexpr std::string_view DDTFOR = "DDTFOR";
inline constexpr std::string_view DDTFORD = "DDTFORD";
inline constexpr std::string_view FATTFOR = "FATTFOR";
inline constexpr std::string_view FATTFORD = "FATTFORD";
inline constexpr std::string_view ORDICLI = "ORDICLI";
// Second index file of ORDICLI, keyed on codice; no table has this name.
inline constexpr std::string_view ORDICLI2 = "ORDICLI2";
inline constexpr std::string_view ORDICLID = "ORDICLID";
// Second index file of ORDICLID, also keyed on codice.
inline constexpr std::string_view ORDICLID2 = "ORDICLID2";
inline constexpr std::string_view DDTCLI = "DDTCLI";
inline constexpr std::string_view DDTCLID = "DDTCLID";
inline constexpr std::string_view FATTCLI = "FATTCLI";
inline constexpr std::string_view FATTCLID = "FATTCLID";
inline constexpr std::string_view NOTECLI = "NOTECLI";
inline constexpr std::string_view NOTECLID = "NOTECLID";
inline constexpr std::string_view PRIMANOTA = "PRIMANOTA";
inline constexpr std::string_view VETTORI = "VETTORI";
// Indexes the user table on userid; findIndex reaches it through kUsersTable, not kIndexes.
inline constexpr std::string_view USERS = "USERS";
} // namespace indexes

namespace fields {
// Logical 1 in FATTFOR and FATTCLI.
inline constexpr std::string_view ACCOMP = "ACCOMP";
// Character 35 in AGENTI, whose index sorts on UPPER of it, and in ORDICLI, FATTCLID and NOTECLID.
inline constexpr std::string_view AGENTE = "AGENTE";
inline constexpr std::string_view AGGGIA = "AGGGIA";
// Numeric 2 in most tables, PARAMETRI included.
inline constexpr std::string_view ALIQIVA = "ALIQIVA";
inline constexpr std::string_view BANCA = "BANCA";
inline constexpr std::string_view CAP = "CAP";
inline constexpr std::string_view CITTA = "CITTA";
// Character 35 in CLIENTI and the customer document headers, but 10 in LISTCLI, where it leads the
// index key.
inline constexpr std::string_view CLIENTE = "CLIENTE";
inline constexpr std::string_view CODFISC = "CODFISC";
// Character 10 and the first field of every table in kTables except PARAMETRI; ORDICLI2 and
// ORDICLID2 index it.
inline constexpr std::string_view CODICE = "CODICE";
inline constexpr std::string_view COLLI = "COLLI";
// Character 7, only in PRIMANOTA.
inline constexpr std::string_view CONTO = "CONTO";
// Date 8; its YEAR is the first part of the year-and-number index keys.
inline constexpr std::string_view DATA = "DATA";
inline constexpr std::string_view DATAPAG = "DATAPAG";
inline constexpr std::string_view DATARIT = "DATARIT";
// Character 10 in DDTFORD and DDTCLID, which index it, but Logical 1 in ORDICLID: one name, two
// types.
inline constexpr std::string_view DDT = "DDT";
// Memo in the detail and price-list tables, but Character 35 in PRIMANOTA.
inline constexpr std::string_view DESCRIZ = "DESCRIZ";
inline constexpr std::string_view EMAIL = "EMAIL";
inline constexpr std::string_view EVASO = "EVASO";
// Character 10 in FATTFORD and FATTCLID, which index it, but Logical 1 in ORDICLID.
inline constexpr std::string_view FATTURA = "FATTURA";
// Character 35 in FORNITORI and the supplier document headers, but 10 in LISTFOR.
inline constexpr std::string_view FORNITORE = "FORNITORE";
inline constexpr std::string_view GIACENZA = "GIACENZA";
// Numeric 11, 2 like PREZZO, only in PRIMANOTA.
inline constexpr std::string_view IMPONIB = "IMPONIB";
inline constexpr std::string_view INDIRIZZO = "INDIRIZZO";
// Numeric 1, only in USERS.
inline constexpr std::string_view LEVEL = "LEVEL";
inline constexpr std::string_view LISTESC = "LISTESC";
inline constexpr std::string_view MITTENTE = "MITTENTE";
inline constexpr std::string_view NOTA = "NOTA";
inline constexpr std::string_view NOTE = "NOTE";
// Numeric 5 in most headers, but 10 in DDTFOR and FATTFOR.
inline constexpr std::string_view NUMERO = "NUMERO";
inline constexpr std::string_view ORARIT = "ORARIT";
// Character 10 in DDTCLID and FATTCLID.
inline constexpr std::string_view ORDDETT = "ORDDETT";
inline constexpr std::string_view ORDINE = "ORDINE";
inline constexpr std::string_view PAGAMENTO = "PAGAMENTO";
inline constexpr std::string_view PAGATO = "PAGATO";
inline constexpr std::string_view PARTIVA = "PARTIVA";
// Character 20, only in USERS.
inline constexpr std::string_view PASSWD = "PASSWD";
// Character 10, not Numeric, in DDTCLI.
inline constexpr std::string_view PESO = "PESO";
// Numeric 11, 2 wherever it appears.
inline constexpr std::string_view PREZZO = "PREZZO";
inline constexpr std::string_view PRODOTTO = "PRODOTTO";
inline constexpr std::string_view PROVINCIA = "PROVINCIA";
inline constexpr std::string_view PROVVIG = "PROVVIG";
inline constexpr std::string_view QUANTITA = "QUANTITA";
inline constexpr std::string_view RAGSOC1 = "RAGSOC1";
inline constexpr std::string_view RAGSOC2 = "RAGSOC2";
inline constexpr std::string_view RAGSOC3 = "RAGSOC3";
inline constexpr std::string_view REFERENTE = "REFERENTE";
inline constexpr std::string_view SCONTO = "SCONTO";
inline constexpr std::string_view SCORTA = "SCORTA";
inline constexpr std::string_view SERVIZIO = "SERVIZIO";
inline constexpr std::string_view TELEFONO = "TELEFONO";
// Character 1 in MAGAZZINO, where it leads the index key; extension::TIPO has the same text.
inline constexpr std::string_view TIPO = "TIPO";
inline constexpr std::string_view TITOLO = "TITOLO";
inline constexpr std::string_view TRASPORTO = "TRASPORTO";
inline constexpr std::string_view UNITA = "UNITA";
// Character 20; the USERS index is keyed on it.
inline constexpr std::string_view USERID = "USERID";
// Character 35 in VETTORI, indexed there by UPPER of it, and in DDTCLI.
inline constexpr std::string_view VETTORE = "VETTORE";
} // namespace fields

} // namespace bora::data
