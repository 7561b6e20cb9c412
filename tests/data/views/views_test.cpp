// SPDX-License-Identifier: MIT
// Views over real tables: conditions, unique keys, wait box, clearing, and the index file list.
#include "data/views/views.h"

#include "core/error.h"
#include "core/error_handling.h"
#include "kit/dialogs/modal.h"
#include "kit/messages/popmsg.h"
#include "support/scripted_user.h"
#include "view_tables.h"

#include <QMessageBox>
#include <filesystem>
#include <source_location>

namespace bora::data::test {
namespace {

using Names = std::vector<std::string>;

// Adds nothing to ViewTables. It gives these tests their own suite name.
class Views : public ViewTables {};

TEST_F(Views, ViewMatchingNothingLeavesTheAreaAtTheEndWithNoKeys)
{
    auto& area = openCustomers({"ROSSI", "BIANCHI"});
    std::string waitText;
    // The condition reads the wait box text while the view is being built and refuses every
    // record.
    DBSETVIEW([&] { waitText = kit::waitBoxText(); return false; }, ".F.");
    EXPECT_EQ(waitText, "Elaborazione in corso...");
    // The wait box the view opened itself is gone once DBSETVIEW returns.
    EXPECT_EQ(kit::waitBox(), nullptr);
    EXPECT_TRUE(area.eof());
    auto& orders = orderSet(area);
    EXPECT_EQ(orders.keyCount(), 0u);
    // TOTREC counts both records in the table, not the keys in the view.
    EXPECT_EQ(TOTREC(), 2.0);
    // The view's index file joins the order list as the third order, even though it holds no keys.
    EXPECT_EQ(ORDLIST(), (Names{"CLICOD.NTX", "CLINOME.NTX", viewIndexFile(area.number())}));
    // The empty view order becomes the controlling one.
    EXPECT_EQ(orders.controlling(), 3);
    EXPECT_TRUE(std::filesystem::exists(viewIndexFile(area.number())));
}

TEST_F(Views, ConditionTextKeepsDeletedRecordsOutAndAnOpenWaitBoxStays)
{
    auto& area = openCustomers({"ROSSI", "RICCI", "BIANCHI", "ROMANO"});
    // Record 2 is RICCI.
    area.goTo(2);
    ASSERT_TRUE(area.lockRecord());
    area.deleteRecord();
    area.unlockAll();
    orderSet(area).setControlling(2);

    // A wait box opened by the caller before the view. It must still show its own text after
    // DBSETVIEW and is closed by the POPMSG() below.
    kit::POPMSG({.text = std::string("Stampa")});
    std::string waitText;
    // With no callable the condition text alone decides. Here it takes the names beginning with R.
    DBSETVIEW(nullptr, "NOME = 'R'");  // quiet by default under an open wait box
    waitText = kit::waitBoxText();
    kit::POPMSG();
    EXPECT_EQ(waitText, "Stampa");
    EXPECT_EQ(walk(area, "NOME"), (Names{"ROMANO", "ROSSI"}));  // in the name order, RICCI deleted
}

TEST_F(Views, UniqueViewShowsAProductOfferedByTwoSuppliersOnce)
{
    make("LISTFOR", {"FORNITORE", "PRODOTTO"},
         {{"2", "Vite"}, {"1", "dado"}, {"1", "VITE"}, {"2", "bullone"}}, {});
    DBOPEN(true, "", "LISTFOR");
    auto& area = workspace().currentArea();
    // The key is the upper-cased product and the last argument asks for unique keys. "Vite" and
    // "VITE" share the key VITE, so only one of them stays.
    DBSETVIEW([] { return true; }, ".T.", "UPPER( FIELD -> prodotto )", true, true);
    EXPECT_EQ(walk(area, "PRODOTTO"), (Names{"bullone", "dado", "Vite"}));  // the first VITE record
    // One key for each distinct upper-cased product: BULLONE, DADO and VITE.
    EXPECT_EQ(orderSet(area).keyCount(), 3u);

    // Replacing the view without unique keeps both, in record order within the key.
    DBSETVIEW([] { return true; }, ".T.", "UPPER( FIELD -> prodotto )", true, false);
    // In key order, with records in record order inside a key: BULLONE (record 4, supplier 2),
    // DADO (record 2, supplier 1), VITE (records 1 and 3, suppliers 2 then 1).
    EXPECT_EQ(walk(area, "FORNITORE"), (Names{"2", "1", "2", "1"}));
    // LISTFOR has no index files, so the view's file is the only order.
    EXPECT_EQ(ORDLIST(), Names{viewIndexFile(area.number())});
}

TEST_F(Views, ClearingReturnsToTheOrderBeforeTheFirstViewWithTheScopes)
{
    auto& area = openCustomers({"ROSSI", "BIANCHI", "RICCI", "VERDI", "ROMANO"});
    auto& orders = orderSet(area);
    orders.setControlling(2);
    // The scope limits the name order to keys from "R" to "R", that is the names beginning with R.
    orders.setScope(bora::Value("R"), bora::Value("R"));

    // The view takes the name key and the scopes.
    DBSETVIEW([&] { return text(area, "NOME") != "RICCI"; }, "", {}, true);
    EXPECT_EQ(walk(area, "NOME"), (Names{"ROMANO", "ROSSI"}));
    // A second view replaces the first; the order remembered is still the one before the first.
    DBSETVIEW([] { return true; }, ".T.", "FIELD -> codice", true);
    // Two index files plus one view file: the second view's file takes the place of the first
    // one's.
    EXPECT_EQ(orders.count(), 3);

    DBCLEARVIEW();
    EXPECT_EQ(ORDLIST(), (Names{"CLICOD.NTX", "CLINOME.NTX"}));
    EXPECT_FALSE(std::filesystem::exists(viewIndexFile(area.number())));
    EXPECT_EQ(orders.controlling(), 2);
    // The name order and the R scope are back and the condition is gone, so RICCI shows again.
    EXPECT_EQ(walk(area, "NOME"), (Names{"RICCI", "ROMANO", "ROSSI"}));

    // keep: the order controlling now stays.
    orders.setControlling(1);
    orders.setScope(std::nullopt, std::nullopt);
    DBSETVIEW([] { return true; }, ".T.", {}, true);
    // The controlling order is changed while the view is on. DBCLEARVIEW(true) keeps this order
    // instead of the one remembered.
    orders.setControlling(1);
    DBCLEARVIEW(true);
    EXPECT_EQ(orders.controlling(), 1);
    EXPECT_EQ(text(area, "NOME"), "ROSSI");
}

TEST_F(Views, ClearingThatKeepsFailingEndsInTheNaturalOrder)
{
    auto& area = openCustomers({"ROSSI", "BIANCHI"});
    orderSet(area).setControlling(2);
    DBSETVIEW([&] { return text(area, "NOME") == "ROSSI"; }, "", {}, true);
    // Removing CLINOME.NTX makes every attempt to reopen the remembered index files fail.
    std::filesystem::remove("CLINOME.NTX");

    bora::test::ScriptedUser user;
    // One message for each failed attempt, each answered Ok. done() then checks that no further
    // message was shown.
    for (int i = 0; i < kClearViewAttempts; ++i)
        user.expectMessage("Impossibile aprire il file CLINOME.NTX.", QMessageBox::Ok);
    DBCLEARVIEW();
    EXPECT_TRUE(user.done());
    EXPECT_TRUE(ORDLIST().empty());
    EXPECT_FALSE(std::filesystem::exists(viewIndexFile(area.number())));
    // With no order left, the walk follows record order.
    EXPECT_EQ(walk(area, "NOME"), (Names{"ROSSI", "BIANCHI"}));
}

TEST_F(Views, ViewThatCannotBeBuiltIsShownAndLeavesTheIndexFiles)
{
    auto& area = openCustomers({"ROSSI"});
    // The view file cannot be made: its name leads into a folder that does not exist.
    std::filesystem::create_symlink("MISSING/VIEW.NTX", viewIndexFile(area.number()));
    bora::test::ScriptedUser user;
    // The message names the view file's own path, not the missing folder.
    user.expectMessage(bora::test::qt("Percorso " + viewIndexFile(area.number()) + " non trovato."), QMessageBox::Ok);
    // After the message the failure comes back as an Interruption. The order list and the
    // controlling order (1, CLICOD) stay as they were.
    EXPECT_THROW(DBSETVIEW([] { return true; }, ".T.", {}, true), bora::Interruption);
    EXPECT_EQ(ORDLIST(), (Names{"CLICOD.NTX", "CLINOME.NTX"}));
    EXPECT_EQ(orderSet(area).controlling(), 1);
}

TEST_F(Views, ConditionFailingMidwayLeavesTheOrderScopesAndIndexFilesAsTheyWere)
{
    auto& area = openCustomers({"ROSSI", "BIANCHI", "RICCI"});
    auto& orders = orderSet(area);
    orders.setControlling(2);
    orders.setScope(bora::Value("R"), bora::Value("R"));
    area.goTop();
    int seen = 0;
    bora::test::ScriptedUser user;
    // The corruption is shown to the user once before the Interruption reaches the test.
    user.expectMessage("Il file CLIENTI.DBF risulta corrotto.", QMessageBox::Ok);
    EXPECT_THROW(DBSETVIEW(
                     [&] {
                         // The second record the condition sees fails as corrupt, so the view is
                         // abandoned partway through.
                         if (++seen == 2)
                             throwCorrupt("CLIENTI.DBF", 0, "record unreadable");
                         return true;
                     },
                     "", {}, true),
                 bora::Interruption);
    EXPECT_TRUE(user.done());
    EXPECT_EQ(ORDLIST(), (Names{"CLICOD.NTX", "CLINOME.NTX"}));
    EXPECT_EQ(orders.controlling(), 2);
    EXPECT_EQ(walk(area, "NOME"), (Names{"RICCI", "ROSSI"})); // from the record current before
    EXPECT_FALSE(std::filesystem::exists(viewIndexFile(area.number())));
}

// Records what the error handler shows and answers as asked.
class RecordingUser : public kit::ModalUser {
public:
    // Every dialog the handler shows is recorded and closed with Cancel.
    void act(QDialog& dialog, const kit::ModalEvent& event) override
    {
        texts.push_back(event.text);
        dialog.done(QMessageBox::Cancel);
    }
    QString chooseFile(const kit::ModalEvent&) override { return {}; }
    void leftOpen(const kit::ModalEvent&) override {}
    std::vector<QString> texts;
};

// A search as a list window runs it; notes where it issues the view.
std::source_location g_searchCall;
// The location is taken on the same line as the DBSETVIEW call, so its line number matches the
// call's. The condition text ends after the operator.
void searchWithBrokenText() { g_searchCall = std::source_location::current(); DBSETVIEW(nullptr, "NOME = ", {}, true); }

TEST_F(Views, ErrorReportOfABrokenSearchNamesTheRoutineThatBuiltTheView)
{
    openCustomers({"ROSSI"});
    RecordingUser user;
    // Installed only around the failing call and removed before the checks, so the later
    // assertions run without it.
    kit::setModalUser(&user);
    EXPECT_THROW(searchWithBrokenText(), bora::Interruption);
    kit::setModalUser(nullptr);
    ASSERT_EQ(user.texts.size(), 1u);
    // The report writes two blanks between the function name and "Line:".
    const std::string routine = "Function: " + bora::routineName(g_searchCall.function_name()) +
                                "  Line: " + std::to_string(g_searchCall.line());
    EXPECT_TRUE(user.texts[0].contains(QString::fromStdString(routine))) << user.texts[0].toStdString();
}

TEST_F(Views, OrdlistLeavesOutANameOrAddsAList)
{
    auto& area = openCustomers({"ROSSI"});
    // Named without path, extension or capitals, the file is still matched and left out of the
    // list returned.
    EXPECT_EQ(ORDLIST("clinome"), Names{"CLICOD.NTX"});
    // A full path to the file is matched as well.
    EXPECT_EQ(ORDLIST((std::filesystem::current_path() / "CLICOD.NTX").string()), Names{"CLINOME.NTX"});
    orderSet(area).clear();
    // Given a list after clear(), it adds those files and returns an empty list.
    EXPECT_TRUE(ORDLIST(Names{"clinome", "CLICOD.NTX"}).empty());
    // The files come back upper-cased with .NTX added, in the order the list gave them.
    EXPECT_EQ(ORDLIST(), (Names{"CLINOME.NTX", "CLICOD.NTX"}));
}

} // namespace
} // namespace bora::data::test
