// SPDX-License-Identifier: MIT
#include "kit/print/printer_catalog.h"

#include "kit/print/pdf_output.h"

#include <QPrinterInfo>
#include <map>

namespace bora::kit {
namespace {

// Function-local statics, created on first use and shared by every caller for the rest of the run;
// an empty name means no printer was chosen.
QString& chosenPrinter()
{
    static QString name;
    return name;
}

// Paper choices keyed by printer name; a name missing here falls back to the printer's own default
// in paperSettingsOf.
std::map<QString, PaperSettings>& chosenPaper()
{
    static std::map<QString, PaperSettings> settings;
    return settings;
}

// The unprintable border of an ordinary office printer, given to the PDF file printer.
constexpr double kPdfBorderMm = 5.0;

} // namespace

QStringList installedPrinterNames()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    // Removing before appending keeps the PDF file printer listed exactly once and always last,
    // even when a system printer has the same name.
    names.removeAll(kPdfPrinterName);
    names.append(kPdfPrinterName);
    return names;
}

QString defaultPrinterName()
{
    // The PDF file printer is always there; any other is asked for among the installed ones.
    if (chosenPrinter() == kPdfPrinterName)
        return chosenPrinter();
    // A chosen printer that is no longer installed is skipped, and the lookup falls through to the
    // system default.
    if (!chosenPrinter().isEmpty() && installedPrinterNames().contains(chosenPrinter()))
        return chosenPrinter();
    const QString systemDefault = QPrinterInfo::defaultPrinterName();
    // With no system default, for instance on a machine without printers, the PDF file printer is
    // returned, so the result is never empty.
    return systemDefault.isEmpty() ? kPdfPrinterName : systemDefault;
}

void setDefaultPrinterName(const QString& name)
{
    chosenPrinter() = name;
}

QList<QPageSize> paperSizesOf(const QString& name)
{
    if (name == kPdfPrinterName)
        return {QPageSize(QPageSize::A4), QPageSize(QPageSize::A3), QPageSize(QPageSize::A5),
                QPageSize(QPageSize::Letter), QPageSize(QPageSize::Legal)};
    return QPrinterInfo::printerInfo(name).supportedPageSizes();
}

PaperSettings paperSettingsOf(const QString& name)
{
    // A choice made in the set-up wins over every default, the PDF file printer's included.
    if (const auto chosen = chosenPaper().find(name); chosen != chosenPaper().end())
        return chosen->second;
    if (name == kPdfPrinterName)
        return {QPageSize(QPageSize::A4), QPageLayout::Portrait};
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    // Only the size comes from the printer; orientation always starts as portrait.
    return {info.defaultPageSize(), QPageLayout::Portrait};
}

void setPaperSettings(const QString& name, const PaperSettings& settings)
{
    chosenPaper()[name] = settings;
}

std::unique_ptr<QPrinter> openPrinter(const QString& name, const QString& documentName)
{
    std::unique_ptr<QPrinter> printer;
    const PaperSettings paper = paperSettingsOf(name);
    if (name == kPdfPrinterName) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(unattendedPdfFile());
        // An invalid size, as stored when the set-up had no paper item selected, falls back to A4.
        printer->setPageLayout(QPageLayout(paper.pageSize.isValid() ? paper.pageSize : QPageSize(QPageSize::A4),
                                           paper.orientation,
                                           QMarginsF(kPdfBorderMm, kPdfBorderMm, kPdfBorderMm, kPdfBorderMm),
                                           QPageLayout::Millimeter));
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return nullptr;
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        // An invalid stored size leaves the device's own paper size untouched.
        if (paper.pageSize.isValid())
            printer->setPageSize(paper.pageSize);
        printer->setPageOrientation(paper.orientation);
    }
    printer->setDocName(documentName);
    // With fullPage off, the device's width and height are the printable area inside the margins,
    // which playPages uses as its target.
    printer->setFullPage(false);
    return printer;
}

} // namespace bora::kit
