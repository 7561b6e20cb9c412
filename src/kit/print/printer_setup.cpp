// SPDX-License-Identifier: MIT
#include "kit/print/printer_setup.h"

#include "kit/dialogs/modal.h"
#include "kit/print/printer_catalog.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace bora::kit {

bool runPrinterSetup(QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    const QString current = defaultPrinterName();
    const QString proposedFile = pdfOutputFile(QStringLiteral("documento"));
    if (current == kPdfPrinterName) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(proposedFile);
    } else {
        printer.setPrinterName(current);
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrinterSetup"));
    dialog.setWindowTitle(QStringLiteral("Imposta stampante"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile);
    if (runModal(dialog) != QDialog::Accepted)
        return false;
    if (printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty()) {
        setDefaultPrinterName(kPdfPrinterName);
        // Only a file the user typed is kept for every document; the proposed one is not.
        if (!printer.outputFileName().isEmpty() && printer.outputFileName() != proposedFile)
            setPdfOutputFile(printer.outputFileName());
    } else {
        setDefaultPrinterName(printer.printerName());
    }
    return true;
}

} // namespace bora::kit
