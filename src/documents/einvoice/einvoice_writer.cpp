// SPDX-License-Identifier: MIT
// Writing the FatturaPA XML.
#include "documents/einvoice/einvoice_writer.h"

#include "core/ansi.h"

#include <QXmlStreamWriter>
#include <cmath>
#include <cstdio>

namespace bora::documents::einvoice {
namespace {

// The FatturaPA namespace qualifies only the root element. Every child is written unqualified
// through Writer::open and text.
constexpr auto kNamespace = "http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2";
// This namespace and the next are declared on the root with the prefixes ds and xsi.
constexpr auto kSignature = "http://www.w3.org/2000/09/xmldsig#";
constexpr auto kInstance = "http://www.w3.org/2001/XMLSchema-instance";
// This recipient code is written when the customer has none, and then a PEC address may go in its
// place.
constexpr auto kNoRecipient = "0000000";

// Formats the date as YYYY-MM-DD with zero padding. The 16-byte buffer holds the ten characters
// and the terminator for four-digit years.
QString isoDate(const bora::Date& date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year(), date.month(), date.day());
    return QString::fromLatin1(text);
}

// Rounds to whole hundredths before formatting, so any further decimals are lost. For example 22
// becomes 2200, and 0.125 becomes 13 because llround rounds halves away from zero.
QString number(double value)
{
    return QString::fromStdString(decimal(std::llround(value * 100)));
}

// Amounts that are already counted in cents go to decimal unchanged.
QString cents(std::int64_t value)
{
    return QString::fromStdString(decimal(value));
}

// Writes unqualified elements into a byte array. std::string values pass through fileText first,
// while QString values are written as given.
class Writer {
public:
    // The stream keeps a pointer to out, so out must outlive the Writer. Auto-formatting indents
    // the output.
    explicit Writer(QByteArray& out) : m_xml(&out) { m_xml.setAutoFormatting(true); }

