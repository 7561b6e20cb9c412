// SPDX-License-Identifier: MIT
// Errors of program code that Qt calls (grid fetches, field and button handlers, the closing
// check) reach the installed error handler and never Qt; the grid keeps its record pointer.
#include "app/errors/error_handler.h"

#include "kit/browse/browse_fixture.h"
#include "kit/barrier/qt_barrier.h"
#include "kit/browse/twbrowse.h"
#include "kit/controls/control.h"
#include "kit/dialogs/dialog.h"
#include "kit/dialogs/modal.h"
#include "support/scripted_user.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace bora::app {
namespace {

using test::ScriptedUser;

const bool g_installed = [] {
    installErrorHandler();
    return true;
}();

// The message the handler shows for a table it cannot open (an Interrupt: the operation ends,
// the program goes on).
const QString kCannotOpen = QStringLiteral("Impossibile aprire il file CLIENTI.DBF.");

[[noreturn]] void failOpening()
{
    bora::ErrorInfo info;
    info.subsystem = "DBFCDX";
    info.genCode = bora::gencode::kOpen;
    info.osCode = bora::oscode::kFileNotFound;
    info.fileName = "clienti.dbf";
    throw bora::Error(info);
}

// Overwrites the deletion flag of record recno in the table file, as a damaged disk would.
void damageRecord(const std::string& path, std::uint32_t recno)
{
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char header[12] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    const std::uint32_t headerLength = header[8] | (header[9] << 8);
    const std::uint32_t recordLength = header[10] | (header[11] << 8);
    file.seekp(std::streamoff(headerLength) + std::streamoff(recno - 1) * recordLength);
    file.put('?');
}

TEST(Barrier, ReadErrorWhileScrollingTheGridIsReportedAndTheAreaKeepsItsRecord)
{
    kit::testing::CustomerTable table(5000, true);
    damageRecord(table.dir.file("CLIENTI.DBF"), 4990);
    // Building the index read the table ahead, the damaged record too: reading from the top
    // again leaves the end of the table to be read from the file.
    table.area->goTop();
    table.area->skip(1);
    QTableView view;
    kit::TWBrowse browse(view, *table.area, kit::testing::customerColumns());
    view.resize(400, 300);
    view.show();
    table.area->goTo(7);
    browse.refreshCurrent();

    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    ScriptedUser user;
    const QString file = QString::fromStdString(table.dir.file("CLIENTI.DBF")).toUpper();
    user.expectMessage(QStringLiteral("Il file %1 risulta corrotto.").arg(file), QMessageBox::Ok);
    QScrollBar& bar = *view.verticalScrollBar();
    bar.setValue(bar.maximum());  // dragged to the end: the rows around record 4990 are read
    view.viewport()->repaint();
    QCoreApplication::processEvents();  // the error is reported once the paint is over
    view.viewport()->repaint();         // and only once
    QCoreApplication::processEvents();
    EXPECT_TRUE(user.done());
    EXPECT_EQ(table.area->recno(), 7u);
    EXPECT_EQ(view.currentIndex().row(), 6);
}

// A dialog with two fields and a button, for the handlers Qt calls.
struct Form {
    kit::Dialog dialog;
    QLineEdit* first = new QLineEdit(&dialog);
    QLineEdit* second = new QLineEdit(&dialog);
    QPushButton* button = new QPushButton("&Conferma", &dialog);
    std::string text;
    kit::Control* field = nullptr;
    kit::Control* confirm = nullptr;

    Form()
    {
        dialog.setObjectName("EDIT");
        dialog.setWindowTitle("Modifica");
        first->setProperty("id", 101);
        second->setProperty("id", 102);
        button->setProperty("id", 201);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(button);
        field = &dialog.define(101);
        field->bind(kit::bindTo(text));
        dialog.define(102);
        confirm = &dialog.define(201);
    }
};

TEST(Barrier, HandlerFailuresWhereQtCallsTheProgramAreReportedAndTheDialogGoesOn)
{
    const auto fail = [](auto&&...) { failOpening(); };
    const struct {
        const char* name;
        std::function<void(Form&)> wire;
        std::function<void(QDialog&)> act;
    } cases[] = {
        {"change handler", [&](Form& f) { f.field->onChange = fail; },
         [](QDialog& d) { test::typeInto(d, 101, "X"); }},
        {"key handler", [&](Form& f) { f.field->onKeyDown = [](kit::Control&, int) -> bool { failOpening(); }; },
         [](QDialog& d) { test::pressKey(d, 101, Qt::Key_F4); }},
        {"lost focus", [&](Form& f) { f.field->onLostFocus = fail; },
         [](QDialog& d) {
             test::typeInto(d, 101, "X");
             test::press(d, 102);
         }},
        {"enabling rule", [&](Form& f) {
             f.field->onChange = [&f](kit::Control&) { f.dialog.aControls[1]->evaluateWhen(); };
             f.dialog.aControls[1]->bWhen = []() -> bool { failOpening(); };
         },
         [](QDialog& d) { test::typeInto(d, 101, "X"); }},
        {"button action", [&](Form& f) { f.confirm->onClick = fail; }, [](QDialog& d) { test::press(d, 201); }},
        {"closing check", [&](Form& f) { f.dialog.bValid = []() -> bool { failOpening(); }; },
         [](QDialog& d) { test::pressKey(d, 101, Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form form;
        c.wire(form);
        ScriptedUser user;
        user.expectDialog("EDIT", [&](QDialog& d) {
                c.act(d);
                EXPECT_TRUE(d.isVisible());  // the dialog goes on after the message
                form.dialog.bValid = {};
                form.confirm->onClick = [&form](kit::Control&) { form.dialog.accept(); };
                test::press(d, 201);
            })
            .expectMessage(kCannotOpen, QMessageBox::Ok);
        EXPECT_EQ(kit::runModal(form.dialog), QDialog::Accepted);
        EXPECT_TRUE(user.done());
    }
}

} // namespace
} // namespace bora::app
