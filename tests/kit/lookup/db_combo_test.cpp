// SPDX-License-Identifier: MIT
// The drop-down list of a name field: its place, the value copied while moving, accept and cancel.
#include "kit/lookup/db_combo.h"

#include "kit/controls/control.h"
#include "kit/dialogs/modal.h"
#include "support/scripted_user.h"
#include "view_tables.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest-spi.h>

namespace bora::data::test {

using kit::ComboArgs;
using kit::comboGeometry;
using kit::DBCOMBO;
using kit::openComboList;
namespace {

// Worked numbers: on a folder page the list starts at the field's bottom-left on screen, (100+50,
// 200+20+40) = (150, 260), 174 wide; elsewhere it starts 3 pixels right and 26 lower, at (153,
// 286), 175 wide. Height is 15 per row plus 17: 9 rows give 152, 5 give 92. Below the field the
// list ends at 286+152 = 438, so a screen bottom of 447 no longer leaves 10 pixels and the list
// moves above the field, to top 109.
TEST(ComboGeometry, BelowTheFieldAboveNearTheBottomAndOnFolderPages)
{
    // Field at (100, 200) 150 x 20 from the window origin (50, 40); button ending at 280.
    const struct {
        // Screen y that the list must stay clear of.
        int screenBottom;
        int rows;
        // Whether the field is on a folder page, which changes the offsets and the width.
        bool inFolder;
        QRect expected;
    } cases[] = {
        {1000, 9, false, {153, 286, 175, 152}},
        {448, 9, false, {153, 286, 175, 152}},  // ends exactly 10 pixels above the bottom
        {447, 9, false, {153, 109, 175, 152}},  // closer: above the field
        {1000, 9, true, {150, 260, 174, 152}},
        {1000, 5, false, {153, 286, 175, 92}},
    };
    for (const auto& c : cases) {
        // Arguments in order: field rectangle in the window, right edge of the button, window
        // origin on screen, screen bottom, rows, folder flag.
        const QRect got = comboGeometry({QRect(100, 200, 150, 20), 280, QPoint(50, 40), c.screenBottom, c.rows, c.inFolder});
        EXPECT_EQ(got, c.expected) << c.screenBottom << " " << c.rows << " " << c.inFolder;
    }
}

// A shown dialog with a name field bound to m_name and a button at its right, over the customer
// table opened through ViewTables.
class Combo : public ViewTables {
protected:
    void SetUp() override
    {
        ViewTables::SetUp();
        // In the index the names come as BIANCHI, RICCI, ROMANO, ROSSI, VERDI, the order the tests
        // below step through.
        openCustomers({"VERDI", "ROSSI", "BIANCHI", "ROMANO", "RICCI"});
        m_edit = new QLineEdit(&m_dialog);
        m_edit->setGeometry(10, 10, 150, 22);
        m_button = new QPushButton(&m_dialog);
        m_button->setGeometry(162, 10, 22, 22);
        m_field = new kit::Control(*m_edit, 101);
        m_field->bind(kit::bindTo(m_name));
        // Counts the field's change notices, so a cancelled list can be told from an accepted one.
        m_field->onChange = [this](kit::Control&) { ++m_changes; };
        m_dialog.resize(300, 100);
        // Shown so that screen positions from mapToGlobal are real for the placement check.
        m_dialog.show();
    }

    // Runs DBCOMBO starting from name; act works on the open list, which is closed afterwards
    // if act left it open.
    void run(const std::string& name, const std::function<void(QTableView&)>& act)
    {
        run(name, {.source = {.table = "CLIENTI", .indexFile = "CLINOME", .fieldName = "NOME"}}, act);
    }
    void run(const std::string& name, ComboArgs args, const std::function<void(QTableView&)>& act)
    {
        // The starting value goes into the bound string and refresh puts it in the field, where
        // DBCOMBO looks it up.
        m_name = name;
        m_field->refresh();
        // DBCOMBO does not return while its list is open, so act is queued on a zero timer and
        // runs from the list's own event processing, with the list on screen.
        QTimer::singleShot(0, [&] {
            QWidget* list = openComboList();
            ASSERT_NE(list, nullptr);
            EXPECT_GT(list->geometry().top(), m_edit->mapToGlobal(QPoint(0, m_edit->height())).y());
            EXPECT_FALSE(m_button->isEnabled());
            // While the list is open it works on a second area, ALIAS002, made current; after
            // DBCOMBO returns, area 1 is current again and ALIAS002 is gone.
            EXPECT_EQ(workspace().current()->alias(), "ALIAS002");
            auto* view = list->findChild<QTableView*>();
            act(*view);
            // Closing a list that act left open lets DBCOMBO return so the checks below run.
            if (openComboList())
                openComboList()->close();
        });
        // The field and button always come from the fixture, whatever args held.
        args.field = m_field;
        args.button = m_button;
        DBCOMBO(args);
        EXPECT_TRUE(m_button->isEnabled());
        EXPECT_EQ(workspace().currentNumber(), 1);
        EXPECT_EQ(workspace().area("ALIAS002"), nullptr);
    }

