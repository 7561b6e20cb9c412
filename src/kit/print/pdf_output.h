// SPDX-License-Identifier: MIT
// Where documents printed on the PDF file printer go: a file per document, named after the
// document, in a folder the user chose once, never written over without asking.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace bora::kit {

// The folder proposed for PDF files: the one last chosen in this run, else the documents
// folder, else the home folder.
QString pdfFolder();
void setPdfFolder(const QString& folder);

// "<pdfFolder>/<documentName>.pdf", with the characters a file name cannot hold replaced.
QString proposedPdfFile(const QString& documentName);

// Asks for the file of one document, proposing proposedPdfFile (the question about an existing
// file included); the chosen file's folder becomes the folder proposed next. nullopt when the
// user cancelled. With an unattended output file set, gives that file without asking.
std::optional<QString> choosePdfFile(QWidget* parent, const QString& documentName);

// Whether a PDF file can be written at path: opens it for writing (an absent file is created
// empty) and closes it again, so that a file that cannot be written is known before painting.
bool canWritePdfFile(const QString& path);

// Unattended output: every PDF document goes to path without a question or a notice (an empty
// path restores the questions). For runs without a person, such as tests of printed layouts.
void setPdfOutputFile(const QString& path);
QString unattendedPdfFile();

} // namespace bora::kit
