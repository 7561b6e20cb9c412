// SPDX-License-Identifier: MIT
// The printer set-up of the menu: the choice of the printer and of its paper, which become the
// default printer and paper of the run; for the PDF file printer also the folder of its files.
#pragma once

#include <memory>

class QDialog;
class QWidget;

namespace bora::kit {

// The set-up dialog "Imposta stampante" (objectName PrinterSetup), showing the current default
// printer with its paper: printer combo 101, paper combo 102, orientation radios 103 "Verticale"
// and 104 "Orizzontale", PDF folder field 105 with 106 "Sfoglia...", buttons 201 "OK" and
// 202 "Annulla". OK with a PDF folder that does not exist says so and keeps the dialog open.
std::unique_ptr<QDialog> makePrinterSetupDialog(QWidget* parent = nullptr);

// Shows the set-up dialog; on OK its choice becomes the default of the run. Returns whether the
// user confirmed.
bool runPrinterSetup(QWidget* parent = nullptr);

} // namespace bora::kit