    void text(const char* name, const QString& value) { m_xml.writeTextElement(QString::fromLatin1(name), value); }
    void text(const char* name, const std::string& ansiValue) { text(name, fileText(ansiValue)); }
    // An element whose text is empty is left out entirely rather than written empty.
    void optional(const char* name, const std::string& ansiValue)
    {
        if (!ansiValue.empty())
            text(name, ansiValue);
    }
    void open(const char* name) { m_xml.writeStartElement(QString::fromLatin1(name)); }
    void close() { m_xml.writeEndElement(); }
    QXmlStreamWriter& xml() { return m_xml; }

private:
    QXmlStreamWriter m_xml;
};

// A blank country becomes IT, for the firm and for the customer alike.
void fiscalId(Writer& w, const std::string& country, const std::string& code)
{
    w.open("IdFiscaleIVA");
    w.text("IdPaese", country.empty() ? std::string("IT") : country);
    w.text("IdCodice", code);
    w.close();
}

void address(Writer& w, const std::string& street, const std::string& zip, const std::string& town,
             const std::string& province, const std::string& country)
{
    w.open("Sede");
    w.text("Indirizzo", street);
    w.text("CAP", zip);
    w.text("Comune", town);
    w.optional("Provincia", province);
    w.text("Nazione", country.empty() ? std::string("IT") : country);
    w.close();
}

// Writes the transmission data, the supplier and the customer in the schema's order. progressive
// is the same text that ends the file's name.
void header(Writer& w, const Firm& firm, const Customer& customer, const std::string& progressive)
{
    w.open("FatturaElettronicaHeader");
    w.open("DatiTrasmissione");
    w.open("IdTrasmittente");
    w.text("IdPaese", QStringLiteral("IT"));
    w.text("IdCodice", firm.transmitterTaxCode);
    w.close();
    w.text("ProgressivoInvio", progressive);
    // The format depends only on the PA flag from CLIENTIFE, and writeInvoiceXml sets the root's
    // versione attribute from the same flag.
    w.text("FormatoTrasmissione", QString::fromLatin1(customer.publicAdministration ? "FPA12" : "FPR12"));
    w.text("CodiceDestinatario", customer.recipientCode.empty() ? std::string(kNoRecipient) : customer.recipientCode);
    // PEC is written only when the recipient code is empty or equal to kNoRecipient. A customer
    // with its own code keeps its PEC out of the file.
    if (!customer.pec.empty() && (customer.recipientCode.empty() || customer.recipientCode == kNoRecipient))
        w.text("PECDestinatario", customer.pec);
    w.close();

    w.open("CedentePrestatore");
    w.open("DatiAnagrafici");
    fiscalId(w, firm.country, firm.vatNumber);
    w.optional("CodiceFiscale", firm.taxCode);
    w.open("Anagrafica");
    w.text("Denominazione", firm.name);
    w.close();
    w.text("RegimeFiscale", firm.taxRegime);
    w.close();
    address(w, firm.address, firm.zip, firm.town, firm.province, firm.country);
    // The REA block is written only when both office and number are set; either one alone omits
    // the whole block.
    if (!firm.reaOffice.empty() && !firm.reaNumber.empty()) {
        w.open("IscrizioneREA");
        w.text("Ufficio", firm.reaOffice);
        w.text("NumeroREA", firm.reaNumber);
        w.text("StatoLiquidazione", QStringLiteral("LN"));
        w.close();
    }
    w.close();

    w.open("CessionarioCommittente");
    w.open("DatiAnagrafici");
    // A customer without a VAT number gets no IdFiscaleIVA, leaving CodiceFiscale as its only
    // identifier when that is set.
    if (!customer.vatNumber.empty())
        fiscalId(w, customer.country, customer.vatNumber);
    w.optional("CodiceFiscale", customer.taxCode);
    w.open("Anagrafica");
    // Nome and Cognome are used only when both are set. Otherwise the name joined by readCustomer
    // goes into Denominazione.
    if (!customer.firstName.empty() && !customer.lastName.empty()) {
        w.text("Nome", customer.firstName);
        w.text("Cognome", customer.lastName);
    } else {
        w.text("Denominazione", customer.name);
    }
    w.close();
    w.close();
    address(w, customer.address, customer.zip, customer.town, customer.province, customer.country);
    w.close();
    w.close();
}

void generalData(Writer& w, const Document& document, const Amounts& amounts)
{
    w.open("DatiGenerali");
    w.open("DatiGeneraliDocumento");
    w.text("TipoDocumento", QString::fromLatin1(typeCode(document.type)));
    w.text("Divisa", QStringLiteral("EUR"));
    w.text("Data", isoDate(document.date));
    w.text("Numero", QString::number(document.number));
    // The stamp block is written only for a non-zero duty, while the total is written in every
    // case.
    if (amounts.stampDuty != 0) {
        w.open("DatiBollo");
        w.text("BolloVirtuale", QStringLiteral("SI"));
        w.text("ImportoBollo", cents(amounts.stampDuty));
        w.close();
    }
    w.text("ImportoTotaleDocumento", cents(amounts.total));
    w.close();
    // One DatiDDT is written per delivery note, in the date-then-number order readDocument gave
    // them. Credit notes have none.
    for (const DeliveryNote& note : document.deliveryNotes) {
        w.open("DatiDDT");
        w.text("NumeroDDT", QString::number(note.number));
        w.text("DataDDT", isoDate(note.date));
        w.close();
    }
    w.close();
}

// document.lines and amounts.lines are parallel: the i-th line's PrezzoTotale is amounts.lines[i].
// The amounts must therefore come from this same document, or the index runs past their end.
void goodsAndServices(Writer& w, const Document& document, const Amounts& amounts)
{
    w.open("DatiBeniServizi");
    for (std::size_t i = 0; i < document.lines.size(); ++i) {
        const Line& line = document.lines[i];
        w.open("DettaglioLinee");
        // Line numbers start at 1.
        w.text("NumeroLinea", QString::number(i + 1));
        w.text("Descrizione", line.description);
        w.text("Quantita", number(line.quantity));
        w.optional("UnitaMisura", line.unit);
        w.text("PrezzoUnitario", number(line.price));
        if (line.discount != 0) {
            w.open("ScontoMaggiorazione");
            w.text("Tipo", QStringLiteral("SC"));
            w.text("Percentuale", number(line.discount));
            w.close();
        }
        w.text("PrezzoTotale", cents(amounts.lines[i]));
        w.text("AliquotaIVA", number(line.rate));
        w.optional("Natura", line.nature);
        w.close();
    }
    for (const Summary& summary : amounts.summaries) {
        w.open("DatiRiepilogo");
        w.text("AliquotaIVA", number(summary.rate));
        w.optional("Natura", summary.nature);
        w.text("ImponibileImporto", cents(summary.taxable));
        w.text("Imposta", cents(summary.tax));
        if (summary.rate != 0)
            w.text("EsigibilitaIVA", QString::fromLatin1(document.customer.splitPayment ? "S" : "I"));
        else
            w.optional("RiferimentoNormativo", summary.legalReference);
        w.close();
    }
    w.close();
}

void payment(Writer& w, const Firm& firm, const Document& document, const Amounts& amounts)
{
    w.open("DatiPagamento");
    w.text("CondizioniPagamento", QStringLiteral("TP02"));
    w.open("DettaglioPagamento");
    w.text("ModalitaPagamento", document.paymentMode);
    // The due-date element is omitted when dueDate is empty.
    if (!document.dueDate.isEmpty())
        w.text("DataScadenzaPagamento", isoDate(document.dueDate));
    // Under split payment the public body keeps the VAT: the customer pays the taxable amount.
    std::int64_t due = amounts.total;
    // For example, a total of 12200 cents with one summary whose tax is 2200 gives 10000 due.
    if (document.customer.splitPayment)
        for (const Summary& s : amounts.summaries)
            due -= s.tax;
    w.text("ImportoPagamento", cents(due));
    w.optional("IBAN", firm.iban);
    w.close();
    w.close();
}

} // namespace

