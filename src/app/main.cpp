// SPDX-License-Identifier: MIT
// The BORA executable: the data folder is the folder current at start; there are no options.
#include "app/about_box.h"
#include "app/action_registry.h"
#include "app/bitmaps.h"
#include "app/main_window.h"
#include "app/run_variables.h"
#include "app/main_entry.h"

#include <QApplication>
#include <QLocale>

namespace {

// Settings of the Qt side of the program, made before any window exists.
void applyQtSettings(QApplication& application)
{
    QApplication::setApplicationName(QStringLiteral("BORA"));
    QApplication::setApplicationVersion(QStringLiteral("2.09"));
    QApplication::setApplicationDisplayName(QString::fromLatin1(bora::app::kMainTitle));
    QApplication::setWindowIcon(bora::app::bitmapIcon("ICONA"));
    // Italian number and date conventions for every Qt widget.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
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
}

// The steps run as soon as the main window is shown (the archive check) and at the end of the
// program (closing every table, deleting the run's view files) are registered here with
// bora::app::lifecycle().addShownStep / addEndStep. TODO(data layer issue): archive check and CLOSEALL.
void registerLifecycleSteps() {}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    applyQtSettings(application);
    bora::app::resetRunVariables();
    registerActions();
    registerLifecycleSteps();
    return bora::app::MAIN(bora::app::actionRegistry(), bora::app::lifecycle());
}
