// SPDX-License-Identifier: MIT
#include "kit/print/printer_catalog.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace bora::kit {
namespace {

QString& chosenPrinter()
{
    static QString name;
    return name;
}

QString& fixedPdfFile()
{
    static QString path;
    return path;
}

QString safeFileName(const QString& documentName)
{
    QString name = documentName.trimmed();
    for (QChar& c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32 || c.unicode() == 127)
            c = u'_';
    return name.isEmpty() ? QStringLiteral("documento") : name;
}

} // namespace

QStringList installedPrinterNames()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    names.removeAll(kPdfPrinterName);
    names.append(kPdfPrinterName);
    return names;
}

QString defaultPrinterName()
{
    if (!chosenPrinter().isEmpty() && installedPrinterNames().contains(chosenPrinter()))
        return chosenPrinter();
    const QString systemDefault = QPrinterInfo::defaultPrinterName();
    return systemDefault.isEmpty() ? kPdfPrinterName : systemDefault;
}

void setDefaultPrinterName(const QString& name)
{
    chosenPrinter() = name;
}

QString pdfOutputFile(const QString& documentName)
{
    if (!fixedPdfFile().isEmpty())
        return fixedPdfFile();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QDir(folder).filePath(safeFileName(documentName) + QStringLiteral(".pdf"));
}

void setPdfOutputFile(const QString& path)
{
    fixedPdfFile() = path;
}

std::unique_ptr<QPrinter> openPrinter(const QString& name, const QString& documentName)
{
    std::unique_ptr<QPrinter> printer;
    if (name == kPdfPrinterName) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfOutputFile(documentName));
        // A4 with the unprintable border of an ordinary office printer.
        printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                           QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return nullptr;
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    printer->setDocName(documentName);
    printer->setFullPage(false);
    return printer;
}

} // namespace bora::kit
