// SPDX-License-Identifier: MIT
#include "kit/print/printer_setup.h"

#include "kit/barrier/qt_barrier.h"
#include "kit/dialogs/dialog_template.h"
#include "kit/dialogs/modal.h"
#include "kit/messages/popmsg.h"
#include "kit/print/pdf_output.h"
#include "kit/print/printer_catalog.h"
#include "kit/text/text_codec.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace bora::kit {
namespace {

// The numbers the header lists; withId stores each one on its widget under kControlIdProperty.
constexpr int kPrinterCombo = 101;
constexpr int kPaperCombo = 102;
constexpr int kPortrait = 103;
constexpr int kLandscape = 104;
constexpr int kPdfFolder = 105;
constexpr int kBrowse = 106;
constexpr int kOk = 201;
constexpr int kCancel = 202;

template <typename T>
T* withId(T* widget, int id)
{
    // Returns the widget itself, so creation, tagging and assignment fit in one expression.
    widget->setProperty(kControlIdProperty, id);
    return widget;
}

QString paperName(const QPageSize& size)
{
    switch (size.id()) {
    case QPageSize::Letter: return QStringLiteral("Lettera (US)");
    case QPageSize::Legal: return QStringLiteral("Legale (US)");
    case QPageSize::Custom: return QStringLiteral("Personalizzato");
    // Any other size keeps Qt's own name, such as A4.
    default: return size.name();
    }
}

QString stateText(QPrinter::PrinterState state)
{
    switch (state) {
    case QPrinter::Idle: return QStringLiteral("Pronta");
    case QPrinter::Active: return QStringLiteral("In stampa");
    case QPrinter::Aborted: return QStringLiteral("Interrotta");
    case QPrinter::Error: return QStringLiteral("Errore");
    }
    // Reached only for a state outside the four cases; the status label is then blank.
    return {};
}

// The widgets the dialog's behaviour works on.
struct SetupFields {
    // The group builders fill these while the dialog is built, and showPrinter and confirm read
    // them later, so every pointer must be set before either runs.
    QComboBox* printer;
    QComboBox* paper;
    QRadioButton* portrait;
    QRadioButton* landscape;
    QLabel* state;
    QLabel* location;
    QLabel* comment;
    QGroupBox* pdfGroup;
    QLineEdit* folder;
};

// Shows the named printer's description and its paper as the run will use it.
void showPrinter(const SetupFields& f, const QString& name)
{
    // The PDF file printer is not a system printer, so its status, location and comment are fixed
    // texts instead of QPrinterInfo values.
    const bool pdf = name == kPdfPrinterName;
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    f.state->setText(pdf ? stateText(QPrinter::Idle) : stateText(info.state()));
    f.location->setText(pdf ? QString() : info.location());
    f.comment->setText(pdf ? QStringLiteral("Ogni documento diventa un file PDF nella cartella indicata")
                           : info.description());
    const PaperSettings paper = paperSettingsOf(name);
    // The list is rebuilt for each printer shown, since sizes differ between printers; each item
    // keeps its QPageSize as data for confirm.
    f.paper->clear();
    for (const QPageSize& size : paperSizesOf(name)) {
        f.paper->addItem(paperName(size), QVariant::fromValue(size));
        // isEquivalentTo compares dimensions, so a stored size matches even when its id differs;
        // with no match the combo stays on the first item, which became current when it was added.
        if (size.isEquivalentTo(paper.pageSize))
            f.paper->setCurrentIndex(f.paper->count() - 1);
    }
    (paper.orientation == QPageLayout::Landscape ? f.landscape : f.portrait)->setChecked(true);
    // Disabled rather than hidden, so the folder field keeps its text while another printer is
    // shown.
    f.pdfGroup->setEnabled(pdf);
}

QGroupBox* printerGroup(QDialog& dialog, SetupFields& f)
{
    auto* group = new QGroupBox(QStringLiteral("Stampante"), &dialog);
    auto* form = new QFormLayout(group);
    f.printer = withId(new QComboBox(group), kPrinterCombo);
    f.printer->setObjectName(QStringLiteral("printerName"));
    // The PDF file printer is the last entry, as installedPrinterNames puts it there.
    f.printer->addItems(installedPrinterNames());
    auto* label = new QLabel(QStringLiteral("&Nome:"), group);
    label->setBuddy(f.printer);
    form->addRow(label, f.printer);
    f.state = new QLabel(group);
    f.location = new QLabel(group);
    f.comment = new QLabel(group);
    form->addRow(QStringLiteral("Stato:"), f.state);
    form->addRow(QStringLiteral("Percorso:"), f.location);
    form->addRow(QStringLiteral("Commento:"), f.comment);
    return group;
}

QGroupBox* paperGroup(QDialog& dialog, SetupFields& f)
{
    auto* group = new QGroupBox(QStringLiteral("Carta"), &dialog);
    auto* layout = new QHBoxLayout(group);
    f.paper = withId(new QComboBox(group), kPaperCombo);
    auto* label = new QLabel(QStringLiteral("&Formato:"), group);
    label->setBuddy(f.paper);
    layout->addWidget(label);
    layout->addWidget(f.paper, 1);
    f.portrait = withId(new QRadioButton(QStringLiteral("&Verticale"), group), kPortrait);
    f.landscape = withId(new QRadioButton(QStringLiteral("&Orizzontale"), group), kLandscape);
    layout->addSpacing(16);
    layout->addWidget(new QLabel(QStringLiteral("Orientamento:"), group));
    layout->addWidget(f.portrait);
    layout->addWidget(f.landscape);
    return group;
}

QGroupBox* pdfGroup(QDialog& dialog, SetupFields& f)
{
    f.pdfGroup = new QGroupBox(kPdfPrinterName, &dialog);
    auto* layout = new QHBoxLayout(f.pdfGroup);
    // Starts from the current PDF folder in native separators; confirm converts the text back
    // before checking it.
    f.folder = withId(new QLineEdit(QDir::toNativeSeparators(pdfFolder()), f.pdfGroup), kPdfFolder);
    auto* label = new QLabel(QStringLiteral("&Cartella:"), f.pdfGroup);
    label->setBuddy(f.folder);
    auto* browse = withId(new QPushButton(QStringLiteral("&Sfoglia..."), f.pdfGroup), kBrowse);
    layout->addWidget(label);
    layout->addWidget(f.folder, 1);
    layout->addWidget(browse);
    QObject::connect(browse, &QPushButton::clicked, &dialog, guarded([&dialog, folder = f.folder] {
        const QString chosen = getExistingFolder(&dialog, QStringLiteral("Cartella dei file PDF"), folder->text());
        // An empty result leaves the field's text unchanged.
        if (!chosen.isEmpty())
            folder->setText(QDir::toNativeSeparators(chosen));
    }));
    return f.pdfGroup;
}

// OK: the choice becomes the run's default; a PDF folder that does not exist is refused.
void confirm(QDialog& dialog, const SetupFields& f)
{
    const QString name = f.printer->currentText();
    // Trimmed and turned into '/' separators, the form QDir and setPdfFolder get; the message
    // below shows the trimmed text as typed.
    const QString folder = QDir::fromNativeSeparators(f.folder->text().trimmed());
    // The folder is checked only for the PDF file printer; for other printers the field is ignored
    // and not saved.
    if (name == kPdfPrinterName && (folder.isEmpty() || !QDir(folder).exists())) {
        PopMsgArgs message;
        message.text = "La cartella " + fromQt(f.folder->text().trimmed()) + " non esiste.";
        message.mode = 1;
        POPMSG(message);
        f.folder->setFocus();
        // Returning without accept keeps the dialog open, with focus on the folder.
        return;
    }
    // Printer, paper and folder are stored only after the folder check passes, so a refused OK
    // changes nothing.
    setDefaultPrinterName(name);
    const QVariant size = f.paper->currentData();
    // With no paper item selected, for a printer offering no sizes, an invalid QPageSize is
    // stored; openPrinter then keeps the device's own size, or A4 for the PDF file printer.
    setPaperSettings(name, {size.isValid() ? size.value<QPageSize>() : QPageSize(),
                            f.landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait});
    if (name == kPdfPrinterName)
        setPdfFolder(folder);
    dialog.accept();
}

} // namespace

