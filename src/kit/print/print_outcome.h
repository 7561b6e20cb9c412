// SPDX-License-Identifier: MIT
// How a document sent to a printer ended, and what the user is told about it.
#pragma once

#include <QString>

class QPainter;
class QPrinter;

namespace bora::kit {

// Ends painting on printer; true when the document reached its destination: the painter ended,
// the device reports no error and, for a PDF file, the file is there.
bool endPrinting(QPainter& painter, QPrinter& printer);

// Tells the user that a document did not reach printerName: for the PDF file printer
// "Impossibile scrivere il file <file>.", for a system printer that the print system refused it.
void reportPrintFailure(const QPrinter& printer, const QString& printerName);

// "Impossibile scrivere il file <path>."
void reportFileNotWritten(const QString& path);

// Tells the user which file a PDF document went to (not for the unattended output file).
void reportPdfWritten(const QPrinter& printer);

} // namespace bora::kit
