// SPDX-License-Identifier: MIT
// The printer set-up of the menu: an Italian choice of printer and paper that opens on the
// default printer, whose confirmation becomes the default of the run.
#include "kit/dialogs/dialog_template.h"
#include "kit/print/pdf_output.h"
#include "kit/print/printer_catalog.h"
#include "kit/print/printer_setup.h"
#include "support/scripted_user.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace bora::test {
namespace {

// runPrinterSetup changes settings that last for the whole run, so teardown restores an empty
// default printer, A4 portrait for the PDF printer and no PDF folder, while setup points the
// folder at a fresh temporary directory.
class PrinterSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        kit::setPdfFolder(m_dir.path());
    }
    void TearDown() override
    {
        kit::setDefaultPrinterName({});
        kit::setPaperSettings(kit::kPdfPrinterName, {QPageSize(QPageSize::A4), QPageLayout::Portrait});
        kit::setPdfFolder({});
    }
    QTemporaryDir m_dir;
};

// Every text a person reads on the dialog: labels, buttons and group titles, empty ones left out.
QStringList captions(const QDialog& dialog)
{
    // A widget is counted once, under the first type it matches (label, then button, then group
    // box); empty texts are dropped and the list is sorted, so child creation order does not
    // matter.
    QStringList texts;
    for (const QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
        else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            texts << group->title();
    }
    texts.removeAll(QString());
    texts.sort();
    return texts;
}

TEST_F(PrinterSetup, IsAnItalianChoiceOfPrinterAndPaperOpenOnTheDefaultPrinter)
{
    // The default is set first, so combo 101 must open on it instead of on the first entry.
    kit::setDefaultPrinterName(kit::kPdfPrinterName);
    ScriptedUser user;
    user.expectDialog(QStringLiteral("PrinterSetup"), [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Imposta stampante"));
        EXPECT_EQ(qobject_cast<QComboBox*>(kit::controlById(dialog, 101))->currentText(), kit::kPdfPrinterName);
        EXPECT_TRUE(dialog.findChildren<QAbstractSpinBox*>().isEmpty()) << "no page range and no copies";
        QStringList italian{"&Cartella:",  "&Formato:", "&Nome:",   "&Orizzontale", "&Sfoglia...", "&Verticale",
                            "Annulla",     "Carta",     "Commento:", "File PDF",    "OK",          "Orientamento:",
                            "Percorso:",   "Stampante", "Stato:",   "Pronta",
                            "Ogni documento diventa un file PDF nella cartella indicata"};
        // Sorted so the list lines up with the order captions() returns.
        italian.sort();
        EXPECT_EQ(captions(dialog), italian);
        dialog.reject();
    });
    // Rejecting the dialog makes runPrinterSetup return false.
    EXPECT_FALSE(kit::runPrinterSetup());
    EXPECT_TRUE(user.done());
}

TEST_F(PrinterSetup, ConfirmedPrinterPaperAndFolderBecomeTheDefaults)
{
    QTemporaryDir other;
    // A path inside the temporary directory that is never created.
    const QString missing = m_dir.filePath(QStringLiteral("manca"));
    ScriptedUser user;
    user.expectDialog(QStringLiteral("PrinterSetup"), [&](QDialog& dialog) {
        pickEntry(dialog, 101, kit::kPdfPrinterName);
        pickEntry(dialog, 102, QStringLiteral("A5"));
        // Ticking 104 is what gives the landscape orientation checked further down.
        tick(dialog, 104, true);
        typeInto(dialog, 105, missing);
        // The first OK is refused while the folder does not exist; the expected message box is
        // answered with Ok, 106 then opens the folder chooser, which returns other, and the second
        // OK is accepted.
        press(dialog, 201);
        EXPECT_TRUE(dialog.isVisible()) << "a folder that does not exist is refused";
        press(dialog, 106);
        press(dialog, 201);
    });
    user.expectMessage(QStringLiteral("La cartella %1 non esiste.").arg(missing), QMessageBox::Ok);
    user.expectFolder(QStringLiteral("Cartella dei file PDF"), other.path());
    EXPECT_TRUE(kit::runPrinterSetup());
    EXPECT_TRUE(user.done());

    EXPECT_EQ(kit::defaultPrinterName(), kit::kPdfPrinterName);
    EXPECT_EQ(kit::pdfFolder(), other.path());
    const auto printer = kit::openPrinter(kit::kPdfPrinterName, QStringLiteral("Fattura 7"));
    EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
    // No file is set on the printer when it is opened; proposedPdfFile combines the chosen folder,
    // the document name and ".pdf".
    EXPECT_TRUE(printer->outputFileName().isEmpty()) << "no file is chosen before a document is printed";
    EXPECT_EQ(kit::proposedPdfFile(QStringLiteral("Fattura 7")), other.filePath(QStringLiteral("Fattura 7.pdf")));
}

TEST_F(PrinterSetup, CancelChangesNothing)
{
    kit::setDefaultPrinterName(kit::kPdfPrinterName);
    ScriptedUser user;
    user.expectDialog(QStringLiteral("PrinterSetup"), [](QDialog& dialog) {
        // Landscape and the folder "/" are entered and then cancelled, so the orientation stays
        // portrait and the folder stays the temporary directory.
        tick(dialog, 104, true);
        typeInto(dialog, 105, QStringLiteral("/"));
        press(dialog, 202);
    });
    EXPECT_FALSE(kit::runPrinterSetup());
    EXPECT_TRUE(user.done());
    EXPECT_EQ(kit::paperSettingsOf(kit::kPdfPrinterName).orientation, QPageLayout::Portrait);
    EXPECT_EQ(kit::pdfFolder(), m_dir.path());
}

} // namespace
} // namespace bora::test
