// SPDX-License-Identifier: MIT
// The document list: its columns with the totals of each drawn document, the search clauses,
// the list print and the buttons, described on the master list.
#include "app/documents/document_windows.h"

#include "app/master/grid_cells.h"
#include "app/master/master_search.h"
#include "common/format/expression_text.h"
#include "common/format/number_strings.h"
#include "common/validation/field_rules.h"
#include "common/lookups/choice_lists.h"
#include "core/ansi.h"
#include "common/lookups/lookup_support.h"
#include "data/access/current_workspace.h"
#include "data/schema/schema_names.h"
#include "documents/document_amounts.h"
#include "documents/document_deletion.h"
#include "documents/numbering.h"
#include "documents/rows_by_document.h"
#include "kit/browse/record_positions.h"

#include <cctype>
#include <memory>
#include <optional>

namespace bora::app {
namespace {

namespace fields = data::fields;
using dbf::workspace::WorkArea;

using common::lookup::textOf;
using common::lookup::trimRight;

// The number left-trimmed, without a thousands separator: "1354".
kit::BrowseCell numberCell(WorkArea& area)
{
    // The cast to long long drops any decimals, and std::to_string adds no padding or separators,
    // so 1354 shows as "1354".
    return {std::to_string(static_cast<long long>(common::lookup::numberOf(area.fieldValue(fields::NUMERO))))};
}

kit::BrowseCell amountCell(double amount)
{
    return {common::ENSTR(bora::Value(amount))};
}

// The grid formats the cells of a line together, left to right, each time it draws the line
// afresh: the taxable amount's cell sums the document's rows, and the two cells after it show
// that same sum.
std::vector<kit::BrowseColumn> listColumns(const DocumentWindowsSpec& spec)
{
    const documents::DocumentKind& kind = spec.kind;
    // The shared pointer keeps the totals alive inside every lambda that copies it. The IVA and
    // TOTALE cells must come after IMPONIBILE on the line, or they would show the previous line's
    // sums.
    auto line = std::make_shared<common::DocumentTotals>();
    const auto sum = [&kind, line](WorkArea& area) {
        *line = documents::documentTotals(kind, textOf(area.fieldValue(fields::CODICE)));
        return amountCell(line->taxable);
    };
    // A pointer to member lets one factory make both sum cells; for example, &DocumentTotals::vat
    // makes the cell read line->vat.
    const auto summed = [line](double common::DocumentTotals::*which) {
        return [line, which](WorkArea&) { return amountCell((*line).*which); };
    };
    const auto counterpart = [field = kind.counterpart.headerField](WorkArea& area) {
        return kit::BrowseCell{textOf(area.fieldValue(field))};
    };
    // Without amounts the list has only number, date and counterpart, and no cell reads the row
    // table.
    if (!spec.amounts)
        return {{"NUMERO", 80, Qt::AlignRight, numberCell},
                {"DATA", 70, Qt::AlignCenter, dateCell<fields::DATA>},
                {std::string(kind.counterpart.columnTitle), 0, Qt::AlignLeft, counterpart}};
    std::vector<kit::BrowseColumn> columns{
        {"NUMERO", 60, Qt::AlignRight, numberCell},
        {"DATA", 70, Qt::AlignCenter, dateCell<fields::DATA>},
        {std::string(kind.counterpart.columnTitle), 150, Qt::AlignLeft, counterpart},
        {"IMPONIBILE", 100, Qt::AlignRight, sum},
        {"IVA", 100, Qt::AlignRight, summed(&common::DocumentTotals::vat)},
        {"TOTALE", spec.columns.empty() ? 0 : 100, Qt::AlignRight, summed(&common::DocumentTotals::total)},
    };
    // Extra columns follow the six fixed ones, so the first extra column is the seventh.
    for (const DocumentColumn& extra : spec.columns)
        columns.push_back(extra.column);
    return columns;
}

std::vector<ColumnClick> columnClicks(const DocumentWindowsSpec& spec)
{
    std::vector<ColumnClick> clicks;
    for (std::size_t i = 0; i < spec.columns.size(); ++i)
        if (spec.columns[i].click)
            clicks.push_back({static_cast<int>(7 + i), spec.columns[i].click});
    return clicks;
}

// The totals of the printed documents. A print of many documents reads the whole row table
// once; a print of a few (a search) reads each one's rows through a handle of its own. Either
// way every document is summed afresh from its rows, once, for its three amounts and the sums.
class PrintedTotals {
public:
    PrintedTotals(const documents::DocumentKind& kind, std::uint64_t documents) : m_kind(kind)
    {
        // The number of documents to print decides whether the one-pass row reader is built;
        // without it each document's rows are read on their own.
        if (documents::RowsByDocument::cheaperFor(kind, documents))
            m_rows.emplace(kind);
    }

