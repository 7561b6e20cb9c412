// SPDX-License-Identifier: MIT
// PARAMETRI: the dialog that edits the firm's settings record (sender text, default VAT rate).
#pragma once

class QWidget;

namespace bora::utils {

// Opens PARAMETRI shared in a free work area and shows the dialog "PARAMETRI" with the values of
// its first record (a blank sender and rate 0 when it has none). On "&Conferma", once the sender
// is not empty and the data folder is writable and not full (otherwise the dialog shows again
// with the values as typed), the first confirmation appends the only record and later ones update
// it. Check box 103 is the firm's option that lets invoices and credit notes print their VAT
// summary and invoices their due date; it is kept in the program's own table OPZIONI (PARAMETRI
// keeps its structure), saved on the same confirmation. Cancelling after a change asks "Annullo
// le modifiche?". Button 104 "Dati azienda..." opens the firm's data for electronic invoices
// (DATIAZIENDA), saved on that dialog's own confirmation. The tables are closed and the previous work area selected again at the end,
// also when an error interrupts the operation (the error handler has shown it by then).
void PARAMETRI(QWidget* parent = nullptr);

// Makes PARAMETRI the action of the menu item "Parametri..." (the menu enables it at access
// level 1 only).
void registerParametersAction();

} // namespace bora::utils
