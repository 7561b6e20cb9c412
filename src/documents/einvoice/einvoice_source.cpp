// SPDX-License-Identifier: MIT
// Reading an electronic invoice's data from the tables.
#include "documents/einvoice/einvoice_source.h"

#include "common/lookups/lookup_support.h"
#include "common/validation/due_date.h"
#include "data/access/extension_records.h"
#include "data/schema/extension_tables.h"
#include "data/schema/schema_names.h"
#include "common/lookups/document_totals.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace bora::documents::einvoice {
namespace {

namespace fields = data::fields;
namespace ext = data::extension;
using common::lookup::numberOf;
using common::lookup::textOf;
using dbf::workspace::WorkArea;

// Strips only the blank character from both ends, the tail first. An all-blank text is erased to
// empty, the front search then returns npos, and the result is an empty string. For example "  AB
// " becomes "  AB", then "AB".
std::string trimmed(std::string text)
{
    const auto end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    const auto begin = text.find_first_not_of(' ');
    return begin == std::string::npos ? std::string() : text.substr(begin);
}

std::string text(WorkArea& area, std::string_view field)
{
    return trimmed(textOf(area.fieldValue(field)));
}

// Reads a field of an extension record as trimmed text. A field the record lacks reads as an empty
// string, which the writer's optional elements then leave out.
std::string text(const data::ExtensionValues& values, std::string_view field)
{
    const auto found = values.find(field);
    return found == values.end() ? std::string() : trimmed(textOf(found->second));
}

// True only when the field exists, holds a logical and that logical is true. A missing or
// non-logical field counts as false, so PA and SPLIT are off by default.
bool logical(const data::ExtensionValues& values, std::string_view field)
{
    const auto found = values.find(field);
    return found != values.end() && found->second.isLogical() && found->second.logical();
}

// Builds the customer from the header record, then adds its e-invoice data. A failed lookup
// returns what has been gathered so far, leaving the recipient code, PEC, country and names empty
// and the flags false.
Customer readCustomer(WorkArea& header)
{
    Customer c;
    // The three name lines are joined with single blanks and empty ones are skipped. For example
    // "ROSSI", "" and "SRL" give "ROSSI SRL".
    for (const std::string_view line : {fields::RAGSOC1, fields::RAGSOC2, fields::RAGSOC3}) {
        const std::string part = text(header, line);
        if (!part.empty())
            c.name += (c.name.empty() ? "" : " ") + part;
    }
    // CLIENTE is kept apart from the joined name because it is both the fallback name and half of
    // the key into CLIENTIFE below.
    const std::string name = text(header, fields::CLIENTE);
    if (c.name.empty())
        c.name = name;
    c.vatNumber = text(header, fields::PARTIVA);
    c.taxCode = text(header, fields::CODFISC);
    c.address = text(header, fields::INDIRIZZO);
    c.zip = text(header, fields::CAP);
    c.town = text(header, fields::CITTA);
    c.province = text(header, fields::PROVINCIA);
    // The customer's code, then its e-invoice data by code and name.
    common::lookup::TemporaryTable customers(data::tables::CLIENTI, data::indexes::CLIENTI);
    // The header's CLIENTE is sought in upper case on the customers' index. Without a match the
    // customer keeps only the header's data.
    if (!common::lookup::seekKey(customers.area(), common::lookup::upperKey(textOf(header.fieldValue(fields::CLIENTE)))))
        return c;
    // The customer's code as CLIENTI stores it, together with the trimmed CLIENTE name, selects
    // the CLIENTIFE record.
    const std::string code = textOf(customers.area().fieldValue(fields::CODICE));
    const auto values = data::readKeyedRecord(ext::CLIENTIFE, [&](WorkArea& area) {
        return data::textIs(area, fields::CODICE, code) && data::textIs(area, fields::CLIENTE, name);
    });
    if (!values)
        return c;
    c.recipientCode = text(*values, ext::CODDEST);
    c.pec = text(*values, ext::PEC);
    c.country = text(*values, ext::NAZIONE);
    c.firstName = text(*values, ext::NOME);
    c.lastName = text(*values, ext::COGNOME);
    c.publicAdministration = logical(*values, ext::PA);
    c.splitPayment = logical(*values, ext::SPLIT);
    return c;
}

// The delivery notes that carried the order rows, by date and number.
std::vector<DeliveryNote> deliveryNotesOf(const std::set<std::string>& orderRows)
{
    // The first pass collects the code of every delivery note that has a row whose ORDDETT is one
    // of the invoice's order rows. The set keeps each note once even when several of its rows
    // match.
    std::set<std::string> noteCodes;
    {
        // DDTCLID is read from where it opens to eof with no key restriction, so every row it
        // yields is compared.
        common::lookup::TemporaryTable rows(data::tables::DDTCLID);
        for (WorkArea& area = rows.area(); !area.eof(); area.skip(1))
            if (orderRows.contains(textOf(area.fieldValue(fields::ORDDETT))))
                noteCodes.insert(textOf(area.fieldValue(fields::DDT)));
    }
    std::vector<DeliveryNote> notes;
    // The second pass runs over the note headers: each header whose CODICE was collected yields
    // its number and date.
    common::lookup::TemporaryTable headers(data::tables::DDTCLI);
    for (WorkArea& area = headers.area(); !area.eof(); area.skip(1))
        if (noteCodes.contains(textOf(area.fieldValue(fields::CODICE))))
            notes.push_back({static_cast<long>(numberOf(area.fieldValue(fields::NUMERO))),
                             common::lookup::dateOf(area.fieldValue(fields::DATA))});
    // Notes are ordered by date, then by number. Two notes of one day numbered 15 and 12 come out
    // 12 then 15, and a note of an earlier day precedes both whatever its number.
    std::sort(notes.begin(), notes.end(), [](const DeliveryNote& a, const DeliveryNote& b) {
        return std::tie(a.date, a.number) < std::tie(b.date, b.number);
    });
    return notes;
}

} // namespace

