// SPDX-License-Identifier: MIT
// The printers a job can use: the system's installed printers plus a PDF file printer that is
// always there, so that a machine without printers can still print.
#pragma once

#include <QList>
#include <QPageLayout>
#include <QPageSize>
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

// Paper and orientation of a printer's documents.
struct PaperSettings {
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// The paper sizes the named printer offers (A4 first for the PDF file printer).
QList<QPageSize> paperSizesOf(const QString& name);
// The paper of the named printer's documents: as chosen in the printer set-up of this run,
// else the printer's own default (A4 portrait for the PDF file printer).
PaperSettings paperSettingsOf(const QString& name);
void setPaperSettings(const QString& name, const PaperSettings& settings);

// A high-resolution printer device for the named printer with its paper settings, its document
// named documentName; nullptr when no installed printer has that name. The PDF file printer's
// output file is the unattended file when one is set, else none: the caller that writes a
// document sets it (choosePdfFile).
std::unique_ptr<QPrinter> openPrinter(const QString& name, const QString& documentName);

} // namespace bora::kit