    // Strips trailing blanks from the bound value; for an empty or all-blank value
    // find_last_not_of gives npos and npos+1 wraps to 0, so the result is "".
    std::string name() const { return m_name.substr(0, m_name.find_last_not_of(' ') + 1); }

    QDialog m_dialog;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_button = nullptr;
    kit::Control* m_field = nullptr;
    std::string m_name;
    int m_changes = 0;
};

TEST_F(Combo, CancellingAfterMovingRestoresTheValue)
{
    run("Rossi", [&](QTableView& view) {
        QTest::keyClick(&view, Qt::Key_Down);  // starts on ROSSI, found from the field's value
        // Moving copies the row's name into both the bound value and the field at once.
        EXPECT_EQ(name(), "VERDI");
        EXPECT_EQ(m_edit->text().trimmed(), "VERDI");
        QTest::keyClick(&view, Qt::Key_Escape);
    });
    // Escape puts back the value as it was given, with its own case, and reports no change.
    EXPECT_EQ(m_name, "Rossi");
    EXPECT_EQ(m_changes, 0);
}

TEST_F(Combo, TypingSearchesAndAClickAccepts)
{
    run("", [&](QTableView& view) {
        // Typing searches the index: "ro" lands on ROMANO, the first name from RO on, ahead of
        // ROSSI.
        QTest::keyClicks(&view, "ro");
        EXPECT_EQ(name(), "ROMANO");
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.currentIndex()).center());
    });
    EXPECT_EQ(name(), "ROMANO");
    EXPECT_EQ(m_changes, 1);
}

TEST_F(Combo, AClickOnTheStartingRowAcceptsIt)
{
    // An empty value starts on the first record, BIANCHI, and clicking that row accepts it without
    // moving.
    run("", [&](QTableView& view) {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.currentIndex()).center());
    });
    EXPECT_EQ(name(), "BIANCHI");
    EXPECT_EQ(m_changes, 1);
}

TEST_F(Combo, EnterAcceptsTheHighlightedRow)
{
    run("", [&](QTableView& view) {
        // Down from BIANCHI reaches RICCI.
        QTest::keyClick(&view, Qt::Key_Down);
        QTest::keyClick(&view, Qt::Key_Return);
    });
    EXPECT_EQ(name(), "RICCI");
    EXPECT_EQ(m_changes, 1);
}

TEST_F(Combo, AValueNotFoundStartsOnTheFirstRecord)
{
    run("ZETA", [&](QTableView& view) {
        QTest::keyClick(&view, Qt::Key_Down);
        EXPECT_EQ(name(), "RICCI");  // from BIANCHI
    });
    // The list is closed by run without an accept, so the value moved through is undone and ZETA
    // stays.
    EXPECT_EQ(m_name, "ZETA");
}

TEST_F(Combo, ListOverAUniqueViewShowsEachProductOnceAndDeletesTheView)
{
    // Rows are supplier and name. The condition drops supplier 3, and the unique key UPPER(nome)
    // merges "Vite" and "VITE", leaving the keys DADO and VITE, hence two rows.
    make("LISTFOR", {"FORNITORE", "NOME"}, {{"1", "Vite"}, {"2", "VITE"}, {"2", "Dado"}, {"3", "Bullone"}}, {});
    workspace().select(1);
    std::vector<std::string> seen;
    run("", {.source = {.table = "LISTFOR", .conditionText = "FORNITORE <> '3'",
                        .keyExpression = "UPPER( FIELD -> nome )", .unique = true, .fieldName = "NOME"}},
        [&](QTableView& view) {
            EXPECT_EQ(view.model()->rowCount(), 2);
            // Opening does not copy the starting row, so the first value seen is still the empty
            // one; Down then reaches the VITE key, shown as "Vite".
            seen.push_back(name());
            QTest::keyClick(&view, Qt::Key_Down);
            seen.push_back(name());
            // The view's index file for area 2 exists while the list is open and is deleted with
            // the view once DBCOMBO returns.
            EXPECT_TRUE(std::filesystem::exists(viewIndexFile(2)));
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.currentIndex()).center());
        });
    EXPECT_EQ(seen, (std::vector<std::string>{"", "Vite"}));
    EXPECT_EQ(name(), "Vite");
    EXPECT_FALSE(std::filesystem::exists(viewIndexFile(2)));
}

// The name field as a document window wires it: F4 in the field and the button beside it open the
// list; the scripted user works the dialog and the list opened inside its step.
class ScriptedCombo : public Combo {
protected:
    void SetUp() override
    {
        Combo::SetUp();
        // Hidden, since each test opens it itself through runModal.
        m_dialog.hide();
        m_dialog.setObjectName("FATTURA");
        m_dialog.setWindowTitle("Fattura");
        // The ids let the script's helpers find the field (101) and the button (102).
        m_edit->setProperty("id", 101);
        m_button->setProperty("id", 102);
        auto* button = new kit::Control(*m_button, 102);
        // A click on the button opens the list on the customer names, with the same source that
        // run uses by default.
        button->onClick = [this](kit::Control&) {
            DBCOMBO({.source = {.table = "CLIENTI", .indexFile = "CLINOME", .fieldName = "NOME"},
                     .field = m_field, .button = m_button});
        };
        // Only F4 is taken, and it opens the list by clicking the button; any other key gives
        // false.
        m_field->onKeyDown = [this](kit::Control&, int key) {
            if (key != Qt::Key_F4)
                return false;
            m_button->click();
            return true;
        };
        // Rossi is the value each test starts from.
        m_name = "Rossi";
        m_field->refresh();
    }

