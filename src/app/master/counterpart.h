// SPDX-License-Identifier: MIT
// The name-and-address part shared by the files of customers, suppliers, agents and carriers:
// grid columns, editor controls 101 to 115 and list print columns, each led by the file's name.
#pragma once

#include "app/master/master_editor.h"
#include "app/master/master_print.h"
#include "kit/browse/browse_column.h"

#include <span>
#include <string_view>
#include <vector>

namespace bora::app {

// Grid: the name (header given), "INDIRIZZO", "CITTA'", "C.A.P.", "PR.", "TELEFONO",
// "REFERENTE"; widths 150, 150, 100, 50, 30, 150 and the rest.
std::vector<kit::BrowseColumn> counterpartColumns(std::string_view header, std::string_view nameField);

// Controls 101 to 115: the name (not empty; leaving it fills an empty RAGSOC1), the three company
// lines, the title list, address, town, postcode "99999", province "@! AA", telephone, e-mail,
// VAT number "99999999999" and tax code common::kTaxCodePicture (each empty or valid), contact
// and the payment-terms list; then the file's own controls. nameField must outlive the result
// (a schema name does).
std::vector<EditorField> counterpartFields(std::string_view nameField, std::span<const EditorField> own = {});

// List print: the name (title given, width 18), "INDIRIZZO" 18, "CITTA'" 13, "C.A.P.", "PR.",
// "TELEFONO" 13, "REFERENTE". title and nameField must outlive the result.
std::vector<PrintColumn> counterpartPrintColumns(std::string_view title, std::string_view nameField);

} // namespace bora::app
