// SPDX-License-Identifier: MIT
// The printers on offer and the PRINT dialog: printer list, page choice and its checks, copies.
#include "kit/dialogs/dialog_template.h"
#include "kit/print/print_range_dialog.h"
#include "kit/print/printer_catalog.h"
#include "support/scripted_user.h"

#include <QComboBox>
#include <QPrinterInfo>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace bora::test {
namespace {

TEST(PrinterCatalog, PdfPrinterIsAlwaysInstalledAndDefaultsWithoutOthers)
{
    const QStringList names = kit::installedPrinterNames();
    EXPECT_TRUE(names.contains(kit::kPdfPrinterName));
    EXPECT_TRUE(names.contains(kit::defaultPrinterName()));
    // The PDF printer is required to be the default only when the system has no printers;
    // otherwise any installed default passes.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        EXPECT_EQ(kit::defaultPrinterName(), kit::kPdfPrinterName);
    // An unknown printer name gives null and does not fall back to another printer.
    EXPECT_EQ(kit::openPrinter(QStringLiteral("NESSUNA STAMPANTE"), QStringLiteral("Prova")), nullptr);
    auto pdf = kit::openPrinter(kit::kPdfPrinterName, QStringLiteral("Prova"));
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(pdf->outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(pdf->docName(), QStringLiteral("Prova"));

    // A name that is not installed is not taken as the default. The default is reset with an empty
    // name afterwards so other tests are unaffected.
    kit::setDefaultPrinterName(QStringLiteral("NESSUNA STAMPANTE"));
    EXPECT_NE(kit::defaultPrinterName(), QStringLiteral("NESSUNA STAMPANTE")) << "only an installed printer";
    kit::setDefaultPrinterName({});
}

template <typename T>
T* control(QDialog& dialog, int id)
{
    // Returns null when id is absent or the widget is of a different type; only the combo box
    // lookup below is checked before it is used.
    return qobject_cast<T*>(kit::controlById(dialog, id));
}

TEST(PrintRangeDialog, OffersSortedPrintersAfterAnEmptyEntry)
{
    // With 5 pages and 2 as the second argument, the current-page case below yields the range 2 to
    // 2, which shows that 2 becomes the current page.
    auto dialog = kit::makePrintRangeDialog(5, 2);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Stampa"));
    auto* combo = control<QComboBox>(*dialog, 101);
    ASSERT_NE(combo, nullptr);
    // The count is one more than the installed printers: the empty entry at index 0, followed by
    // the printers.
    ASSERT_EQ(combo->count(), kit::installedPrinterNames().size() + 1);
    EXPECT_EQ(combo->itemText(0), QString());
    // Starting at 2 leaves the empty entry out; each remaining name must not sort after the next
    // one, ignoring case.
    for (int i = 2; i < combo->count(); ++i)
        EXPECT_LE(combo->itemText(i - 1).compare(combo->itemText(i), Qt::CaseInsensitive), 0);
    // The range fields start disabled until 104 is ticked (the range case below shows ticking 104
    // enables 105).
    EXPECT_FALSE(control<QSpinBox>(*dialog, 105)->isEnabled());
    EXPECT_FALSE(control<QSpinBox>(*dialog, 106)->isEnabled());
    // An untouched dialog gives no printer name, the whole range 1 to 5 and one copy.
    const kit::PrintRequest all = kit::printRequestOf(*dialog);
    EXPECT_EQ(all.printerName, QString());
    EXPECT_EQ(all.first, 1);
    EXPECT_EQ(all.last, 5);
    EXPECT_EQ(all.copies, 1);
}

TEST(PrintRangeDialog, RangeIsCheckedBeforeOk)
{
    struct Case {
        const char* name;
        int page;  // 103: current page
        QString from, to;
        bool refused;
        int first, last;
    };
    // With 5 pages, a range is refused when "from" is below 1 or above 5, when "to" is before
    // "from", or when "to" is past 5; first and last are not read for refused cases.
    const Case cases[] = {
        {"current page", 103, {}, {}, false, 2, 2},
        {"from zero", 104, "0", "3", true, 0, 0},
        {"from past the end", 104, "6", "6", true, 0, 0},
        {"to before from", 104, "4", "3", true, 0, 0},
        {"to past the end", 104, "2", "6", true, 0, 0},
        {"valid range", 104, "2", "4", false, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<kit::PrintRequest> request;
        ScriptedUser user;
        user.expectDialog(QStringLiteral("PRINT"), [&](QDialog& dialog) {
            tick(dialog, c.page, true);
            if (c.page == 104) {
                EXPECT_TRUE(control<QSpinBox>(dialog, 105)->isEnabled());
                typeInto(dialog, 105, c.from);
                typeInto(dialog, 106, c.to);
            }
            // Three copies are typed in every case, so each accepted request can be checked for
            // copies == 3.
            typeInto(dialog, 107, QStringLiteral("3"));
            press(dialog, 201);
            // A refused range keeps the dialog open with focus on one of the two range fields; 202
            // then closes it and askPrintRequest returns no value.
            EXPECT_EQ(dialog.isVisible(), c.refused);
            if (c.refused) {
                EXPECT_TRUE(dialog.focusWidget() == kit::controlById(dialog, 105)
                            || dialog.focusWidget() == kit::controlById(dialog, 106));
                press(dialog, 202);
            }
        });
        request = kit::askPrintRequest(5, 2);
        EXPECT_TRUE(user.done());
        ASSERT_EQ(request.has_value(), !c.refused);
        if (request) {
            EXPECT_EQ(request->first, c.first);
            EXPECT_EQ(request->last, c.last);
            EXPECT_EQ(request->copies, 3);
        }
    }
}

} // namespace
} // namespace bora::test
