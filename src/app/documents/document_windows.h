// SPDX-License-Identifier: MIT
// The windows every kind of sales document has (list, header editor, rows, row editor, search,
// list print), built once on the master-list pattern; a kind describes what is its own.
#pragma once

#include "app/documents/document_print.h"
#include "app/master/master_editor.h"
#include "app/master/master_list.h"
#include "documents/document_kind.h"
#include "documents/document_ref.h"
#include "documents/header_save.h"
#include "data/views/views.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace bora::app {

struct DocumentHeader;

// A column of the document list after the shared six (NUMERO, DATA, the counterpart, IMPONIBILE,
// IVA, TOTALE; TOTALE is then 100 pixels wide instead of the rest), with its single-click action
// on the current document, given the cell as the list showed it (empty: none); a double click on
// it opens nothing.
struct DocumentColumn {
    kit::BrowseColumn column;
    std::function<void(QWidget* parent, const kit::BrowseCell& shown)> click{};
};

// What a kind of document adds to the shared windows.
struct DocumentWindowsSpec {
    const documents::DocumentKind& kind;
    // Dialog templates: list (grid 101, buttons 201-207), header editor (controls 101-105, then
    // the kind's), rows (grid 101, buttons 201-205, 206 the transfer), row editor (101-107),
    // search (101, 102, the kind's own criteria, then the counterpart with its lookup button, the
    // product and the description; buttons 201-203).
    QString listResource;
    QString headerResource;
    QString rowsResource;
    QString rowResource;
    QString searchResource;
    std::string listLabel;  // "Ordini clienti - " (UTF-8)
    std::string rowsLabel;  // "Ordine n. " (UTF-8)
    // Tables the list opens before the header table, for the lookups of the editors.
    std::vector<OpenedTable> lookups;
    // The header editor's controls after the payment terms: the VAT rate, the notes and the
    // kind's own fields (each one is written by the save, after PAGAMENTO, in this order).
    std::vector<EditorField> headerFields;
    bool productsOnly = false;            // the row editor offers products, not services
    // Documents with prices: the list's amount columns and its print, the header's payment
    // terms (105), the row editor's price, discount and rate (105-107), the rows' amounts. Without
    // them (supplier delivery notes) the list shows NUMERO (80), DATA and the counterpart, and
    // its button 206 is the rows window; the rows show quantity, product and unit.
    bool amounts = true;
    // What joins the date and the counterpart in the rows window's title.
    std::string rowsJoin = " a ";
    // The search's product list offers products only, without headings or a rule.
    bool searchProductsOnly = false;
    std::string_view printDocument;       // "Stampa lista ordini clienti" (UTF-8)
    std::string printHeading;             // "LISTA ORDINI CLIENTI"
    // Button 206 of the rows window, always enabled (the transfer of order rows into the
    // document); empty: no such button. The rows window is redrawn after it.
    std::function<void(const DocumentHeader& document, QWidget* parent)> transfer{};
    // The list's columns after the shared ones.
    std::vector<DocumentColumn> columns{};
    // The list's own buttons after "&Dettaglio" (208 on).
    std::vector<ListButton> listButtons{};
    // The search's criteria after the dates (ids from 103 on); the shared ones after them take
    // the following ids.
    std::vector<SearchCriterion> searchCriteria{};
    // The rows window's columns after the shared eight (TOTALE is then 90 pixels wide), with
    // their single-click action on the current row (the supplier order row's "E").
    std::vector<DocumentColumn> rowColumns{};
    // The row editor's controls after 107 (the invoice row's agent); each is written by the save.
    std::vector<EditorField> rowFields{};
    // The header controls that may be changed only while a document is added; an edit shows
    // them and does not write them.
    std::vector<int> addOnly{};
    // Header fields that another window changes as well (the paid toggle's DATAPAG): an edit
    // writes them only when the person changed them, so that it cannot undo a change made
    // meanwhile by that window on another workstation.
    std::vector<std::string_view> writtenWhenChanged{};
    // Rewrites what the header editor stores (not what it shows) just before the save.
    std::function<void(documents::HeaderEntry& entry)> beforeStore{};
    // The printed document of "&Stampa" in the rows window (STAMPA2); none: the button is greyed.
    std::optional<DocumentPrintSpec> documentPrint{};
};

