// SPDX-License-Identifier: MIT
// The BORA executable: the data folder is the folder current at start; there are no options.
#include "app/about_box.h"
#include "app/action_registry.h"
#include "app/bitmaps.h"
#include "app/errors/error_handler.h"
#include "app/main_entry.h"
#include "app/main_window.h"
#include "app/run_variables.h"
#include "app/startup/cleanup.h"
#include "app/startup/data_steps.h"
#include "common/lookups/expression_functions.h"
#include "journal/journal_entries.h"
#include "journal/journal_print.h"
#include "kit/messages/popmsg_user_interface.h"
#include "kit/print/printer_setup.h"
#include "masters/agents/agents.h"
#include "masters/carriers/carriers.h"
#include "masters/customers/customers.h"
#include "masters/products/products.h"
#include "masters/services/services.h"
#include "masters/suppliers/suppliers.h"
#include "purchases/delivery_notes/supplier_notes.h"
#include "purchases/invoices/supplier_invoices.h"
#include "purchases/orders/supplier_orders.h"
#include "sales/credit_notes/credit_notes.h"
#include "sales/delivery_notes/delivery_notes.h"
#include "sales/invoices/invoices.h"
#include "sales/order_flag_check.h"
#include "sales/orders/orders.h"
#include "utils/backup/backup.h"
#include "utils/parameters/parameters.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <filesystem>

namespace {

// Settings of the Qt side of the program, made before any window exists.
void applyQtSettings(QApplication& application)
{
    QApplication::setApplicationName(QStringLiteral("BORA"));
    QApplication::setApplicationVersion(QStringLiteral("2.09"));
    // No application display name: Qt would append it to every window title.
    // The desktop entry an installed program is started from: its name and icon in task bars.
    QGuiApplication::setDesktopFileName(QStringLiteral("it.bora.Bora"));
    QApplication::setWindowIcon(bora::app::bitmapIcon("ICONA"));
    // Italian number and date conventions for every Qt widget, and Qt's own texts (standard
    // buttons "Sì"/"No"/"Annulla", printer and file dialogs) in Italian when installed.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    auto* qtTexts = new QTranslator(&application);
    if (qtTexts->load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTexts);
    application.setQuitOnLastWindowClosed(true);
}

// Each module makes its menu items and buttons usable here by registering its actions;
// an item or button without an action stays greyed.
void registerActions()
{
    using bora::app::MenuAction;
    bora::app::registerAction(MenuAction::About, [] {
        bora::app::INFOS(bora::app::kMainTitle, "2.09", "2017", QApplication::activeWindow());
    });
    bora::app::registerAction(MenuAction::PrinterSetup, [] { bora::kit::runPrinterSetup(QApplication::activeWindow()); });
    bora::utils::registerParametersAction();
    bora::utils::registerBackupActions();
    bora::masters::products::registerProductsAction();
    bora::masters::services::registerServicesAction();
    bora::masters::carriers::registerCarriersAction();
    bora::masters::agents::registerAgentsAction();
    bora::masters::customers::registerCustomersAction();
    bora::masters::suppliers::registerSuppliersAction();
    bora::sales::orders::registerOrdersAction();
    bora::sales::delivery_notes::registerDeliveryNotesAction();
    bora::sales::invoices::registerInvoicesAction();
    bora::sales::credit_notes::registerCreditNotesAction();
    bora::purchases::invoices::registerSupplierInvoicesAction();
    bora::purchases::delivery_notes::registerSupplierNotesAction();
    bora::purchases::orders::registerSupplierOrdersAction();
    bora::journal::registerJournalEntriesAction();
    bora::journal::registerJournalPrintAction();
}

} // namespace

int main(int argc, char** argv)
{
    bora::app::installErrorHandler();
    bora::kit::installPopMsgUserInterface();
    QApplication application(argc, argv);
    applyQtSettings(application);
    bora::app::startup::applyTableSettings();
    bora::app::resetRunVariables();
    bora::app::startup::cleanupTemporaryFiles(std::filesystem::current_path().string(),
                                              bora::app::startup::temporaryFolder());
    registerActions();
    // Condition texts of views and searches call these by name.
    bora::common::registerLookupFunctions();
    // The archive check runs as soon as the window is shown, CLOSEALL at the end.
    bora::app::startup::registerDataSteps(bora::app::lifecycle());
    // Then order rows flagged by a transfer that a stopped workstation left half done are offered again.
    bora::sales::registerOrderFlagCheck(bora::app::lifecycle());
    return bora::app::MAIN(bora::app::actionRegistry(), bora::app::lifecycle());
}
