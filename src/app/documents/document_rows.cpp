// SPDX-License-Identifier: MIT
// The rows window of a document (its amounts per row) and the row editor with the product list
// of the document's customer, prices and discounts from the customer's price list.
#include "app/documents/document_windows.h"

#include "app/dialog/editor.h"
#include "app/errors/error_handler.h"
#include "app/master/grid_cells.h"
#include "common/format/number_strings.h"
#include "common/lookups/choice_lists.h"
#include "common/lookups/master_lookups.h"
#include "common/lookups/product_lookups.h"
#include "common/validation/field_rules.h"
#include "core/ansi.h"
#include "common/lookups/lookup_support.h"
#include "data/access/current_workspace.h"
#include "data/schema/schema_names.h"
#include "documents/document_amounts.h"
#include "documents/document_deletion.h"
#include "documents/row_save.h"

namespace bora::app {
namespace {

namespace fields = data::fields;
using dbf::workspace::WorkArea;

using common::lookup::numberOf;
using common::lookup::textOf;
using common::lookup::trimRight;

// Builds the rows window's columns. Without amounts there are three: quantity, product and unit.
// With amounts there are the shared eight, then the kind's own columns in the order given.
// TOTALE's width is 0 when the kind adds no columns and 90 otherwise.
std::vector<kit::BrowseColumn> rowColumns(double documentRate, bool amounts, const std::vector<DocumentColumn>& extra)
{
    if (!amounts)
        return {{"QUANTITA'", 65, Qt::AlignRight,
                 [](WorkArea& area) { return kit::BrowseCell{common::NSTR(area.fieldValue(fields::QUANTITA), 5)}; }},
                {"PRODOTTO", 165, Qt::AlignLeft, textCell<fields::PRODOTTO>},
                {"UNITA'", 0, Qt::AlignCenter, textCell<fields::UNITA>}};
    // Turns a pointer to a RowAmounts member into a cell function. Each cell runs rowAmounts again
    // on the record the grid is drawing and keeps only that member, so taxable and total come from
    // one calculation. documentRate is captured by value so the cell functions stay valid after
    // this returns.
    auto amount = [documentRate](double documents::RowAmounts::*which) {
        return [documentRate, which](WorkArea& area) {
            return kit::BrowseCell{common::ENSTR(bora::Value(documents::rowAmounts(area, documentRate).*which))};
        };
    };
    std::vector<kit::BrowseColumn> columns{
        {"QUANTITA'", 65, Qt::AlignRight,
         [](WorkArea& area) { return kit::BrowseCell{common::NSTR(area.fieldValue(fields::QUANTITA), 5)}; }},
        {"PRODOTTO", 165, Qt::AlignLeft, textCell<fields::PRODOTTO>},
        {"UNITA'", 50, Qt::AlignCenter, textCell<fields::UNITA>},
        {"LISTINO", 90, Qt::AlignRight, amountCell<fields::PREZZO>},
        {"SC%", 40, Qt::AlignRight, blankZeroCell<fields::SCONTO>},
        {"IMPONIBILE", 90, Qt::AlignRight, amount(&documents::RowAmounts::taxable)},
        {"IVA%", 40, Qt::AlignRight,
         [documentRate](WorkArea& area) {
             // As wide as the rate field: a bare number would be written in ten places.
             const double rate = documents::rowAmounts(area, documentRate).rate;
             return kit::BrowseCell{common::ZSTR(bora::Value(rate), 2)};
         }},
        {"TOTALE", extra.empty() ? 0 : 90, Qt::AlignRight, amount(&documents::RowAmounts::total)},
    };
    // The kind's columns come after the shared eight, which lines them up with the click numbers
    // that rowClicks gives.
    for (const DocumentColumn& column : extra)
        columns.push_back(column.column);
    return columns;
}

// The clicks of the kind's own row columns, numbered after the shared eight.
std::vector<ColumnClick> rowClicks(const std::vector<DocumentColumn>& extra)
{
    std::vector<ColumnClick> clicks;
    // Columns are numbered from 1, so the first extra column is 9. With two extra columns where
    // only the second has a click, the result is one ColumnClick numbered 10; columns without a
    // click get no entry but still use up their number.
    for (std::size_t i = 0; i < extra.size(); ++i)
        if (extra[i].click)
            clicks.push_back({static_cast<int>(9 + i), extra[i].click});
    return clicks;
}

} // namespace

// Reads the current record of the current work area, which must be the kind's header table. A DATA
// value that is not a date gives an empty Date. NUMERO is truncated to int. A table without
// ALIQIVA gives rate 0.
DocumentHeader currentHeader(const documents::DocumentKind& kind)
{
    WorkArea& area = data::workspace().currentArea();
    const bora::Value date = area.fieldValue(fields::DATA);
    return {.ref = documents::currentDocument(),
            .code = textOf(area.fieldValue(fields::CODICE)),
            .number = static_cast<int>(numberOf(area.fieldValue(fields::NUMERO))),
            .date = date.isDate() ? date.date() : bora::Date(),
            .counterpart = textOf(area.fieldValue(kind.counterpart.headerField)),
            // Supplier delivery notes carry no rate.
            .rate = area.fieldIndex(fields::ALIQIVA) ? numberOf(area.fieldValue(fields::ALIQIVA)) : 0.0};
}

std::string DocumentWindows::rowsTitle(const DocumentHeader& header) const
{
    // Eight blanks stand in for a missing date, so the title keeps the same shape. For example,
    // number 12 with no date gives the label, "12 del ", eight blanks, the join, then the
    // counterpart with trailing blanks removed and passed through ansiToUtf8.
    const std::string date = header.date.isEmpty() ? std::string(8, ' ') : header.date.toText();
    return m_spec.rowsLabel + std::to_string(header.number) + " del " + date + m_spec.rowsJoin +
           bora::ansiToUtf8(trimRight(header.counterpart));
}

MasterListSpec DocumentWindows::rowsList(const DocumentHeader& header) const
{
    const documents::DocumentKind& kind = m_spec.kind;
    // The list is scoped to header.code, with the first row index controlling and the rest kept
    // open. The edit callback holds a copy of header and the remove callback a copy of its ref, so
    // both act on the document the window was opened for.
    return MasterListSpec{
        .resource = m_spec.rowsResource,
        .label = rowsTitle(header),
        .counts = TitleCounts::None,
        .shown = {kind.rowTable, {}, kind.rowIndexes.front(), kind.rowIndexes.subspan(1)},
        .scope = header.code,
        .columns = {},
        .typingSearches = false,
        .edit = [this, header](bool add, QWidget* parent) { return editRow(header, add, parent); },
        .remove = [&kind, ref = header.ref] { return documents::deleteRow(kind, ref); },
        .print = {},
        .printAction = printAction(header),
        .extra = m_spec.transfer ? std::function<void(QWidget*)>([this, header](QWidget* parent) {
            // Wired only when the kind has a transfer; otherwise the extra action is an empty
            // function.
            m_spec.transfer(header, parent);
        })
                                 : std::function<void(QWidget*)>(),
        .extraAlwaysEnabled = true,
    };
}

std::function<void(QWidget*)> DocumentWindows::printAction(const DocumentHeader& header) const
{
    if (!m_spec.documentPrint)
        return {};
    // Captures only the ref: STAMPA2 reads the header record again itself and prints in preview
    // mode.
    return [this, ref = header.ref](QWidget*) { STAMPA2(*m_spec.documentPrint, ref); };
}

void DocumentWindows::rows(QWidget* parent) const
{
    // With no current document there is no header to read, so no window opens.
    if (data::workspace().currentArea().eof())
        return;
    const DocumentHeader header = currentHeader(m_spec.kind);
    const std::vector<kit::BrowseColumn> columns = rowColumns(header.rate, m_spec.amounts, m_spec.rowColumns);
    MasterListSpec spec = rowsList(header);
    // rowsList leaves columns empty; they are filled here from the header's rate and the kind's
    // settings.
    spec.columns = columns;
    spec.clicks = rowClicks(m_spec.rowColumns);
    runMasterList(spec, parent);
}

// Works on copies of the row's fields, so the stored record changes only through saveRow. An edit
// with no current row does nothing and returns false.
bool DocumentWindows::editRow(const DocumentHeader& header, bool add, QWidget* parent) const
{
    const documents::DocumentKind& kind = m_spec.kind;
    WorkArea& area = data::workspace().currentArea();
    if (!add && area.eof())
        return false;
    const bool amounts = m_spec.amounts;
    std::vector<std::string_view> names{fields::QUANTITA, fields::PRODOTTO, fields::DESCRIZ, fields::UNITA};
    if (amounts)
        names.insert(names.end(), {fields::PREZZO, fields::SCONTO, fields::ALIQIVA});
    for (const EditorField& f : m_spec.rowFields)
        names.push_back(f.field);
    MasterRecord copies(kind.rowTable, names);
    if (!add)
        copies.readFrom(area);

    const documents::Counterpart& counterpart = kind.counterpart;
    const std::string customer = trimRight(header.counterpart);
    // The counterpart's code is looked up once from the trimmed stored name, and every product
    // lookup below uses it.
    const std::string customerCode = counterpart.code(customer);
    // A new choice of product brings its description, unit, the customer's price and discount
    // (else the product's price and no discount) and the product's rate; keeping the product
    // keeps the row's own price and discount.
    auto loadProduct = [customerCode, &counterpart, amounts](MasterRecord& c) {
        // Description, unit and rate fall back to the common product lookups when the kind
        // supplies no function of its own. Price and discount always come from the counterpart's
        // functions.
        const std::string product = c.trimmed(fields::PRODOTTO);
        c[fields::DESCRIZ] = bora::Value(counterpart.description ? counterpart.description(customerCode, product)
                                                                 : common::DESCMAGA(product));
        c[fields::UNITA] = bora::Value(counterpart.unit ? counterpart.unit(customerCode, product)
                                                        : common::UNITMAGA(product));
        // Without amounts the row has no price, discount or rate fields to fill, so only
        // description and unit are loaded.
        if (!amounts)
            return;
        c[fields::PREZZO] = bora::Value(counterpart.price(customerCode, product));
        c[fields::SCONTO] = bora::Value(counterpart.discount(customerCode, product));
        c[fields::ALIQIVA] = bora::Value(counterpart.rate ? counterpart.rate(customerCode, product)
                                                          : common::IVAMAGA(product));
    };
    const bool productsOnly = m_spec.productsOnly;
    // Quantity must be positive. Description and unit come from the product choice, so they are
    // read-only or disabled; the rate control is also disabled.
    std::vector<EditorField> controls{
        {.id = 101, .field = fields::QUANTITA, .picture = "@Z 99999", .valid = common::isPositive},
        {.id = 102, .field = fields::PRODOTTO, .valid = common::isItemName,
         .choices = [customer, productsOnly, products = counterpart.products] { return products(customer, productsOnly); },
         .changed = loadProduct},
        {.id = 103, .field = fields::DESCRIZ, .valid = common::isFilled, .readOnly = true},
        {.id = 104, .field = fields::UNITA, .disabled = true},
    };
    if (amounts)
        controls.insert(controls.end(),
                        {{.id = 105, .field = fields::PREZZO, .picture = "@ZE 99,999,999.99", .valid = common::isFilled},
                         {.id = 106, .field = fields::SCONTO, .picture = "@Z 99%"},
                         {.id = 107, .field = fields::ALIQIVA, .picture = "@Z 99%", .disabled = true}});
    // The kind's own controls follow the shared ones, with ids after 107, and are bound to the
    // same copies.
    controls.insert(controls.end(), m_spec.rowFields.begin(), m_spec.rowFields.end());
    auto save = [&] {
        // Product and unit are taken padded and description as text. Without amounts, price,
        // discount and rate are stored as 0.
        documents::RowEntry entry{.quantity = numberOf(copies[fields::QUANTITA]),
                                  .product = copies.padded(fields::PRODOTTO),
                                  .description = textOf(copies[fields::DESCRIZ]),
                                  .unit = copies.padded(fields::UNITA),
                                  .price = amounts ? numberOf(copies[fields::PREZZO]) : 0.0,
                                  .discount = amounts ? numberOf(copies[fields::SCONTO]) : 0.0,
                                  .rate = amounts ? numberOf(copies[fields::ALIQIVA]) : 0.0,
                                  .own = {}};
        // The kind's own fields go into the entry in spec order, each with the value from the
        // copies.
        for (const EditorField& f : m_spec.rowFields)
            entry.own.emplace_back(f.field, copies[f.field]);
        bool saved = false;
        bool gone = false;
        // recover reports whether saveRow ran to its end. The save counts as done when saveRow
        // saved the row or reported the document gone; it fails when recover did not complete or
        // saveRow refused without that report.
        const bool completed = recover([&] { saved = documents::saveRow(kind, add, header.ref, entry, &gone); });
        return completed && (saved || gone);
    };
    // The setup and save lambdas capture locals by reference. That holds only because runEditor
    // finishes before editRow returns.
    return runEditor({.resource = m_spec.rowResource,
                      .newRecord = add,
                      .setup = [&](kit::Dialog& dialog) { bindEditorFields(dialog, controls, copies); },
                      .save = save,
                      .parent = parent});
}

} // namespace bora::app
