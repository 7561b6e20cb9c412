// SPDX-License-Identifier: MIT
// TRASFERISCI: the open order rows of the document's customer, taken over one by one (SINGOLO)
// or all at once (TUTTI).
#include "app/documents/document_windows.h"

#include "app/dialog/editor.h"
#include "app/errors/error_handler.h"
#include "app/master/grid_cells.h"
#include "common/format/number_strings.h"
#include "common/lookups/lookup_support.h"
#include "common/lookups/product_lookups.h"
#include "core/ansi.h"
#include "data/access/current_workspace.h"
#include "data/access/opened_tables.h"
#include "data/schema/schema_names.h"
#include "data/views/key_search.h"
#include "data/views/views.h"
#include "dbf/workspace/area_guard.h"
#include "dbf/workspace/workspace.h"
#include "documents/document_amounts.h"
#include "documents/order_transfer.h"
#include "kit/barrier/qt_barrier.h"
#include "kit/browse/twbrowse.h"
#include "kit/dialogs/dialog.h"
#include "kit/dialogs/dialog_template.h"
#include "kit/dialogs/modal.h"
#include "kit/lookup/browse_search.h"
#include "kit/text/text_codec.h"

#include <QTableView>

namespace bora::app {
namespace {

namespace fields = data::fields;
using common::lookup::numberOf;
using common::lookup::textOf;
using dbf::workspace::WorkArea;

// Extra index opened with the order rows table, beside its controlling ORDICLID2 order.
constexpr std::string_view kOrderRowIndexes[] = {data::indexes::ORDICLID};

// The rate of an order row: its own, or its order's when 0.
double orderRowRate(WorkArea& area)
{
    // Looks up the order's rate through the row's ORDINE and lets effectiveRate choose between it
    // and the row's own ALIQIVA.
    return common::effectiveRate(numberOf(area.fieldValue(fields::ALIQIVA)),
                                 common::IVAORDC(textOf(area.fieldValue(fields::ORDINE))));
}

// Money cell of the grid, formatted by ENSTR.
kit::BrowseCell amount(double value)
{
    return {common::ENSTR(bora::Value(value))};
}

// Each column computes its cell from the current record of the order-rows area; number and date
// come from the row's order, not from the row itself.
std::vector<kit::BrowseColumn> transferColumns()
{
    // Taxable amount from quantity, price and discount, shared by the IMPONIBILE and TOTALE
    // columns.
    const auto taxable = [](WorkArea& area) {
        return common::IMPONIBILE(numberOf(area.fieldValue(fields::QUANTITA)), numberOf(area.fieldValue(fields::PREZZO)),
                                  numberOf(area.fieldValue(fields::SCONTO)));
    };
    return {
        {"NUMERO", 60, Qt::AlignRight,
         [](WorkArea& area) {
             const double number = common::NUMEORDC(textOf(area.fieldValue(fields::ORDINE)));
             // The order number is shown as a whole number, with any fraction dropped.
             return kit::BrowseCell{std::to_string(static_cast<long long>(number))};
         }},
        {"DATA", 70, Qt::AlignCenter,
         [](WorkArea& area) {
             const bora::Date date = common::DATAORDC(textOf(area.fieldValue(fields::ORDINE)));
             // An order without a date shows eight blanks in place of the date text.
             return kit::BrowseCell{date.isEmpty() ? std::string(8, ' ') : date.toText()};
         }},
        {"QUANTITA'", 65, Qt::AlignRight,
         [](WorkArea& area) { return kit::BrowseCell{common::NSTR(area.fieldValue(fields::QUANTITA), 5)}; }},
        {"PRODOTTO", 165, Qt::AlignLeft, textCell<fields::PRODOTTO>},
        {"UNITA'", 50, Qt::AlignCenter, textCell<fields::UNITA>},
        {"LISTINO", 90, Qt::AlignRight, amountCell<fields::PREZZO>},
        {"SC%", 40, Qt::AlignRight, blankZeroCell<fields::SCONTO>},
        {"IMPONIBILE", 90, Qt::AlignRight, [taxable](WorkArea& area) { return amount(taxable(area)); }},
        {"IVA%", 40, Qt::AlignRight,
         [](WorkArea& area) { return kit::BrowseCell{common::ZSTR(bora::Value(orderRowRate(area)), 2)}; }},
        {"TOTALE", 0, Qt::AlignRight,
         [taxable](WorkArea& area) { return amount(common::TOTALE(taxable(area), orderRowRate(area))); }},
    };
}

// Modal list of the customer's order rows with buttons 201 (close), 202 (single) and 203 (all). It
// keeps references to the kind, document, rows area and dialog, so all of them must outlive it, as
// showTransfer arranges.
class TransferWindow {
public:
    TransferWindow(const documents::DocumentKind& kind, const DocumentHeader& document, std::string condition,
                   std::function<data::ViewCondition(std::string_view)> listFilter, WorkArea& orderRows,
                   int documentRows, kit::Dialog& dialog)
        : m_kind(kind), m_document(document), m_condition(std::move(condition)), m_listFilter(std::move(listFilter)),
          m_rows(orderRows),
          m_documentRows(documentRows), m_dialog(dialog), m_columns(transferColumns())
    {
        // Control 101 is taken as a QTableView. The view is set before the browse is built, so the
        // browse starts on the filtered rows.
        auto* view = qobject_cast<QTableView*>(kit::controlById(dialog, 101));
        setView();
        m_browse = new kit::TWBrowse(*view, m_rows, m_columns);
        m_search = std::make_unique<kit::TWBrowseSearch>(*m_browse, m_rows);
        data::KEYSEARCH();
        // Every typed key goes to the incremental search and is reported as handled.
        m_browse->onKey = [this](char typed) {
            guarded([&] { data::KEYSEARCH(*m_search, static_cast<unsigned char>(typed)); });
            return true;
        };
        m_dialog.define(201).onClick = [this](kit::Control&) { m_dialog.end(0); };
        m_dialog.define(202).onClick = [this](kit::Control&) { guarded([this] { single(); }); };
        m_dialog.define(203).onClick = [this](kit::Control&) { guarded([this] { all(); }); };
        // The buttons follow the browse's end-of-file state, so they are disabled whenever the
        // list is empty.
        QObject::connect(m_browse, &kit::TWBrowse::eofChanged, &m_dialog, kit::guarded([this] { enableButtons(); }));
        m_browse->refresh();
        enableButtons();
    }

private:
    // The list's condition, evaluated afresh: the order rows that still qualify.
    void setView()
    {
        // The view is set on the order rows area; the guard restores the previously selected area
        // on return.
        dbf::workspace::AreaGuard back(data::workspace());
        data::workspace().select(m_rows.number());
        (void)documents::documentStillStored(m_document.ref);
        // The filter, when one is given, is built for the document's counterpart. m_stillListed
        // evaluates the same condition so that transferOrderRow can check that a row still
        // qualifies.
        data::DBSETVIEW(m_listFilter ? m_listFilter(m_document.counterpart) : nullptr, m_condition);
        m_stillListed = data::viewCondition(m_condition);
    }