// The document whose rows a rows window shows: what its title and the row amounts need.
struct DocumentHeader {
    documents::DocumentRef ref;  // where the header stands, for the saves' checks
    std::string code;
    int number = 0;
    bora::Date date;
    std::string counterpart;  // as stored, trailing blanks included
    double rate = 0.0;        // the document's VAT rate
};

class DocumentWindows {
public:
    explicit DocumentWindows(DocumentWindowsSpec spec);
    DocumentWindows(const DocumentWindows&) = delete;
    DocumentWindows& operator=(const DocumentWindows&) = delete;

    const DocumentWindowsSpec& spec() const { return m_spec; }
    const MasterListSpec& listSpec() const { return m_list; }

    // The entry of the kind: the list window until it is closed (see runMasterList). The
    // lookups' tables and the header table (its indexes, the year-and-number one controlling)
    // are open in new work areas meanwhile; typing in the grid does not search.
    void list(QWidget* parent = nullptr) const;
    // The header editor: adds a document, or edits the current one of the current work area (the
    // header table); true when saved. A save refused (year, disk, date sequence) opens the editor
    // again with the values entered.
    bool editHeader(bool add, QWidget* parent = nullptr) const;
    // Deletes the current document with its rows (ELIMINA).
    bool remove() const;
    // The search dialog over the list; true when the view may have changed.
    bool search(QWidget* parent = nullptr) const;
    // The list print of the visible documents.
    void print(bool preview = true) const;
    // The rows window of the current document of the current work area.
    void rows(QWidget* parent = nullptr) const;
    // The row editor on the rows table of the document (current work area); true when saved.
    bool editRow(const DocumentHeader& header, bool add, QWidget* parent = nullptr) const;

    // The title of a rows window: label, number, " del ", date, the join, the counterpart.
    std::string rowsTitle(const DocumentHeader& header) const;

private:
    MasterListSpec rowsList(const DocumentHeader& header) const;
    // The rows window's print button: STAMPA2 of the kind on the document, or none.
    std::function<void(QWidget*)> printAction(const DocumentHeader& header) const;

    DocumentWindowsSpec m_spec;
    std::vector<kit::BrowseColumn> m_columns;
    std::vector<SearchCriterion> m_criteria;
    MasterListSpec m_list;
};

// The header of the current record of the current work area (the kind's header table).
[[nodiscard]] DocumentHeader currentHeader(const documents::DocumentKind& kind);

// TRASFERISCI, from the rows window of document (its row table the current work area): opens
// ORDICLI (alias ORDICLI_, index ORDICLI2) and ORDICLID (indexes ORDICLID2, then ORDICLID) in new
// work areas, sets on the order rows the view of condition (an expression over the order row and
// the header's alias, which stands on the document) and shows dialog TRASFERISCI, "Trasferisci
// ordini di " and the customer: the listed rows in CODICE order (typing searches), 201 "&Chiudi",
// 202 "&Singolo" (the selected row, with the stock questions) and 203 "&Tutti" (every listed row
// the stock allows, silently), both enabled while the list is not empty; after each the view is
// set again. Each row is taken over by documents::transferOrderRow. On close both order tables
// are closed and the document's rows are selected again; an error is shown by the handler.
// listFilter, when given, builds the view in place of condition's compiled text (a faster
// equivalent for the document's customer); the text stays the view's description and is what a
// row is checked against again when it is taken over.
void runOrderTransfer(const documents::DocumentKind& kind, const DocumentHeader& document, const std::string& condition,
                      std::function<data::ViewCondition(std::string_view customer)> listFilter = {},
                      QWidget* parent = nullptr);

} // namespace bora::app
