// SPDX-License-Identifier: MIT
#include "kit/print/print_outcome.h"

#include "core/ansi.h"
#include "kit/messages/popmsg.h"
#include "kit/print/pdf_output.h"
#include "kit/text/text_codec.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

namespace bora::kit {
namespace {

// The check goes by output format, not by printer name, so any printer set to PDF output counts
// here.
bool isPdf(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat;
}

std::string fileText(const QPrinter& printer)
{
    return fromQt(QDir::toNativeSeparators(printer.outputFileName()));
}

void inform(const std::string& text)
{
    PopMsgArgs message;
    message.text = text;
    message.mode = 1;
    POPMSG(message);
}

} // namespace

bool endPrinting(QPainter& painter, QPrinter& printer)
{
    // end() is called only on an active painter; an inactive one counts as failure, since painting
    // never began or has already ended.
    bool reached = painter.isActive() ? painter.end() : false;
    // An Error or Aborted state means the device dropped the job even when end() returned true.
    reached = reached && printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted;
    if (isPdf(printer))
        reached = reached && QFileInfo(printer.outputFileName()).size() > 0;
    return reached;
}

void reportPrintFailure(const QPrinter& printer, const QString& printerName)
{
    if (isPdf(printer))
        reportFileNotWritten(printer.outputFileName());
    else
        inform("Il sistema di stampa ha rifiutato il documento per la stampante " + fromQt(printerName) + ".");
}

void reportFileNotWritten(const QString& path)
{
    inform("Impossibile scrivere il file " + fromQt(QDir::toNativeSeparators(path)) + ".");
}

void reportPdfWritten(const QPrinter& printer)
{
    // The unattended output file is written without a message; only other PDF files are reported.
    if (isPdf(printer) && printer.outputFileName() != unattendedPdfFile())
        inform(ansi("Il documento è stato salvato nel file;") + fileText(printer));
}

} // namespace bora::kit
