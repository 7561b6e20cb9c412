// SPDX-License-Identifier: MIT
// The FatturaPA XML (version 1.2.2) of one invoice or credit note, written with QXmlStreamWriter:
// FPR12 for private customers, FPA12 for public administrations.
#pragma once

#include "documents/einvoice/einvoice_amounts.h"
#include "documents/einvoice/einvoice_document.h"

#include <QByteArray>
#include <string>

namespace bora::documents::einvoice {

// The file's bytes (UTF-8, texts from the tables' Windows-1252; carriage returns and line feeds of
// descriptions become blanks). progressive is the ProgressivoInvio, as in the file's name.
[[nodiscard]] QByteArray writeInvoiceXml(const Firm& firm, const Document& document, const Amounts& amounts,
                                         const std::string& progressive);

// A text of the tables as the file writes it.
[[nodiscard]] QString fileText(const std::string& ansiText);

} // namespace bora::documents::einvoice
