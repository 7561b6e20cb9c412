// SPDX-License-Identifier: MIT
// The printer set-up of the menu: the system's printer-selection dialog, whose choice becomes
// the default printer of the run.
#pragma once

class QWidget;

namespace bora::kit {

// Shows the printer-selection dialog; on confirmation the chosen printer becomes the default
// printer of the run (the PDF file printer when the user chose to print to a file; a file name
// the user typed then receives every document). Returns whether the user confirmed.
bool runPrinterSetup(QWidget* parent = nullptr);

} // namespace bora::kit
