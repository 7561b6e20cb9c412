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
    if (current == kPdfPrinterName) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfOutputFile(QStringLiteral("documento")));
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
        if (!printer.outputFileName().isEmpty())
            setPdfOutputFile(printer.outputFileName());
    } else {
        setDefaultPrinterName(printer.printerName());
    }
    return true;
}

} // namespace bora::kit