std::unique_ptr<QDialog> makePrinterSetupDialog(QWidget* parent)
{
    auto dialog = std::make_unique<QDialog>(parent);
    QDialog* d = dialog.get();
    d->setObjectName(QStringLiteral("PrinterSetup"));
    d->setWindowTitle(QStringLiteral("Imposta stampante"));
    // Shared by the lambdas below, so the pointers outlive this function; the widgets themselves
    // are children of the dialog.
    auto fields = std::make_shared<SetupFields>();
    auto* layout = new QVBoxLayout(d);
    layout->addWidget(printerGroup(*d, *fields));
    layout->addWidget(paperGroup(*d, *fields));
    layout->addWidget(pdfGroup(*d, *fields));

    auto* buttons = new QHBoxLayout;
    auto* ok = withId(new QPushButton(QStringLiteral("OK"), d), kOk);
    auto* cancel = withId(new QPushButton(QStringLiteral("Annulla"), d), kCancel);
    ok->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // findText gives -1 when the default printer is not in the combo; std::max then selects the
    // first entry.
    const int current = fields->printer->findText(defaultPrinterName());
    fields->printer->setCurrentIndex(std::max(0, current));
    // The change handler is connected only after the index is set, so the first fill is done here
    // directly.
    showPrinter(*fields, fields->printer->currentText());
    QObject::connect(fields->printer, &QComboBox::currentTextChanged, d,
                     guarded([fields](const QString& name) { showPrinter(*fields, name); }));
    QObject::connect(ok, &QPushButton::clicked, d, guarded([d, fields] { confirm(*d, *fields); }));
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    return dialog;
}

bool runPrinterSetup(QWidget* parent)
{
    auto dialog = makePrinterSetupDialog(parent);
    // confirm stores the choices before it accepts, so nothing more is applied here.
    return runModal(*dialog) == QDialog::Accepted;
}

} // namespace bora::kit