// Converts the tables' ANSI text to UTF-8, then replaces each CRLF with one blank before lone CR
// and LF. This way a CRLF yields a single blank, so "A\r\nB" gives "A B". Surrounding whitespace
// is trimmed last.
QString fileText(const std::string& ansiText)
{
    QString text = QString::fromUtf8(bora::ansiToUtf8(ansiText));
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.trimmed();
}

// Builds the whole file in memory. The root goes in the FatturaPA namespace with three prefixes
// declared, followed by the header and then the body's general data, goods and payment. Nothing
// here validates the result.
QByteArray writeInvoiceXml(const Firm& firm, const Document& document, const Amounts& amounts,
                           const std::string& progressive)
{
    QByteArray out;
    Writer w(out);
    QXmlStreamWriter& xml = w.xml();
    xml.writeStartDocument();
    xml.writeNamespace(QString::fromLatin1(kSignature), QStringLiteral("ds"));
    xml.writeNamespace(QString::fromLatin1(kNamespace), QStringLiteral("p"));
    xml.writeNamespace(QString::fromLatin1(kInstance), QStringLiteral("xsi"));
    xml.writeStartElement(QString::fromLatin1(kNamespace), QStringLiteral("FatturaElettronica"));
    xml.writeAttribute(QStringLiteral("versione"),
                       QString::fromLatin1(document.customer.publicAdministration ? "FPA12" : "FPR12"));
    header(w, firm, document.customer, progressive);
    w.open("FatturaElettronicaBody");
    generalData(w, document, amounts);
    goodsAndServices(w, document, amounts);
    payment(w, firm, document, amounts);
    w.close();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace bora::documents::einvoice
