// SPDX-License-Identifier: MIT
// The export of electronic invoices from the invoice and credit-note lists: button 208 "&XML"
// writes the current document, button 209 "XML &periodo..." every document of a period not yet
// exported, into a folder the person chooses (remembered for the next time).
#pragma once

#include "app/master/master_list.h"
#include "documents/document_kind.h"

#include <string>
#include <vector>

namespace bora::app {

// The buttons of a list of kind (credit notes when creditNote): 208 and 209 export; 210
// "Ese&nzione..." edits the exemption (Natura and legal reference) of the current document's 0 %
// rows, kept by its kind, code, year and number; 211 "Pa&gamento XML..." the payment mode (MP01...)
// of the current document's payment terms.
[[nodiscard]] std::vector<ListButton> einvoiceButtons(const documents::DocumentKind& kind, bool creditNote);

// The folder of the official schema: BORA_FATTURAPA_DIR when set; else "fatturapa" beside the
// program (a build folder), else "bora/fatturapa" in the installed program's shared data folder.
[[nodiscard]] std::string schemaFolder();

// The current document of the current work area (the list's header table): asks "Il documento è
// già stato esportato nel file ... il ...; Esporto di nuovo?" when it has a file, then the folder;
// tells the file written or every problem of a refused document.
void exportCurrentDocument(const documents::DocumentKind& kind, bool creditNote, QWidget* parent);

// Asks the period ("FEPERIODO") and the folder, exports every document dated in it that has no
// file yet (refused ones do not stop the others) and ends with the summary: files written,
// documents refused with their problems.
void exportPeriod(const documents::DocumentKind& kind, bool creditNote, QWidget* parent);

} // namespace bora::app
