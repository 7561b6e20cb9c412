// SPDX-License-Identifier: MIT
// What an electronic invoice says, gathered from the tables before it is written: the firm, the
// customer, the lines, the delivery notes of a deferred invoice and the payment. Texts are as the
// tables hold them (Windows-1252), trailing blanks removed.
#pragma once

#include "core/date.h"

#include <string>
#include <vector>

namespace bora::documents::einvoice {

struct Firm {
    std::string vatNumber, taxCode, name, address, zip, town, province, country;
    std::string taxRegime;                 // RF01...
    std::string reaOffice, reaNumber, iban;
    std::string transmitterTaxCode;        // the transmitter's IdCodice, also in the file name
};

struct Customer {
    std::string name, vatNumber, taxCode, address, zip, town, province, country;
    std::string firstName, lastName;       // a private person: both, instead of the name
    std::string recipientCode, pec;        // CodiceDestinatario ("0000000" with a PEC)
    bool publicAdministration = false;     // format FPA12, 6-character code
    bool splitPayment = false;             // VAT collected by the public body (EsigibilitaIVA S)
};

struct Line {
    std::string description;
    double quantity = 0;                   // whole units, as the rows store them
    std::string unit;
    double price = 0;                      // two decimals, as the rows store them
    double discount = 0;                   // whole percent
    double rate = 0;                       // whole percent
    std::string nature;                    // Natura of a 0 % line (N2.1...)
    std::string legalReference;            // its RiferimentoNormativo
};

struct DeliveryNote {
    long number = 0;
    bora::Date date;
};

enum class DocumentType { Invoice, DeferredInvoice, CreditNote };  // TD01, TD24, TD04

struct Document {
    DocumentType type = DocumentType::Invoice;
    long number = 0;
    bora::Date date;
    Customer customer;
    std::vector<Line> lines;
    std::vector<DeliveryNote> deliveryNotes;  // a deferred invoice's, by date and number
    bora::Date dueDate;
    std::string paymentMode;                  // MP01...
};

// "Fattura n. 12 del 15/01/2026" or "Nota di credito n. 3 del 02/02/2026": how messages name it.
[[nodiscard]] std::string documentLabel(const Document& document);

// TD01, TD24 or TD04.
[[nodiscard]] const char* typeCode(DocumentType type);

} // namespace bora::documents::einvoice
