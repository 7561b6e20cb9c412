// SPDX-License-Identifier: MIT
// STAMPA2: the header record read afresh and the rows of the rows window, then the print.
#include "app/documents/document_print.h"

#include "common/lookups/lookup_support.h"
#include "core/ansi.h"
#include "data/access/current_workspace.h"
#include "data/access/firm_options.h"
#include "data/schema/schema_names.h"
#include "data/user/user_interface.h"
#include "dbf/workspace/area_guard.h"
#include "documents/row_save.h"

namespace bora::app {
namespace {

namespace fields = data::fields;
using common::lookup::dateOf;
using common::lookup::numberOf;
using common::lookup::textOf;
using dbf::workspace::WorkArea;

PrintedHeader readHeader(WorkArea& area, bool transport)
{
    const auto text = [&area](std::string_view field) { return textOf(area.fieldValue(field)); };
    PrintedHeader h{.number = numberOf(area.fieldValue(fields::NUMERO)),
                    .date = dateOf(area.fieldValue(fields::DATA)),
                    .title = text(fields::TITOLO),
                    .name1 = text(fields::RAGSOC1),
                    .name2 = text(fields::RAGSOC2),
                    .name3 = text(fields::RAGSOC3),
                    .address = text(fields::INDIRIZZO),
                    .postcode = text(fields::CAP),
                    .city = text(fields::CITTA),
                    .province = text(fields::PROVINCIA),
                    .vatNumber = text(fields::PARTIVA),
                    .taxCode = text(fields::CODFISC),
                    .payment = text(fields::PAGAMENTO),
                    .contact = text(fields::REFERENTE),
                    .rate = numberOf(area.fieldValue(fields::ALIQIVA))};
    if (transport)
        h.transport = PrintedTransport{.transport = text(fields::TRASPORTO),
                                       .carrier = text(fields::VETTORE),
                                       .packages = numberOf(area.fieldValue(fields::COLLI)),
                                       .weight = text(fields::PESO),
                                       .pickupDate = dateOf(area.fieldValue(fields::DATARIT)),
                                       .pickupTime = text(fields::ORARIT)};
    return h;
}

std::vector<PrintedRow> readRows(WorkArea& area)
{
    std::vector<PrintedRow> rows;
    for (area.goTop(); !area.eof(); area.skip(1))
        rows.push_back({.description = textOf(area.fieldValue(fields::DESCRIZ)),
                        .unit = textOf(area.fieldValue(fields::UNITA)),
                        .quantity = numberOf(area.fieldValue(fields::QUANTITA)),
                        .price = numberOf(area.fieldValue(fields::PREZZO)),
                        .discount = numberOf(area.fieldValue(fields::SCONTO)),
                        .rate = numberOf(area.fieldValue(fields::ALIQIVA))});
    return rows;
}

// Puts the rows window back on the row that was current, also when the print fails.
class RowKeeper {
public:
    explicit RowKeeper(WorkArea& rows) : m_rows(rows), m_recno(rows.recno()), m_eof(rows.eof()) {}
    ~RowKeeper()
    {
        try {
            if (m_eof) {
                m_rows.goBottom();
                m_rows.skip(1);
            } else {
                m_rows.goTo(m_recno);
            }
        } catch (...) {
            // The error that ended the print has been reported; the window redraws from here.
        }
    }
    RowKeeper(const RowKeeper&) = delete;
    RowKeeper& operator=(const RowKeeper&) = delete;

private:
    WorkArea& m_rows;
    std::uint32_t m_recno;
    bool m_eof;
};

// The kind's due date of the document whose header record is current in area.
std::optional<bora::Date> dueDateOf(const DocumentPrintSpec& spec, WorkArea& area)
{
    dbf::workspace::AreaGuard keep(data::workspace());
    data::workspace().select(area.number());
    const bora::Date due = spec.dueDate();
    return due.isEmpty() ? std::nullopt : std::optional<bora::Date>(due);
}

} // namespace

void STAMPA2(const DocumentPrintSpec& spec, const documents::DocumentRef& document, bool preview)
{
    WorkArea& rowsArea = data::workspace().currentArea();
    RowKeeper keep(rowsArea);
    // Another workstation may have changed the document since the list was drawn, or deleted it.
    if (!documents::documentStillStored(document)) {
        data::user().message(bora::ansi(documents::kDocumentGone));
        return;
    }
    WorkArea& headerArea = documents::headerArea(document);
    PrintedHeader header = readHeader(headerArea, spec.transportBlock);
    // The VAT summary and the due date go beyond the layout: only while the firm wants them.
    DocumentPrintSpec shown = spec;
    const bool additions = (spec.vatSummary || spec.dueDate) && data::invoiceSummariesOn();
    if (!additions)
        shown.vatSummary = false;
    else if (spec.dueDate)
        header.dueDate = dueDateOf(spec, headerArea);
    const std::vector<PrintedRow> rows = readRows(rowsArea);
    printDocument(shown, header, rows, preview);
}

} // namespace bora::app
