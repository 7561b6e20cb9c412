// SPDX-License-Identifier: MIT
// A temporary data folder with the program's tables built from the schema, for the lookup tests.
#include "common/lookups/lookup_fixture.h"

#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/schema/schema.h"
#include "dbf/workspace/deleted_switch.h"

namespace bora::common::test {

namespace {

// An unknown name throws, so a misspelt table fails the test rather than creating a table that is
// not in the schema.
const data::TableSpec& specOf(std::string_view table)
{
    const data::TableSpec* spec = data::findTable(table);
    if (!spec)
        throw std::invalid_argument("no such table in the schema");
    return *spec;
}

// The table is created by its bare name in the current folder, which SetUp has made the temporary
// one.
void createFromSchema(const data::TableSpec& spec)
{
    auto& ws = data::workspace();
    std::vector<dbf::table::FieldDef> fields;
    for (const data::FieldSpec& f : spec.fields)
        fields.push_back({std::string(f.name), data::typeLetter(f.type), f.length, f.decimals, 0});
    ws.createTable(std::string(spec.name), fields);
    data::DBOPEN(true, "", std::string(spec.name), {}, false);
    auto& area = ws.currentArea();
    // Every index file in the schema is created while the table is open, so later writes can keep
    // them up to date.
    for (const data::IndexSpec& index : spec.indexes)
        data::orderSet(area).create(data::indexFileName(index.name), std::string(index.key),
                                    std::string(index.condition));
    // The table is closed again. fill reopens it through openForWriting.
    data::DBCLOSE();
}

// Opens table shared with all its index files, so that writes keep them up to date, and locks
// it whole (the lookup aliases of the test may have it open too).
dbf::workspace::WorkArea& openForWriting(const data::TableSpec& spec)
{
    data::DBOPEN(true, "", std::string(spec.name));
    // Every index file is added, not only the first, so each one is kept up to date by the
    // appends.
    for (const data::IndexSpec& index : spec.indexes)
        data::ORDADD(std::string(index.name));
    data::DBLOCK(false);
    return data::workspace().currentArea();
}

} // namespace

void LookupFixture::SetUp()
{
    // SetUp stops here when the temporary folder could not be made.
    ASSERT_TRUE(m_dir.isValid());
    // The previous folder is saved before the change, so TearDown can return to it.
    m_previous = std::filesystem::current_path();
    // From here on, relative table names in fill and DBOPEN resolve inside the temporary folder.
    std::filesystem::current_path(m_dir.path().toStdString());
    dbf::workspace::setDeletedHidden(true);
}

void LookupFixture::TearDown()
{
    // Every area is closed before the folder is left, so no table stays open in a folder about to
    // be removed.
    data::workspace().closeAll();
    // Area 1 is selected, so the next test starts from the same current area.
    data::workspace().select(1);
    dbf::workspace::setDeletedHidden(false);
    std::filesystem::current_path(m_previous);
}

void LookupFixture::fill(std::string_view table, const std::vector<Row>& rows)
{
    const data::TableSpec& spec = specOf(table);
    // The table is created only when its file is missing. A second fill of the same table appends
    // to the records already there.
    if (!std::filesystem::exists(data::tableFileName(table)))
        createFromSchema(spec);
    // The guard is created before openForWriting changes the current area.
    dbf::workspace::AreaGuard guard(data::workspace());
    auto& area = openForWriting(spec);
    for (const Row& row : rows) {
        area.append();
        // Fields not named in the row are not written.
        for (const auto& [field, value] : row)
            area.putField(field, value);
        area.commit();
    }
    // This closes the current area, which is the one openForWriting opened.
    data::DBCLOSE();
}

void LookupFixture::deleteWhere(std::string_view table, std::string_view field, std::string_view text)
{
    dbf::workspace::AreaGuard guard(data::workspace());
    auto& area = openForWriting(specOf(table));
    for (area.goTop(); !area.eof(); area.skip(1))
        if (area.fieldValue(field).text().starts_with(text))
            area.deleteRecord();
    data::DBCLOSE();
}

void LookupFixture::openAlias(std::string_view table, std::string_view index, std::string_view alias)
{
    // An empty fill creates a missing table, with its index files, before it is opened.
    if (!std::filesystem::exists(data::tableFileName(table)))
        fill(table, {});
    data::DBOPEN(true, "", std::string(table), std::string(alias));
    // The named index file is the one added to the new alias.
    data::ORDADD(std::string(index));
}

void LookupFixture::openAllAliases()
{
    namespace t = data::tables;
    namespace i = data::indexes;
    // These seven aliases are opened in this order. From an empty workspace they take areas 1 to
    // 7, which choice_lists_test relies on.
    openAlias(t::FORNITORI, i::FORNITORI, "FORNITORI_");
    openAlias(t::LISTFOR, i::LISTFOR, "LISTFOR_");
    openAlias(t::CLIENTI, i::CLIENTI, "CLIENTI_");
    openAlias(t::LISTCLI, i::LISTCLI, "LISTCLI_");
    openAlias(t::MAGAZZINO, i::MAGAZZINO, "MAGAZZINO_");
    openAlias(t::AGENTI, i::AGENTI, "AGENTI_");
    // ORDICLI is opened by its ORDICLI2 index, the code order the header names.
    openAlias(t::ORDICLI, i::ORDICLI2, "ORDICLI_");
}

// Suppliers 1 ROSSI SRL and 2 Bianchi Spa with their price lists; customers 1 VERDI SNC (open
// price list) and 2 Neri (exclusive); products and services, "Pulizia" being both; three
// agents; one customer order; default VAT rate 21 (so that it differs from every record's 22).
void LookupFixture::fillSample()
{
    namespace f = data::fields;
    using bora::Value;
    const auto yes = Value(true);
    const auto no = Value(false);
    fill(data::tables::FORNITORI,
         {{{f::CODICE, code(1)}, {f::FORNITORE, "ROSSI SRL"}, {f::RAGSOC1, "Rossi S.r.l."},
           {f::CITTA, "Milano"}, {f::PAGAMENTO, "30 giorni data fattura FM"}},
          {{f::CODICE, code(2)}, {f::FORNITORE, "Bianchi Spa"}, {f::PAGAMENTO, "Rimessa diretta"}}});
    // FORNITORE here holds the supplier's code, not its name. Row 4 repeats "Vite M6" in lower
    // case under another supplier, for the case-insensitive merge.
    fill(data::tables::LISTFOR,
         {{{f::CODICE, code(1)}, {f::FORNITORE, code(1)}, {f::PRODOTTO, "Vite M6"}, {f::DESCRIZ, "Vite zincata"},
           {f::UNITA, "Pz"}, {f::PREZZO, 0.12}, {f::SCONTO, 5}, {f::ALIQIVA, 22}, {f::SERVIZIO, no}},
          {{f::CODICE, code(2)}, {f::FORNITORE, code(1)}, {f::PRODOTTO, "Trasporto"}, {f::DESCRIZ, "Consegna"},
           {f::PREZZO, 30.0}, {f::ALIQIVA, 10}, {f::SERVIZIO, yes}},
          {{f::CODICE, code(3)}, {f::FORNITORE, code(2)}, {f::PRODOTTO, "Bullone"}, {f::PREZZO, 0.5},
           {f::ALIQIVA, 22}, {f::SERVIZIO, no}},
          {{f::CODICE, code(4)}, {f::FORNITORE, code(2)}, {f::PRODOTTO, "vite m6"}, {f::PREZZO, 0.11},
           {f::SERVIZIO, no}},
          {{f::CODICE, code(5)}, {f::FORNITORE, code(2)}, {f::PRODOTTO, "Montaggio"}, {f::SERVIZIO, yes}}});
    // LISTESC is the exclusive flag: off for Verdi, on for Neri.
    fill(data::tables::CLIENTI,
         {{{f::CODICE, code(1)}, {f::CLIENTE, "VERDI SNC"}, {f::RAGSOC1, "Verdi s.n.c."}, {f::TITOLO, "Spett.le"},
           {f::INDIRIZZO, "Via Roma 1"}, {f::CITTA, "Torino"}, {f::CAP, "10100"}, {f::PROVINCIA, "TO"},
           {f::PARTIVA, "01234567890"}, {f::REFERENTE, "Sig. Verdi"}, {f::PAGAMENTO, "Rimessa diretta"},
           {f::LISTESC, no}},
          {{f::CODICE, code(2)}, {f::CLIENTE, "Neri"}, {f::PAGAMENTO, "60 giorni data fattura FM"}, {f::LISTESC, yes}}});
    // CLIENTE in the customer price list holds the customer's code.
    fill(data::tables::LISTCLI,
         {{{f::CODICE, code(1)}, {f::CLIENTE, code(1)}, {f::PRODOTTO, "Vite M6"}, {f::PREZZO, 0.20}, {f::SCONTO, 10},
           {f::SERVIZIO, no}},
          {{f::CODICE, code(2)}, {f::CLIENTE, code(2)}, {f::PRODOTTO, "Bullone"}, {f::PREZZO, 0.9}, {f::SERVIZIO, no}},
          {{f::CODICE, code(3)}, {f::CLIENTE, code(2)}, {f::PRODOTTO, "Installazione"}, {f::PREZZO, 80.0},
           {f::SERVIZIO, yes}}});
    // Pulizia is stored twice, as type P and as type S, so it appears in both groups of the lists.
    fill(data::tables::MAGAZZINO,
         {{{f::CODICE, code(1)}, {f::TIPO, "P"}, {f::PRODOTTO, "Vite M6"}, {f::DESCRIZ, "Vite"}, {f::UNITA, "Pz"},
           {f::PREZZO, 0.25}, {f::ALIQIVA, 22}, {f::GIACENZA, 100}, {f::SCORTA, 10}},
          {{f::CODICE, code(2)}, {f::TIPO, "P"}, {f::PRODOTTO, "Bullone"}, {f::PREZZO, 1.0}, {f::ALIQIVA, 10},
           {f::GIACENZA, 5}},
          {{f::CODICE, code(3)}, {f::TIPO, "S"}, {f::PRODOTTO, "Montaggio"}, {f::PREZZO, 40.0}, {f::ALIQIVA, 4}},
          {{f::CODICE, code(4)}, {f::TIPO, "P"}, {f::PRODOTTO, "Pulizia"}, {f::DESCRIZ, "Detergente"},
           {f::UNITA, "Pz"}, {f::PREZZO, 3.0}, {f::ALIQIVA, 22}, {f::GIACENZA, 7}},
          {{f::CODICE, code(5)}, {f::TIPO, "S"}, {f::PRODOTTO, "Pulizia"}, {f::DESCRIZ, "Servizio pulizia"},
           {f::UNITA, "Hr"}, {f::PREZZO, 50.0}, {f::ALIQIVA, 22}}});
    fill(data::tables::AGENTI,
         {{{f::CODICE, code(1)}, {f::AGENTE, "Zeta"}, {f::PROVVIG, 5}},
          {{f::CODICE, code(2)}, {f::AGENTE, "alfa"}, {f::PROVVIG, 7}},
          {{f::CODICE, code(3)}, {f::AGENTE, "Beta"}, {f::PROVVIG, 3}}});
    // Unlike the price lists, the order's CLIENTE holds the customer name, which CLIEORDC is
    // compared against.
    fill(data::tables::ORDICLI,
         {{{f::CODICE, code(1)}, {f::NUMERO, 7}, {f::DATA, *bora::Date::fromYmd(2026, 3, 10)},
           {f::CLIENTE, "VERDI SNC"}, {f::ALIQIVA, 22}}});
    fill(data::tables::PARAMETRI, {{{f::MITTENTE, "Ditta"}, {f::ALIQIVA, 21}}});
    // The aliases are opened last, once every table file exists and every fill has closed its own
    // area.
    openAllAliases();
}

std::string padded(std::string_view text, std::size_t width)
{
    std::string result(text);
    // A text at or past width is returned whole, never cut.
    if (result.size() < width)
        result.append(width - result.size(), ' ');
    return result;
}

std::string code(int number)
{
    const std::string digits = std::to_string(number);
    // Worked example: code(1) gives nine blanks and then "1".
    return std::string(10 - digits.size(), ' ') + digits;
}

} // namespace bora::common::test
