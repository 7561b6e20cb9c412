// SPDX-License-Identifier: MIT
#include "kit/print/pdf_output.h"

#include "kit/messages/ask_file_to_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace bora::kit {
namespace {

// Folder remembered for the rest of the run; it stays empty until setPdfFolder is given a
// non-empty folder, and it is always stored as an absolute path.
QString& chosenFolder()
{
    static QString folder;
    return folder;
}

// Path of the unattended output file; while it is empty, choosePdfFile asks the user.
QString& unattendedFile()
{
    static QString path;
    return path;
}

// Trims the name and turns '/', '\', ':' and control characters (below 32, and 127) into '_'; for
// example "Fatture 1/2" gives "Fatture 1_2". A blank name gives "documento".
QString safeFileName(const QString& documentName)
{
    QString name = documentName.trimmed();
    for (QChar& c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32 || c.unicode() == 127)
            c = u'_';
    return name.isEmpty() ? QStringLiteral("documento") : name;
}

} // namespace

QString pdfFolder()
{
    // The chosen folder is used only while it still exists; otherwise the documents folder is
    // tried, then home.
    if (!chosenFolder().isEmpty() && QDir(chosenFolder()).exists())
        return chosenFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

void setPdfFolder(const QString& folder)
{
    // An empty folder clears the choice, so pdfFolder falls back to the defaults.
    chosenFolder() = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}

QString proposedPdfFile(const QString& documentName)
{
    return QDir(pdfFolder()).filePath(safeFileName(documentName) + QStringLiteral(".pdf"));
}

std::optional<QString> choosePdfFile(QWidget* parent, const QString& documentName)
{
    // The unattended file is returned as is: no question, and the remembered folder is left
    // unchanged.
    if (!unattendedFile().isEmpty())
        return unattendedFile();
    const QString file = askFileToWrite(parent, QStringLiteral("Stampa su file PDF"), proposedPdfFile(documentName),
                                        QStringLiteral("PDF (*.pdf)"), QStringLiteral(".pdf"));
    if (file.isEmpty())
        return std::nullopt;
    setPdfFolder(QFileInfo(file).absolutePath());
    return file;
}

bool canWritePdfFile(const QString& path)
{
    QFile file(path);
    // An empty path fails before any open; Append keeps an existing file's contents, and the QFile
    // closes when it leaves scope.
    return !path.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Append);
}

void setPdfOutputFile(const QString& path)
{
    unattendedFile() = path;
}

QString unattendedPdfFile()
{
    return unattendedFile();
}

} // namespace bora::kit
