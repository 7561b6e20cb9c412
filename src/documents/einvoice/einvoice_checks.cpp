// SPDX-License-Identifier: MIT
// The checks of an electronic invoice beyond its schema.
#include "documents/einvoice/einvoice_checks.h"

#include "documents/einvoice/einvoice_writer.h"

#include <QString>
#include <algorithm>
#include <cctype>

namespace bora::documents::einvoice {
namespace {

// This order is the one natureCodes returns, and validNature accepts only these exact strings.
constexpr const char* kNatures[] = {"N1",   "N2.1", "N2.2", "N3.1", "N3.2", "N3.3", "N3.4", "N3.5",
                                    "N3.6", "N4",   "N5",   "N6.1", "N6.2", "N6.3", "N6.4", "N6.5",
                                    "N6.6", "N6.7", "N6.8", "N6.9", "N7"};

bool allDigits(const std::string& text, std::size_t length)
{
    // The length must match exactly, so 10 or 12 digits fail an 11-digit check; the unsigned char
    // parameter keeps isdigit defined for bytes above 127.
    return text.size() == length && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The characters of text (Windows-1252) the format does not accept, as UTF-8, each once.
std::string outsideLatin1(const std::string& ansiText)
{
    QString found;
    // Once decoded, Windows-1252 characters beyond Latin-1, such as the euro sign, fall above
    // U+00FF and are collected; a repeated one is added only once.
    for (const QChar c : fileText(ansiText))
        if (c.unicode() > 0xFF && !found.contains(c))
            found += c;
    return found.toStdString();
}

// Collects problem lines in the order the checks find them; take hands the whole list to
// checkDocument.
class Problems {
public:
    // Each missing item reads as its name followed by " mancante".
    void missing(bool isMissing, const std::string& what)
    {
        if (isMissing)
            m_list.push_back(what + " mancante");
    }
    void add(const std::string& problem) { m_list.push_back(problem); }
    void latin(const std::string& ansiText, const std::string& what)
    {
        // The offending characters are named in parentheses after what they were found in.
        const std::string bad = outsideLatin1(ansiText);
        if (!bad.empty())
            m_list.push_back(what + ": caratteri non ammessi nella fattura elettronica (" + bad + ")");
    }
    std::vector<std::string> take() { return std::move(m_list); }

private:
    std::vector<std::string> m_list;
};

void checkFirm(Problems& p, const Firm& firm)
{
    p.missing(firm.vatNumber.empty(), "Partita IVA dell'azienda");
    // The 11-digit rule applies only to an Italian or blank country; a foreign VAT number only has
    // to be present.
    if (!firm.vatNumber.empty() && (firm.country.empty() || firm.country == "IT") && !allDigits(firm.vatNumber, 11))
        p.add("Partita IVA dell'azienda non valida (11 cifre)");
    p.missing(firm.name.empty(), "Denominazione dell'azienda");
    p.missing(firm.address.empty(), "Indirizzo dell'azienda");
    p.missing(firm.zip.empty(), "C.A.P. dell'azienda");
    // A missing C.A.P. is reported once as missing, not also as malformed.
    if (!firm.zip.empty() && !allDigits(firm.zip, 5))
        p.add("C.A.P. dell'azienda non valido (5 cifre)");
    p.missing(firm.town.empty(), "Comune dell'azienda");
    p.missing(firm.taxRegime.empty(), "Regime fiscale dell'azienda");
    p.missing(firm.transmitterTaxCode.empty(), "Codice fiscale del trasmittente");
    for (const auto& [text, what] : {std::pair{firm.name, "Denominazione dell'azienda"},
                                     std::pair{firm.address, "Indirizzo dell'azienda"},
                                     std::pair{firm.town, "Comune dell'azienda"}})
        p.latin(text, what);
}

void checkCustomer(Problems& p, const Customer& c)
{
    // Either personal name marks a private person, who then needs both; otherwise the company name
    // is required instead.
    const bool person = !c.firstName.empty() || !c.lastName.empty();
    if (person) {
        p.missing(c.firstName.empty(), "Nome del cliente (persona fisica)");
        p.missing(c.lastName.empty(), "Cognome del cliente (persona fisica)");
    } else {
        p.missing(c.name.empty(), "Ragione sociale del cliente");
    }
    // One of VAT number or tax code is enough.
    p.missing(c.vatNumber.empty() && c.taxCode.empty(), "Partita IVA o codice fiscale del cliente");
    p.missing(c.address.empty(), "Indirizzo del cliente");
    p.missing(c.zip.empty(), "C.A.P. del cliente");
    p.missing(c.town.empty(), "Città del cliente");
    // All zeros counts as no code, so a PEC is then needed.
    const bool noCode = c.recipientCode.empty() || c.recipientCode == "0000000";
    // A public body needs exactly 6 characters and its PEC is not considered; any other customer
    // needs a 7-character code or, with no code, a PEC.
    if (c.publicAdministration) {
        if (c.recipientCode.size() != 6)
            p.add("Codice destinatario del cliente (pubblica amministrazione): servono 6 caratteri");
    } else if (noCode && c.pec.empty()) {
        p.add("Codice destinatario o PEC del cliente mancante");
    } else if (!noCode && c.recipientCode.size() != 7) {
        p.add("Codice destinatario del cliente: servono 7 caratteri");
    }
    for (const auto& [text, what] : {std::pair{c.name, "Ragione sociale del cliente"},
                                     std::pair{c.firstName, "Nome del cliente"}, std::pair{c.lastName, "Cognome del cliente"},
                                     std::pair{c.address, "Indirizzo del cliente"}, std::pair{c.town, "Città del cliente"}})
        p.latin(text, what);
}

void checkLines(Problems& p, const Document& document)
{
    // An empty document is reported, but the remaining checks still run.
    if (document.lines.empty())
        p.add("Il documento non ha righe");
    for (std::size_t i = 0; i < document.lines.size(); ++i) {
        const Line& line = document.lines[i];
        // Rows are numbered from 1 in the messages.
        const std::string row = "Riga " + std::to_string(i + 1);
        p.missing(fileText(line.description).isEmpty(), row + ": descrizione");
        // Only the first matching nature rule is reported per row: 0 % without nature, nature on a
        // taxed rate, or an unknown code such as N2.
        if (line.rate == 0 && line.nature.empty())
            p.add(row + ": aliquota 0 % senza natura dell'esenzione (N1...N7)");
        else if (line.rate != 0 && !line.nature.empty())
            p.add(row + ": natura dell'esenzione su un'aliquota diversa da 0 %");
        else if (!line.nature.empty() && !validNature(line.nature))
            p.add(row + ": natura dell'esenzione non valida (" + line.nature + ")");
        p.latin(line.description, row + ", descrizione");
        p.latin(line.legalReference, row + ", riferimento normativo");
    }
    p.missing(document.paymentMode.empty(), "Modalità di pagamento");
}

void checkAmounts(Problems& p, const Amounts& amounts)
{
    // The sums are recomputed from what amounts holds, so a mismatch between its lines, summaries
    // and total is reported here rather than written.
    std::int64_t lines = 0;
    for (const std::int64_t cents : amounts.lines)
        lines += cents;
    std::int64_t taxable = 0;
    std::int64_t summaries = 0;
    for (const Summary& s : amounts.summaries) {
        taxable += s.taxable;
        summaries += s.taxable + s.tax;
    }
    if (taxable != lines)
        p.add("I riepiloghi IVA non corrispondono alle righe");
    if (amounts.total != summaries + amounts.stampDuty)
        p.add("Il totale non corrisponde ai riepiloghi IVA più il bollo");
}

} // namespace

std::vector<std::string> natureCodes()
{
    return {std::begin(kNatures), std::end(kNatures)};
}

bool validNature(const std::string& nature)
{
    return std::any_of(std::begin(kNatures), std::end(kNatures), [&](const char* n) { return nature == n; });
}

std::vector<std::string> checkDocument(const Firm& firm, const Document& document, const Amounts& amounts)
{
    Problems problems;
    // Firm, customer, lines and amounts are checked in that order, which is the order of the
    // message lines.
    checkFirm(problems, firm);
    checkCustomer(problems, document.customer);
    checkLines(problems, document);
    checkAmounts(problems, amounts);
    return problems.take();
}

std::string refusalMessage(const Document& document, const std::vector<std::string>& problems)
{
    // Each problem goes on its own line after the label, prefixed with a dash.
    std::string message = documentLabel(document) + " non esportata:";
    for (const std::string& problem : problems)
        message += "\n- " + problem;
    return message;
}

} // namespace bora::documents::einvoice