    const common::DocumentTotals& of(WorkArea& header)
    {
        // The three amount columns ask for the same header one after another, so the totals are
        // cached by record number and each document is summed once. Record 0 never matches, so the
        // first call always computes.
        if (header.recno() == m_recno && m_recno != 0)
            return m_totals;
        const std::string code = textOf(header.fieldValue(fields::CODICE));
        // Only the shared reader is given the header's ALIQIVA along with its code.
        m_totals = m_rows ? m_rows->totals(code, common::lookup::numberOf(header.fieldValue(fields::ALIQIVA)))
                          : documents::documentTotals(m_kind, code);
        m_recno = header.recno();
        return m_totals;
    }

private:
    // This is a reference, so the kind must outlive this object.
    const documents::DocumentKind& m_kind;
    std::optional<documents::RowsByDocument> m_rows;
    std::uint32_t m_recno = 0;
    common::DocumentTotals m_totals;
};

std::vector<PrintColumn> printColumns(const documents::DocumentKind& kind, const std::shared_ptr<PrintedTotals>& printed)
{
    auto amount = [printed](double common::DocumentTotals::*which) {
        // Each value reads the workspace's current area when the print asks for it, and through
        // the cache in PrintedTotals.
        return [printed, which] { return bora::Value(printed->of(data::workspace().currentArea()).*which); };
    };
    // All three amounts use the same picture, so their column totals line up.
    constexpr std::string_view picture = "@E 99,999,999.99";
    return {
        {.title = "NUMERO", .field = fields::NUMERO, .align = "RIGHT"},
        {.title = "DATA", .field = fields::DATA, .align = "CENTER"},
        {.title = kind.counterpart.columnTitle, .field = kind.counterpart.headerField, .width = 20},
        {.title = "IMPONIBILE", .field = {}, .picture = picture, .width = 10, .align = "RIGHT",
         .computed = amount(&common::DocumentTotals::taxable), .total = true},
        {.title = "IVA", .field = {}, .picture = picture, .width = 10, .align = "RIGHT",
         .computed = amount(&common::DocumentTotals::vat), .total = true},
        {.title = "TOTALE", .field = {}, .picture = picture, .width = 10, .align = "RIGHT",
         .computed = amount(&common::DocumentTotals::total), .total = true},
    };
}

// The search clauses after the dates, in the dialog's order; each empty value adds none.
std::string counterpartClause(const bora::Value& given, std::string_view field)
{
    const std::string name = textOf(given);
    // A name that is all blanks, such as the criterion's initial 35 spaces, adds no clause.
    if (name.find_first_not_of(' ') == std::string::npos)
        return {};
    // The quoted name is compared with the upper-cased header field; for a field x the clause
    // reads <quoted name> = UPPER( FIELD -> x ).
    return common::MKSTR(given).text() + " = UPPER( FIELD -> " + std::string(field) + " )";
}

std::string productClause(const bora::Value& given, std::string_view rowTable)
{
    // The trailing blanks are trimmed only to test for an empty name, and the name is padded back
    // to 35 below.
    std::string product = trimRight(textOf(given));
    if (product.empty())
        return {};
    product.resize(35, ' ');  // the whole name: another name that begins with it is another product
    return "INDETT( '" + std::string(rowTable) + "', FIELD -> codice, " +
           common::MKSTR(bora::Value(product)).text() + " )";
}

std::string descriptionClause(const bora::Value& given, std::string_view rowTable)
{
    const std::string text = trimRight(textOf(given));
    if (text.empty())
        return {};
    // Unlike productClause, the text is INDETT's fourth argument, after an empty third one, and it
    // is not padded.
    return "INDETT( '" + std::string(rowTable) + "', FIELD -> codice, , " +
           common::MKSTR(bora::Value(text)).text() + " )";
}

std::string lowerName(std::string_view field)
{
    // Lower-casing goes byte by byte, and the unsigned char cast keeps std::tolower defined for
    // bytes above 127.
    std::string lower(field);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::vector<SearchCriterion> searchCriteria(const DocumentWindowsSpec& spec)
{
    const std::string_view rows = spec.kind.rowTable;
    const documents::Counterpart& counterpart = spec.kind.counterpart;
    // The kind's own criteria follow the dates; the shared ones after them move on by as many ids.
    const int id = 103 + static_cast<int>(spec.searchCriteria.size());
    // Both date criteria start from an empty date.
    std::vector<SearchCriterion> criteria{{101, bora::Value(bora::Date()), fromDateCondition},
                                          {102, bora::Value(bora::Date()), toDateCondition}};
    criteria.insert(criteria.end(), spec.searchCriteria.begin(), spec.searchCriteria.end());
    // products and the flag are copied into the choices lambda, so it does not read spec later.
    const auto products = counterpart.products;
    const bool productsOnly = spec.searchProductsOnly;
    // Worked ids: with two criteria of the kind's own (103 and 104), the counterpart is 105 with
    // its list button at 106, the product is 107 and the description is 108.
    std::vector<SearchCriterion> shared{
        {.id = id, .initial = bora::Value(std::string(35, ' ')),
         .condition = [field = lowerName(counterpart.headerField)](const bora::Value& v) {
             return counterpartClause(v, field);
         },
         .lookup = LookupList{id + 1, counterpart.table, counterpart.index, counterpart.nameField}},
        {.id = id + 2, .initial = bora::Value(std::string(35, ' ')),
         .condition = [rows](const bora::Value& v) { return productClause(v, rows); },
         .valid = productsOnly ? common::FieldRule(nullptr) : common::isNotHeading,
         .choices = [products, productsOnly] { return products({}, productsOnly); }},
        {.id = id + 3, .initial = bora::Value(std::string(35, ' ')),
         .condition = [rows](const bora::Value& v) { return descriptionClause(v, rows); }},
    };
    criteria.insert(criteria.end(), shared.begin(), shared.end());
    return criteria;
}

} // namespace

DocumentWindows::DocumentWindows(DocumentWindowsSpec spec)
    : m_spec(std::move(spec)), m_columns(listColumns(m_spec)), m_criteria(searchCriteria(m_spec))
{
    const documents::DocumentKind& kind = m_spec.kind;
    // The callbacks capture this, so this object must stay in place and outlive every use of
    // m_list.
    m_list = MasterListSpec{
        .resource = m_spec.listResource,
        .label = m_spec.listLabel,
        .lookups = m_spec.lookups,
        .shown = {kind.headerTable, {}, kind.headerIndexes.front(), kind.headerIndexes.subspan(1)},
        .columns = m_columns,
        .typingSearches = false,
        .edit = [this](bool add, QWidget* parent) { return editHeader(add, parent); },
        .remove = [this] { return remove(); },
        .canRemove = [&kind] {
            // Under per-year numbering only the last document of its year may be removed; under
            // any other numbering, removal is always allowed.
            return kind.numbering != documents::Numbering::PerYear || documents::isLastOfItsYear(kind);
        },
        .search = SearchSpec{m_spec.searchResource, m_criteria},
        .print = {},
        .printAction = [this](QWidget*) { print(); },
        .extra = [this](QWidget* parent) { rows(parent); },
        .printless = !m_spec.amounts,
        .clicks = columnClicks(m_spec),
        .buttons = m_spec.listButtons,
    };
}

void DocumentWindows::list(QWidget* parent) const
{
    runMasterList(m_list, parent);
}

bool DocumentWindows::remove() const
{
    // The current record of the workspace is the one removed; at end of file nothing is current,
    // and false is returned without deleting.
    WorkArea& area = data::workspace().currentArea();
    if (area.eof())
        return false;
    return documents::deleteDocument(m_spec.kind, textOf(area.fieldValue(fields::CODICE)));
}

bool DocumentWindows::search(QWidget* parent) const
{
    // The constructor always sets m_list.search.
    return runSearch(*m_list.search, parent);
}

void DocumentWindows::print(bool preview) const
{
    // Columns of their own for each print: the sums start from nothing.
    WorkArea& header = data::workspace().currentArea();
    // visibleCount gives the number of headers the print covers, which picks how PrintedTotals
    // reads the rows. A new PrintedTotals for each print starts with an empty cache.
    const std::vector<PrintColumn> columns =
        printColumns(m_spec.kind, std::make_shared<PrintedTotals>(m_spec.kind, kit::visibleCount(header)));
    printList({.document = m_spec.printDocument, .header = m_spec.printHeading, .columns = columns,
               .totalsLabel = "TOTALI"},
              preview);
}

} // namespace bora::app
