// SPDX-License-Identifier: MIT
// What one kind of document (order, delivery note, invoice...) is made of: its tables, its
// counterpart, its numbering, which rows move stock, the order rows it takes over, its messages.
#pragma once

#include "core/value.h"
#include "data/schema/schema_names.h"

#include <functional>
#include <span>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace bora::dbf::workspace {
class WorkArea;
}

namespace bora::documents {

// The 11 name-and-address values copied from the counterpart into the header (ADATICLI,
// ADATIFOR), in the order of kSnapshotFields.
using CounterpartData = std::vector<std::string> (*)(std::string_view name);

// The other party of a kind's documents, a customer or a supplier, and what the documents take
// from it: the lookup list of the header editor and of the search, its payment terms, its code
// and price list for the rows, the title of its column.
struct Counterpart {
    std::string_view headerField;    // the header field naming it: CLIENTE, FORNITORE
    std::string_view table;          // the lookup list's table, index and field: CLIENTI, CLIENTI,
    std::string_view index;          // CLIENTE (the lookup aliases CLIENTI_... are opened by the
    std::string_view nameField;      // list window)
    std::string_view columnTitle;    // "CLIENTE"
    CounterpartData data = nullptr;  // ADATICLI
    std::string_view updateQuestion; // UTF-8: "Aggiorno i dati del cliente?"
    // Whether a saved header copies the counterpart's name and address.
    bool copiesAddress = true;
    std::string (*paymentTerms)(std::string_view name) = nullptr;  // PAGACLIE
    std::string (*code)(std::string_view name) = nullptr;          // CODICLIE
    // The row editor's product list for the counterpart (ALISTCLI).
    std::vector<std::string> (*products)(std::string_view name, bool productsOnly) = nullptr;
    // The row's price and discount for the counterpart's code and a product (PREZLISC, SCONLISC).
    double (*price)(std::string_view code, std::string_view product) = nullptr;
    double (*discount)(std::string_view code, std::string_view product) = nullptr;
    // The row's description, unit and VAT rate for the counterpart's code and a product (DESCLISF,
    // UNITLISF, IVALISF); null: the product file's (DESCMAGA, UNITMAGA, IVAMAGA).
    std::string (*description)(std::string_view code, std::string_view product) = nullptr;
    std::string (*unit)(std::string_view code, std::string_view product) = nullptr;
    double (*rate)(std::string_view code, std::string_view product) = nullptr;
    // Whether a stock movement passes the counterpart's code to AGGMAG, so that a product bought
    // for the first time takes the supplier's terms.
    bool codeToStock = false;
};

// How documents get their NUMERO.
enum class Numbering {
    // Counted per calendar year (PROSNUM) under the header table's lock, the dates never
    // decreasing as the numbers grow; only the last document of a year may be deleted.
    PerYear,
    // Typed by the person (the counterpart's own number); no sequence, any document may go.
    Typed
};

// What saving one row does to the stock of its product.
struct RowStock {
    double sign = 0.0;     // +1 the quantity comes in, -1 it goes out, 0 the row moves nothing
    bool checked = false;  // the stock check runs before a save takes goods out
};

// Decides for a row naming product in the document whose header is current in header. The
// rule must not move stock for a name that is not a product of MAGAZZINO.
using StockRule = RowStock (*)(dbf::workspace::WorkArea& header, std::string_view product);

// Customer order rows taken over into the kind's rows: the row field keeping the order row's
// CODICE, the order row's flag the transfer sets (DDT, FATTURA) and the alias under which the
// document list opens the order rows for clearing it.
struct OrderLink {
    std::string_view rowField;  // ORDDETT; empty: the kind takes over no order rows
    std::string_view flag;
};

// What an edit of a header does beyond writing its fields, decided under the header's locks from
// the values stored then (never from those the editor opened with): a refusal (its message, UTF-8;
// nothing is written), or a step run after the write is committed, the locks still held (the
// stock that follows a header flag).
struct HeaderEdit {
    std::string refusal;
    std::function<void()> afterWrite;
};

// The header fields an edit writes: PAGAMENTO, the kind's own, NUMERO when typed.
using HeaderFields = std::span<const std::pair<std::string_view, bora::Value>>;

// Decides a header edit for the stored header (current record of header, locked and read afresh),
// the counterpart and fields about to be written.
using HeaderEditRule = HeaderEdit (*)(dbf::workspace::WorkArea& header, std::string_view counterpart,
                                      HeaderFields fields);

// Every kind is one constant of this type; the shared operations (numbering, header save,
// totals, row save, deletion, transfer) read it and do nothing particular to a kind themselves.
struct DocumentKind {
    // Header table and its index files; the first is the year-and-number tag that orders the
    // document list ("STR( YEAR( FIELD -> data ), 4 ) + STR( FIELD -> numero )").
    std::string_view headerTable;
    std::span<const std::string_view> headerIndexes;
    // Row table and its index files; the first is the link tag (the row's link field).
    std::string_view rowTable;
    std::span<const std::string_view> rowIndexes;
    // The row field that holds the header's CODICE (ORDINE, DDT, FATTURA...).
    std::string_view linkField;

    Counterpart counterpart;
    Numbering numbering = Numbering::PerYear;

    // The key of section "Parametri" of BORA.INI holding the first number of a year.
    std::string_view firstNumberKey;
    // Shown when an edit moves a document to another year (UTF-8).
    std::string_view yearMessage;
    // The alias of the row table's own handle while a document's totals are summed.
    std::string_view totalsAlias;

    // Values of a new row beyond the blank record (the order rows' flags); may be null.
    void (*prepareNewRow)(dbf::workspace::WorkArea& row) = nullptr;
    // Which rows move stock, which way, and whether they are checked; null: no row moves stock.
    StockRule stock = nullptr;
    OrderLink orderLink{};
    // Set when what the rows move depends on header values an edit may change (the accompanying
    // flag): the edit's effect, and every row save and delete of the document holds the header's
    // record lock, so that an edit and a row change never cross.
    HeaderEditRule headerEdit = nullptr;
};

// Whether a row change must hold its header's record lock (see DocumentKind::headerEdit).
constexpr bool rowsLockHeader(const DocumentKind& kind)
{
    return kind.headerEdit != nullptr;
}

// Whether saving or deleting rows can change anything outside the row table (stock, an order
// row's flag): such rows are never recalled once deleted and go through the kind's steps.
constexpr bool rowsHaveEffects(const DocumentKind& kind)
{
    return kind.stock != nullptr || !kind.orderLink.rowField.empty();
}

// The header fields that hold the counterpart's data, in the order of CounterpartData.
inline constexpr std::string_view kSnapshotFields[] = {
    data::fields::RAGSOC1, data::fields::RAGSOC2, data::fields::RAGSOC3,   data::fields::TITOLO,
    data::fields::INDIRIZZO, data::fields::CITTA, data::fields::CAP,       data::fields::PROVINCIA,
    data::fields::PARTIVA, data::fields::CODFISC, data::fields::REFERENTE};

} // namespace bora::documents