std::string kindTag(bool creditNote)
{
    return creditNote ? "N" : "F";
}

// The predicate accepts any record, so whichever AZIENDA record readKeyedRecord meets is used.
// Without one the firm has every field blank.
Firm readFirm()
{
    const auto values = data::readKeyedRecord(ext::AZIENDA, [](WorkArea&) { return true; });
    if (!values)
        return {};
    const auto t = [&](std::string_view field) { return text(*values, field); };
    return {.vatNumber = t(fields::PARTIVA), .taxCode = t(fields::CODFISC), .name = t(ext::DENOMIN),
            .address = t(fields::INDIRIZZO), .zip = t(fields::CAP), .town = t(ext::COMUNE),
            .province = t(fields::PROVINCIA), .country = t(ext::NAZIONE), .taxRegime = t(ext::REGIME),
            .reaOffice = t(ext::REAUFF), .reaNumber = t(ext::REANUM), .iban = t(ext::IBAN),
            .transmitterTaxCode = t(ext::TRASMID)};
}

Document readDocument(const DocumentKind& kind, bool creditNote, WorkArea& header)
{
    Document d;
    d.number = static_cast<long>(numberOf(header.fieldValue(fields::NUMERO)));
    d.date = common::lookup::dateOf(header.fieldValue(fields::DATA));
    d.type = creditNote ? DocumentType::CreditNote : DocumentType::Invoice;
    d.customer = readCustomer(header);
    // CODICE links the header to its rows and is part of the ESENZIONI key together with TIPO,
    // year and number.
    const std::string code = textOf(header.fieldValue(fields::CODICE));
    const std::string terms = textOf(header.fieldValue(fields::PAGAMENTO));
    // The due date comes from the raw terms text and the document date. An empty result makes the
    // writer omit DataScadenzaPagamento.
    d.dueDate = common::dueDate(terms, d.date);

    // The exemption of this document's 0 % rows, by kind, code, year and number.
    const auto exemption = data::readKeyedRecord(ext::ESENZIONI, [&](WorkArea& area) {
        return data::textIs(area, ext::TIPO, kindTag(creditNote)) && data::textIs(area, fields::CODICE, code) &&
               data::numberIs(area, ext::ANNO, d.date.year()) && data::numberIs(area, fields::NUMERO, d.number);
    });
    // The terms select a MODIPAG record whose MODALITA is the payment mode. A missing record or a
    // blank mode falls back to MP05.
    const auto mode = data::readKeyedRecord(ext::MODIPAG, [&](WorkArea& area) { return data::textIs(area, fields::PAGAMENTO, terms); });
    d.paymentMode = mode ? text(*mode, ext::MODALITA) : std::string();
    if (d.paymentMode.empty())
        d.paymentMode = "MP05";

    // The header's rate is handed to effectiveRate with each row's own rate, and that function
    // decides which one applies.
    const double documentRate = numberOf(header.fieldValue(fields::ALIQIVA));
    std::set<std::string> orderRows;
    // Rows are read through the kind's first row index, restricted to this document's code, so
    // only its rows are visited, in index order.
    common::lookup::TemporaryTable rows(kind.rowTable, kind.rowIndexes.front());
    WorkArea& row = rows.area();
    for (common::lookup::restrictToKey(row, code); !row.eof(); row.skip(1)) {
        Line line;
        line.description = textOf(row.fieldValue(fields::DESCRIZ));
        // A blank description falls back to the product code. Neither is trimmed here because
        // fileText trims when the writer emits it.
        if (trimmed(line.description).empty())
            line.description = textOf(row.fieldValue(fields::PRODOTTO));
        line.quantity = numberOf(row.fieldValue(fields::QUANTITA));
        line.unit = text(row, fields::UNITA);
        line.price = numberOf(row.fieldValue(fields::PREZZO));
        line.discount = numberOf(row.fieldValue(fields::SCONTO));
        line.rate = common::effectiveRate(numberOf(row.fieldValue(fields::ALIQIVA)), documentRate);
        // Only rows whose effective rate is exactly zero take the document's single exemption, so
        // every zero-rate row shares one nature and one legal reference.
        if (line.rate == 0 && exemption) {
            line.nature = text(*exemption, ext::NATURA);
            line.legalReference = text(*exemption, ext::RIFNORMA);
        }
        d.lines.push_back(std::move(line));
        // Order rows are gathered only for invoices and only when the row table has an ORDDETT
        // field.
        if (!creditNote && row.fieldIndex(fields::ORDDETT)) {
            const std::string orderRow = textOf(row.fieldValue(fields::ORDDETT));
            if (!trimmed(orderRow).empty())
                orderRows.insert(orderRow);
        }
    }
    // A header table without ACCOMP counts as not accompanying.
    const bool accompanying = !creditNote && header.fieldIndex(fields::ACCOMP) &&
                              common::lookup::logicalOf(header.fieldValue(fields::ACCOMP));
    // The type becomes deferred only when at least one delivery note was found. Order rows that no
    // note carried leave the document an ordinary invoice.
    if (!creditNote && !accompanying && !orderRows.empty()) {
        d.deliveryNotes = deliveryNotesOf(orderRows);
        if (!d.deliveryNotes.empty())
            d.type = DocumentType::DeferredInvoice;
    }
    return d;
}

} // namespace bora::documents::einvoice
