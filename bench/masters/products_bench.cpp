// SPDX-License-Identifier: MIT
// The product window over 1,000,000 products: how long until it shows with its title, a jump to
// the end and a page of scrolling, and a "description contains" search against one sequential
// scan of the table reading the same fields. A plain timed program: run it by hand.
#include "app/errors/error_handler.h"
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/archive/archive_check.h"
#include "data/schema/schema.h"
#include "data/views/views.h"
#include "dbf/cdx/order_set.h"
#include "dbf/workspace/deleted_switch.h"
#include "kit/dialogs/dialog_template.h"
#include "kit/dialogs/modal.h"
#include "kit/messages/popmsg_user_interface.h"
#include "masters/products/products.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTableView>
#include <cstdio>
#include <filesystem>
#include <iostream>

using namespace bora;

namespace {

// One million records: the count of records buildTable appends, and the modulus that spreads the
// product names over seven digits.
constexpr std::uint32_t kProducts = 1'000'000;

// Creates the archive, ignoring whether that succeeded, then fills MAGAZZINO opened exclusively
// and commits. Only the MAGAZZINO index from the schema is built, and only after every record is
// in, so the browse and the search have their order to work on.
void buildTable()
{
    data::CREATEDB(data::kTables);
    dbf::workspace::Workspace ws;
    auto& area = ws.open(data::tableFileName(data::tables::MAGAZZINO), {.alias = "M", .shared = false});
    char text[64];
    for (std::uint32_t i = 1; i <= kProducts; ++i) {
        area.append();
        std::snprintf(text, sizeof text, "%10u", i);
        area.putField("CODICE", bora::Value(std::string(text)));
        area.putField("TIPO", bora::Value(std::string("P")));
        // Because 7919 and 1,000,000 share no factor, each value from 0 to 999,999 appears exactly
        // once, in an order unlike the record order. For example, i = 2 gives "Prodotto 0015838".
        std::snprintf(text, sizeof text, "Prodotto %07u", (i * 7919u) % kProducts);
        area.putField("PRODOTTO", bora::Value(std::string(text)));
        // The lot is i % 97, so it is at most 96, and the needle "LOTTO 42" matches exactly the
        // records with i % 97 == 42. That is 10,309 of the million.
        std::snprintf(text, sizeof text, "Articolo numero %u, lotto %u", i, i % 97);
        area.putField("DESCRIZ", bora::Value(std::string(text)));
        area.putField("PREZZO", bora::Value(double(i % 1000) / 4));
        area.putField("GIACENZA", bora::Value(double(i % 50)));
    }
    area.commit();
    dbf::cdx::OrderSet orders(ws, area);
    const data::IndexSpec& index = *data::findIndex(data::indexes::MAGAZZINO);
    orders.create(data::indexFileName(index.name), std::string(index.key), std::string(index.condition));
    ws.closeAll();
}

// Measures inside the open window, then closes it.
class BenchUser : public kit::ModalUser {
public:
    // main starts this timer just before calling MAGAZZINO, so openMs covers everything until act
    // is first called with the window shown.
    QElapsedTimer sinceCall;
    double openMs = 0, endMs = 0, pageMs = 0;
    QString title;

    // Control 101 must be the window's QTableView, since a failed qobject_cast leaves grid null.
    // Ctrl+End and ten PageUp presses are timed in turn, then done(0) closes the window so that
    // MAGAZZINO returns to main.
    void act(QDialog& dialog, const kit::ModalEvent& event) override
    {
        openMs = sinceCall.nsecsElapsed() / 1e6;
        title = event.title;
        auto* grid = qobject_cast<QTableView*>(kit::controlById(dialog, 101));
        grid->setFocus();
        QElapsedTimer t;
        t.start();
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(grid, &end);
        // Lets the work posted by the key press run before the timer is read, so it is counted in
        // endMs.
        QApplication::processEvents();
        endMs = t.nsecsElapsed() / 1e6;
        t.restart();
        for (int i = 0; i < 10; ++i) {
            QKeyEvent up(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
            QApplication::sendEvent(grid, &up);
            QApplication::processEvents();
        }
        // The average of one PageUp over the ten presses.
        pageMs = t.nsecsElapsed() / 1e6 / 10;
        dialog.done(0);
    }
    // No file is chosen, and a window left open needs nothing done.
    QString chooseFile(const kit::ModalEvent&) override { return {}; }
    void leftOpen(const kit::ModalEvent&) override {}
};

// One pass over the table in record order reading what the search reads.
double scanMs(const std::string& needle)
{
    dbf::workspace::Workspace ws;
    auto& area = ws.open(data::tableFileName(data::tables::MAGAZZINO), {.alias = "S", .shared = true});
    QElapsedTimer t;
    t.start();
    std::uint64_t hits = 0;
    // Upper-casing each DESCRIZ matches the upper-case needle the way UPPER does in the view's
    // expression. The TIPO check stands for the "P" scope that searchMs sets.
    for (area.goTop(); !area.eof(); area.skip(1)) {
        std::string text = area.fieldValue("DESCRIZ").text();
        for (char& c : text)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        hits += text.find(needle) != std::string::npos && area.fieldValue("TIPO").text() == "P";
    }
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("scan: %llu hits\n", static_cast<unsigned long long>(hits));
    return ms;
}

double searchMs(const std::string& needle)
{
    // Opening, adding the index and setting the scope all happen before the timer starts, so only
    // DBSETVIEW is measured. keyCount afterwards is meant to match the scan's hit count.
    data::DBOPEN(true, "", std::string(data::tables::MAGAZZINO));
    data::ORDADD(std::string(data::indexes::MAGAZZINO));
    data::orderSet(data::workspace().currentArea()).setScope(bora::Value("P"), bora::Value("P"));
    QElapsedTimer t;
    t.start();
    // The needle becomes a quoted string literal inside the expression, so it must not contain a
    // double quote.
    data::DBSETVIEW(nullptr, "\"" + needle + "\" $ UPPER( FIELD -> DESCRIZ )");
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("search: %llu visible\n",
                static_cast<unsigned long long>(data::orderSet(data::workspace().currentArea()).keyCount()));
    data::DBCLOSE();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    app::installErrorHandler();
    kit::installPopMsgUserInterface();
    dbf::workspace::setDeletedHidden(true);
    const auto dir = std::filesystem::temp_directory_path() / "bora_products_bench";
    // An index file left by an earlier run means the table is reused; the folder is never removed,
    // so deleting it forces a rebuild.
    const bool reuse = std::filesystem::exists(dir / "MAGAZZINO.NTX");
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    QElapsedTimer build;
    build.start();
    if (!reuse)
        buildTable();
    std::printf("%u products ready in %.0f ms%s\n", kProducts, build.nsecsElapsed() / 1e6, reuse ? " (reused)" : "");

    BenchUser user;
    // BenchUser receives the window while MAGAZZINO runs it. Clearing it afterwards keeps the
    // later scan and search away from it.
    kit::setModalUser(&user);
    user.sinceCall.start();
    masters::products::MAGAZZINO();
    kit::setModalUser(nullptr);
    std::printf("window shown with title '%s' after %.1f ms\n", user.title.toUtf8().constData(), user.openMs);
    std::printf("Ctrl+End to the last product: %.1f ms; one page up: %.2f ms\n", user.endMs, user.pageMs);

    const std::string needle = "LOTTO 42";
    const double scan = scanMs(needle);
    const double search = searchMs(needle);
    std::printf("sequential scan %.0f ms; description-contains search %.0f ms; ratio %.2f\n", scan, search,
                search / scan);
    return 0;
}
