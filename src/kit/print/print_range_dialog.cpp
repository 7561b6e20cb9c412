// SPDX-License-Identifier: MIT
#include "kit/print/print_range_dialog.h"

#include "kit/barrier/qt_barrier.h"
#include "kit/dialogs/dialog_template.h"
#include "kit/dialogs/modal.h"
#include "kit/print/printer_catalog.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace bora::kit {
namespace {

// Control ids of the PRINT dialog template; controlById finds the widgets by these numbers.
constexpr int kPrinterCombo = 101;
constexpr int kCurrentPage = 103;
constexpr int kPageRange = 104;
constexpr int kFromPage = 105;
constexpr int kToPage = 106;
constexpr int kCopies = 107;
constexpr int kOk = 201;
constexpr int kCancel = 202;

template <typename T>
T* control(const QDialog& dialog, int id)
{
    // qobject_cast gives nullptr when the id names a widget of another type; callers dereference
    // the result without a check, so each id must name a widget of type T.
    return qobject_cast<T*>(controlById(dialog, id));
}

// The first range field that breaks 1 <= from <= pages, from <= to <= pages; nullptr when valid.
QSpinBox* invalidRangeField(const QDialog& dialog, int pageCount)
{
    auto* from = control<QSpinBox>(dialog, kFromPage);
    auto* to = control<QSpinBox>(dialog, kToPage);
    // With pageCount 5: from 0 or 6 is returned here; from 2 and to 1 is caught by the next check
    // because to < from; from 2 and to 5 passes.
    if (from->value() < 1 || from->value() > pageCount)
        return from;
    if (to->value() < from->value() || to->value() > pageCount)
        return to;
    return nullptr;
}

} // namespace

std::unique_ptr<QDialog> makePrintRangeDialog(int pageCount, int currentPage, QWidget* parent)
{
    auto dialog = loadDialogTemplate(QStringLiteral("PRINT"), parent);
    QDialog* d = dialog.get();
    QStringList printers = installedPrinterNames();
    printers.sort(Qt::CaseInsensitive);
    auto* combo = control<QComboBox>(*d, kPrinterCombo);
    // The empty first entry is what the combo shows at first, so printerName stays empty unless
    // the user picks a printer.
    combo->addItem(QString());
    combo->addItems(printers);

    auto* from = control<QSpinBox>(*d, kFromPage);
    auto* to = control<QSpinBox>(*d, kToPage);
    from->setValue(1);
    to->setValue(pageCount);
    // Kept as dynamic properties so printRequestOf, which gets only the dialog, can resolve the
    // current page and the whole document.
    d->setProperty("currentPage", currentPage);
    d->setProperty("pageCount", pageCount);
    auto* range = control<QRadioButton>(*d, kPageRange);
    const auto enableRange = [from, to, range] {
        from->setEnabled(range->isChecked());
        to->setEnabled(range->isChecked());
    };
    // Run once before connecting, because toggled fires only on later changes and the fields must
    // start in step with the radio.
    enableRange();
    QObject::connect(range, &QRadioButton::toggled, d, enableRange);

    // OK does not close the dialog by itself: it accepts only after the range check passes, and
    // the spin boxes are checked only while the range radio is on.
    QObject::connect(control<QPushButton>(*d, kOk), &QPushButton::clicked, d, guarded([d, range, pageCount] {
        if (range->isChecked()) {
            if (QSpinBox* faulty = invalidRangeField(*d, pageCount)) {
                faulty->setFocus();
                faulty->selectAll();
                return;
            }
        }
        d->accept();
    }));
    QObject::connect(control<QPushButton>(*d, kCancel), &QPushButton::clicked, d, &QDialog::reject);
    return dialog;
}

PrintRequest printRequestOf(const QDialog& dialog)
{
    PrintRequest request;
    request.printerName = control<QComboBox>(dialog, kPrinterCombo)->currentText();
    request.copies = control<QSpinBox>(dialog, kCopies)->value();
    const int current = dialog.property("currentPage").toInt();
    const int pageCount = dialog.property("pageCount").toInt();
    if (control<QRadioButton>(dialog, kCurrentPage)->isChecked()) {
        // A single page: first and last are both the page the preview showed when the dialog
        // opened.
        request.first = request.last = current;
    } else if (control<QRadioButton>(dialog, kPageRange)->isChecked()) {
        request.first = control<QSpinBox>(dialog, kFromPage)->value();
        request.last = control<QSpinBox>(dialog, kToPage)->value();
    } else {
        // Every other state, including no radio checked, asks for the whole document 1..pageCount.
        request.first = 1;
        request.last = pageCount;
    }
    return request;
}

std::optional<PrintRequest> askPrintRequest(int pageCount, int currentPage, QWidget* parent)
{
    auto dialog = makePrintRangeDialog(pageCount, currentPage, parent);
    // Any result but Accepted counts as cancelled; the fields are read after the modal loop
    // returns, while the dialog is still alive.
    if (runModal(*dialog) != QDialog::Accepted)
        return std::nullopt;
    return printRequestOf(*dialog);
}

} // namespace bora::kit