    documents::Transfer transferCurrent(bool quiet)
    {
        dbf::workspace::AreaGuard back(data::workspace());
        // The transfer runs with the document's rows area selected, while m_rows stays on the
        // order row to take; quiet is true only when all rows go at once.
        data::workspace().select(m_documentRows);
        return documents::transferOrderRow(m_kind, m_document.ref, m_rows, m_stillListed, quiet);
    }

    void single()
    {
        // The outcome is not used: relist refreshes the list whatever happened.
        if (!m_rows.eof())
            (void)transferCurrent(false);
        relist();
    }

    void all()
    {
        // Record numbers are collected before any transfer, so the loop does not walk the view
        // while rows are leaving it.
        std::vector<std::uint32_t> listed;
        for (m_rows.goTop(); !m_rows.eof(); m_rows.skip(1))
            listed.push_back(m_rows.recno());
        for (std::uint32_t recno : listed) {
            m_rows.goTo(recno);
            (void)transferCurrent(true);
        }
        relist();
    }

    // The view set again, so that the rows taken over (here or elsewhere) leave the list.
    void relist()
    {
        setView();
        m_browse->refresh();
        enableButtons();
    }

    void enableButtons()
    {
        for (int id : {202, 203})
            if (QWidget* button = kit::controlById(m_dialog, id))
                button->setEnabled(!m_browse->eof());
    }

    // An action that fails inside guardedCall closes the dialog.
    void guarded(const std::function<void()>& action)
    {
        if (!kit::guardedCall(action))
            m_dialog.end(0);
    }

    const documents::DocumentKind& m_kind;
    const DocumentHeader& m_document;
    const std::string m_condition;
    const std::function<data::ViewCondition(std::string_view)> m_listFilter;
    WorkArea& m_rows;
    const int m_documentRows;
    kit::Dialog& m_dialog;
    std::vector<kit::BrowseColumn> m_columns;
    data::ViewCondition m_stillListed;
    kit::TWBrowse* m_browse = nullptr;  // owned by the grid's view
    std::unique_ptr<kit::TWBrowseSearch> m_search;
};

void showTransfer(const documents::DocumentKind& kind, const DocumentHeader& document, const std::string& condition,
                  const std::function<data::ViewCondition(std::string_view)>& listFilter, QWidget* parent)
{
    dbf::workspace::Workspace& ws = data::workspace();
    dbf::workspace::AreaGuard back(ws);
    // Remembers the area current on entry, the document's rows, before the opens below change the
    // selection; the guard restores that selection when the function returns.
    const int documentRows = ws.currentArea().number();
    data::OpenedTables tables;
    tables.open(data::tables::ORDICLI, common::lookup::kOrdicliAlias, data::indexes::ORDICLI2);
    WorkArea& orderRows = tables.open(data::tables::ORDICLID, {}, data::indexes::ORDICLID2, kOrderRowIndexes);
    std::unique_ptr<kit::Dialog> dialog = kit::loadDialog(QStringLiteral("TRASFERISCI"), parent);
    dialog->setWindowTitle(kit::toQt("Trasferisci ordini di " + common::lookup::trimRight(document.counterpart)));
    // The window is built after the dialog is loaded and lives until runModal returns.
    TransferWindow window(kind, document, condition, listFilter, orderRows, documentRows, *dialog);
    centreDialog(*dialog, parent);
    kit::runModal(*dialog);
}

} // namespace

// Errors raised while the window is built or shown are handled by recover; its result is dropped.
void runOrderTransfer(const documents::DocumentKind& kind, const DocumentHeader& document, const std::string& condition,
                      std::function<data::ViewCondition(std::string_view customer)> listFilter, QWidget* parent)
{
    (void)recover([&] { showTransfer(kind, document, condition, listFilter, parent); });
}

} // namespace bora::app
