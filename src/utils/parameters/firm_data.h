// SPDX-License-Identifier: MIT
// The firm's data for electronic invoices: the dialog "Dati azienda".
#pragma once

class QWidget;

namespace bora::utils {

// The dialog "Dati azienda" (template AZIENDA) on the one record of the program's own table
// AZIENDA: the firm's VAT number, tax code, name, structured address, tax regime (RF01...), REA
// office and number, IBAN and the transmitter's tax code. Opened by button 104 of the parameters;
// saved on its own "&Conferma" (the send counter is never edited here).
void DATIAZIENDA(QWidget* parent = nullptr);

} // namespace bora::utils
