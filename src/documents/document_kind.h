// SPDX-License-Identifier: MIT
// What one kind of document (order, delivery note, invoice...) is made of: its tables, fields,
// numbering series, messages and the steps its rows take when they go.
#pragma once

#include "data/schema/schema_names.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bora::dbf::workspace {
class WorkArea;
}

namespace bora::documents {

struct DocumentKind;

// A step run on a row of a document (the row current in its area) before the row is deleted:
// stock given back, the flag of the order row it came from cleared...
using RowStep = void (*)(const DocumentKind& kind, dbf::workspace::WorkArea& row);

// The 11 name-and-address values copied from the counterpart into the header (ADATICLI,
// ADATIFOR), in the order of kSnapshotFields.
using CounterpartData = std::vector<std::string> (*)(std::string_view name);

// How saving a row moves the stock of its product.
enum class StockMove {
    None,      // orders: rows move no stock
    GoodsOut,  // customer delivery notes and invoices: a saved row takes its quantity out
    GoodsIn    // supplier delivery notes: a saved row brings its quantity in
};

// Every kind is one constant of this type; the shared operations (numbering, header save,
// totals, deletion) read it and do nothing particular to a kind themselves.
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

    // The header field naming the counterpart (CLIENTE, FORNITORE), the reader of its data and
    // the question asked when an edited document's copy differs from it.
    std::string_view counterpartField;
    CounterpartData counterpartData;
    std::string_view updateQuestion;  // UTF-8

    // The key of section "Parametri" of BORA.INI holding the first number of a year.
    std::string_view firstNumberKey;
    // Shown when an edit moves a document to another year (UTF-8).
    std::string_view yearMessage;
    // The alias of the row table's own handle while a document's totals are summed.
    std::string_view totalsAlias;

    // Values of a new row beyond the blank record (the order rows' flags); may be null.
    void (*prepareNewRow)(dbf::workspace::WorkArea& row) = nullptr;
    // Whether and which way saving rows moves stock (AGGMAG).
    StockMove stock = StockMove::None;
    // Run in order on each row before it is deleted, alone or with its document.
    std::span<const RowStep> restoringSteps;
};

// +1 when the kind's saved rows bring goods into stock, -1 when they take them out, 0 for none.
constexpr double stockSign(const DocumentKind& kind)
{
    return kind.stock == StockMove::GoodsIn ? 1.0 : kind.stock == StockMove::GoodsOut ? -1.0 : 0.0;
}

// The header fields that hold the counterpart's data, in the order of CounterpartData.
inline constexpr std::string_view kSnapshotFields[] = {
    data::fields::RAGSOC1, data::fields::RAGSOC2, data::fields::RAGSOC3,   data::fields::TITOLO,
    data::fields::INDIRIZZO, data::fields::CITTA, data::fields::CAP,       data::fields::PROVINCIA,
    data::fields::PARTIVA, data::fields::CODFISC, data::fields::REFERENTE};

} // namespace bora::documents