    // The dialog's step: opens opens the list, which is closed when opens returns.
    static bora::test::ScriptedUser::Action invoice(std::function<void(QDialog&)> opens)
    {
        // accept makes runModal give Accepted whatever the drop-down step chose.
        return [opens = std::move(opens)](QDialog& dialog) {
            opens(dialog);
            dialog.accept();
        };
    }
    static void pressF4(QDialog& dialog) { bora::test::pressKey(dialog, 101, Qt::Key_F4); }
    static void clickButton(QDialog& dialog) { bora::test::press(dialog, 102); }
};

// One case chooses ROMANO by its text after F4; the other opens with the button and escapes with
// an empty choice, leaving Rossi and no change.
TEST_F(ScriptedCombo, ListIsAStepChoosingByTextOrEscaping)
{
    const struct {
        const char* name;
        std::function<void(QDialog&)> opens;
        QString choice;
        std::string expected;
        int changes;
    } cases[] = {
        {"F4, a row clicked", pressF4, "ROMANO", "ROMANO", 1},
        {"button, Escape", clickButton, "", "Rossi", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset each round, since the first case changes the value and counts a change.
        m_name = "Rossi";
        m_field->refresh();
        m_changes = 0;
        bora::test::ScriptedUser user;
        user.expectDialog("FATTURA", invoice(c.opens)).expectDropDown("CLIENTI", c.choice);
        EXPECT_EQ(kit::runModal(m_dialog), QDialog::Accepted);
        EXPECT_TRUE(user.done());
        EXPECT_EQ(name(), c.expected);
        EXPECT_EQ(m_changes, c.changes);
        // The second record describes the list by its table, the dialog's title and the field's
        // text; value gives an empty string if there is no second record.
        EXPECT_EQ(user.seen().value(1), "DropDown name='CLIENTI' title='Fattura' text='Rossi'");
    }
}

TEST_F(ScriptedCombo, ListActionTypesInTheList)
{
    bora::test::ScriptedUser user;
    user.expectDialog("FATTURA", invoice(pressF4)).expectDropDown("CLIENTI", [](QWidget& list) {
        // Rows are listed in index order, so BIANCHI is first.
        EXPECT_EQ(bora::test::listRows(list).value(0), "BIANCHI");
        // Keys typed into the list's focused widget search it as a user's typing would.
        QTest::keyClicks(list.focusWidget(), "ve");
        bora::test::chooseFromList(list, "VERDI");
    });
    kit::runModal(m_dialog);
    EXPECT_TRUE(user.done());
    EXPECT_EQ(name(), "VERDI");
}

TEST_F(ScriptedCombo, ScriptMistakesOnTheListFailAtOnce)
{
    // F4 where the script expects a message: the list is closed at once, the old value back.
    EXPECT_NONFATAL_FAILURE(
        {
            bora::test::ScriptedUser user;
            user.expectDialog("FATTURA", invoice(pressF4)).expectMessage("Cliente inesistente.", QMessageBox::Ok);
            kit::runModal(m_dialog);
        },
        "unexpected drop-down list: DropDown name='CLIENTI' title='Fattura' text='Rossi'\n"
        "  expected: Message name='' title='' text='Cliente inesistente.'\n"
        "  open: Dialog name='FATTURA' title='Fattura'");
    // The list closed by the failure leaves the value as it was.
    EXPECT_EQ(name(), "Rossi");
    // A choice the list does not hold names the rows on screen and the dialog under the list.
    EXPECT_NONFATAL_FAILURE(
        {
            bora::test::ScriptedUser user;
            user.expectDialog("FATTURA", invoice(clickButton)).expectDropDown("CLIENTI", "ZETA");
            kit::runModal(m_dialog);
        },
        "the drop-down list has no row 'ZETA'; on screen: BIANCHI / RICCI / ROMANO / ROSSI / VERDI\" on: "
        "DropDown name='CLIENTI' title='Fattura' text='Rossi'\n"
        "  expected: nothing\n"
        "  open: Dialog name='FATTURA' title='Fattura' text='' > DropDown name='CLIENTI'");
    // An action that leaves the list open.
    EXPECT_NONFATAL_FAILURE(
        {
            bora::test::ScriptedUser user;
            user.expectDialog("FATTURA", invoice(clickButton)).expectDropDown("CLIENTI", [](QWidget&) {});
            kit::runModal(m_dialog);
        },
        "drop-down list left open after its script step: DropDown name='CLIENTI'");
    // After a list left open, the value is back, no change was reported, and the button is enabled
    // again.
    EXPECT_EQ(name(), "Rossi");
    EXPECT_EQ(m_changes, 0);
    EXPECT_TRUE(m_button->isEnabled());
}

} // namespace
} // namespace bora::data::test
