// SPDX-License-Identifier: MIT
// The printers a job can use: the system's installed printers plus a PDF file printer that is
// always there, so that a machine without printers can still print.
#pragma once

#include <QPrinter>
#include <QString>
#include <QStringList>
#include <memory>

namespace bora::kit {

// Name under which the PDF file printer is listed.
inline const QString kPdfPrinterName = QStringLiteral("File PDF");

// The installed printers' names, the PDF file printer included, in the system's order.
QStringList installedPrinterNames();

// The printer chosen with the printer set-up of this run, else the system default printer,
// else the PDF file printer.
QString defaultPrinterName();

// Makes name the default printer for the rest of the run (an empty name restores the system's).
void setDefaultPrinterName(const QString& name);

// The file the PDF printer writes the next document to. Without an explicit file, the document
// goes to "<documents folder>/<document name>.pdf".
QString pdfOutputFile(const QString& documentName);
// Fixes the file of the PDF printer (an empty path restores the default rule).
void setPdfOutputFile(const QString& path);

// A high-resolution printer device for the named printer, its document named documentName;
// nullptr when no installed printer has that name.
std::unique_ptr<QPrinter> openPrinter(const QString& name, const QString& documentName);

} // namespace bora::kit
