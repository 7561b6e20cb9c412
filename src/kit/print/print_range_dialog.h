// SPDX-License-Identifier: MIT
// The PRINT dialog of the preview: printer, pages (all, current, a range) and copies.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

namespace bora::kit {

struct PrintRequest {
    QString printerName;  // empty: the default printer
    int first = 1;        // 1-based, inclusive
    int last = 1;
    int copies = 1;
};

// The PRINT dialog set up for a document of pageCount pages shown at currentPage (1-based):
// printers sorted after an empty entry, "Tutte" chosen, the range fields enabled only for
// "Selezione", and OK refused (focus on the faulty field) while the range is not
// 1 <= from <= pageCount and from <= to <= pageCount.
std::unique_ptr<QDialog> makePrintRangeDialog(int pageCount, int currentPage, QWidget* parent = nullptr);

// What the dialog's fields ask for now.
PrintRequest printRequestOf(const QDialog& dialog);

// Runs the PRINT dialog modally; nullopt when cancelled.
std::optional<PrintRequest> askPrintRequest(int pageCount, int currentPage, QWidget* parent = nullptr);

} // namespace bora::kit
