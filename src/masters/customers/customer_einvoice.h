// SPDX-License-Identifier: MIT
// A customer's electronic-invoice data, kept beside the customer file in the program's own table
// CLIENTIFE by the customer's CODICE and name.
#pragma once

#include "dbf/workspace/work_area.h"

#include <string_view>

class QWidget;

namespace bora::masters::customers {

// The dialog "Fattura elettronica" (template CLIENTEFE) of the customer stored at the current
// record of customers: recipient code (7 characters, 6 for a public administration, "0000000"
// with a PEC address), PEC, country, first and last name of a private person, the public-
// administration and split-payment boxes. Saved on its own "&Conferma".
void CLIENTEFE(dbf::workspace::WorkArea& customers, QWidget* parent = nullptr);

// Keeps the data with its customer when the customer's name changes from stored to renamed.
void renameEinvoiceData(std::string_view code, std::string_view stored, std::string_view renamed);

} // namespace bora::masters::customers
