// SPDX-License-Identifier: MIT
// The printer set-up of the menu: its choice becomes the default printer of the run.
#include "kit/print/printer_catalog.h"
#include "kit/print/printer_setup.h"
#include "support/scripted_user.h"

#include <QPrinterInfo>
#include <gtest/gtest.h>

namespace bora::test {
namespace {

TEST(PrinterSetup, ConfirmedChoiceBecomesTheDefaultPrinter)
{
    {
        ScriptedUser user;
        user.expectDialog(QStringLiteral("PrinterSetup"), [](QDialog& dialog) { dialog.reject(); });
        EXPECT_FALSE(kit::runPrinterSetup());
        EXPECT_TRUE(user.done());
    }
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "the rest needs a machine without printers, where the dialog prints to a file";
    {
        ScriptedUser user;
        user.expectDialog(QStringLiteral("PrinterSetup"), [](QDialog& dialog) { dialog.accept(); });
        EXPECT_TRUE(kit::runPrinterSetup());
        EXPECT_TRUE(user.done());
    }
    EXPECT_EQ(kit::defaultPrinterName(), kit::kPdfPrinterName);
    EXPECT_TRUE(kit::pdfOutputFile(QStringLiteral("Altro")).endsWith(QLatin1String("/Altro.pdf")))
        << "the proposed file name must not capture every later document";
    kit::setDefaultPrinterName({});
    kit::setPdfOutputFile({});
}

} // namespace
} // namespace bora::test
