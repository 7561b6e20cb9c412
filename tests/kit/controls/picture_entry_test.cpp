// SPDX-License-Identifier: MIT
// Entry pictures: which typed characters a field keeps, and what it shows once left.
#include "kit/controls/control.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <variant>

namespace bora::kit {
namespace {

using Variable = std::variant<std::string, double, bora::Date>;

// A shown window with a field (id 101) bound to variable under picture, and another field to leave
// it for. The test waits for the window to become active.
struct PicturedField {
    // Members are built in declaration order, so the window, the two line edits and the moved-in
    // variable all exist before the constructor body binds the control to them.
    PicturedField(Variable initial, const char* picture) : variable(std::move(initial))
    {
        edit->move(0, 30);
        // std::visit passes a reference to whichever alternative the variant holds, so bindTo
        // binds the string, double or Date stored inside variable, and the tests can read entries
        // back through field.variable.
        std::visit([this](auto& v) { control.bind(bindTo(v)); }, variable);
        // Date cases pass an empty picture and still get a slashed mask, as the kCases rows show.
        control.setPicture(picture);
        window.show();
        // Each test waits with qWaitForWindowActive before typing, because moving focus between
        // the two edits is what completes an entry.
        window.activateWindow();
    }

    QWidget window;
    QLineEdit* other = new QLineEdit(&window);
    QLineEdit* edit = new QLineEdit(&window);
    Variable variable;
    // Declared last, so it is built after edit exists and destroyed before window deletes its
    // child widgets.
    Control control{*edit, 101};
};

struct Case {
    const char* name;
    const char* picture;
    // The initial value also picks the kind of binding: string, number or date.
    Variable variable;
    const char* keys;
    QString whileTyping;  // displayText right after typing
    QString afterLeaving; // displayText once the field completed its entry
};

// A worked example for the amount picture: typing 1234,567 shows 1234,56, and leaving pads it to
// the picture's thirteen-character width with point thousands, giving "     1.234,56". For
// kTaxCodePicture the first character decides the form: a digit gives eleven digits, a letter
// gives the sixteen-character personal code. The date rows show the two-digit year window: 80
// becomes 1980 and 79 becomes 2079.
const Case kCases[] = {
    // Refused characters first.
    {"tax code refuses digits in the first six", "@! AAAAAA99A99A999A", std::string(16, ' '), "1r2s3s4m5r6a", "RSSMRA          ", "RSSMRA          "},
    {"tax code refuses letters where digits go", "@! AAAAAA99A99A999A", std::string(16, ' '), "rssmraxx80a01h501u", "RSSMRA80A01H501U", "RSSMRA80A01H501U"},
    {"company tax code: eleven digits", common::kTaxCodePicture, std::string(16, ' '), "012345678901", "01234567890", "01234567890"},
    {"company tax code refuses letters", common::kTaxCodePicture, std::string(16, ' '), "0a1b2345678x90", "01234567890", "01234567890"},
    {"personal tax code refuses digits after its first letter", common::kTaxCodePicture, std::string(16, ' '), "r1s2s3m4r5a", "RSSMRA          ", "RSSMRA          "},
    {"personal tax code still guided", common::kTaxCodePicture, std::string(16, ' '), "rssmraxx80a01h501u", "RSSMRA80A01H501U", "RSSMRA80A01H501U"},
    {"a digit first turns a personal code into a company's", common::kTaxCodePicture, std::string("RSSMRA80A01H501U"), "01234567890", "01234567890", "01234567890"},
    {"a letter first turns a company code into a person's", common::kTaxCodePicture, std::string("01234567890     "), "rssmra80a01h501u", "RSSMRA80A01H501U", "RSSMRA80A01H501U"},
    {"province takes two letters", "@! AA", std::string(2, ' '), "m1ix", "MI", "MI"},
    {"time skips its colon", "99:99", std::string(5, ' '), "a0930", "09:30", "09:30"},
    {"postcode only digits", "99999", std::string(5, ' '), "2a0b100", "20100", "20100"},
    {"VAT number eleven digits", "99999999999", std::string(11, ' '), "123456789012", "12345678901", "12345678901"},
    {"amount refuses a third decimal", "@ZE 99,999,999.99", 0.0, "1234,567", "1234,56", "     1.234,56"},
    {"amount refuses the point under E", "@ZE 99,999,999.99", 0.0, "1.5", "15", "        15,00"},
    {"amount negative", "@ZE 99,999,999.99", 0.0, "-12,5", "-12,5", "       -12,50"},
    {"amount refuses a ninth integer digit", "@ZE 99,999,999.99", 0.0, "123456789", "12345678", "12.345.678,00"},
    {"two-digit per cent", "@Z 99%", 0.0, "123", "12", "12%"},
    {"three-digit per cent", "@Z 999%", 0.0, "1234", "123", "123%"},
    {"five-digit quantity", "@Z 99999", 0.0, "123456", "12345", "12345"},
    {"packages one digit", "@Z 99", 0.0, "7", "7", " 7"},
    {"zero blank", "@Z 99", 0.0, "0", "0", "  "},
    {"date skips its slashes", "", bora::Date(), "31122024", "31/12/2024", "31/12/2024"},
    {"date letters refused", "", bora::Date(), "3a1b12", "31/12/    ", "31/12/    "},
    {"date with a two-digit year", "", bora::Date(), "311224", "31/12/24  ", "31/12/2024"},
    {"two-digit year on the epoch", "", bora::Date(), "010180", "01/01/80  ", "01/01/1980"},
    {"two-digit year before the epoch", "", bora::Date(), "311279", "31/12/79  ", "31/12/2079"},
    {"date with a three-digit year stays as typed", "", bora::Date(), "3112202", "31/12/202 ", "31/12/202 "},
    {"empty date mask", "", bora::Date(), "", "  /  /    ", "  /  /    "},
};

// Each case builds a new window, so no text, caret or focus carries over from the case before.
TEST(Control, EntryPicturesAcceptOnlyTheirCharacters)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        PicturedField field(c.variable, c.picture);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&field.window));
        // Focusing the other field first makes the next setFocus a fresh focus-in on edit.
        field.other->setFocus();
        field.edit->setFocus();
        // Home puts the caret on the first mask position, so the keys fill the picture from its
        // start.
        QTest::keyClick(field.edit, Qt::Key_Home);
        QTest::keyClicks(field.edit, c.keys);
        EXPECT_EQ(field.edit->displayText(), c.whileTyping);
        field.other->setFocus();  // leaving the field completes its entry
        EXPECT_EQ(field.edit->displayText(), c.afterLeaving);
    }
}

// A click into the blank part of a masked field puts the caret after what was entered, so that
// typing goes on from there: clicking into an empty postcode and typing fills it.
TEST(Control, ClickIntoTheBlankPartOfAMaskedFieldTypesAfterTheEntry)
{
    // Here typed is the display text right after typing; the field is not left.
    struct ClickCase {
        const char* name;
        const char* picture;
        Variable variable;
        const char* keys;
        QString typed;
    };
    const ClickCase cases[] = {
        {"empty postcode", "99999", std::string(5, ' '), "20100", "20100"},
        {"postcode begun", "99999", std::string("201  "), "00", "20100"},
        {"empty province", "@! AA", std::string(2, ' '), "mi", "MI"},
        {"empty date", "", bora::Date(), "10122025", "10/12/2025"},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        PicturedField field(c.variable, c.picture);
        // The wider edit leaves a blank stretch to the right of any entry, and the click lands
        // there.
        field.edit->resize(200, field.edit->height());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&field.window));
        field.other->setFocus();
        // The click lands five pixels from the right edge, past every case's text. Typing then
        // only yields the full value if the caret sits right after what was already entered.
        QTest::mouseClick(field.edit, Qt::LeftButton, {}, QPoint(field.edit->width() - 5, field.edit->height() / 2));
        ASSERT_TRUE(field.edit->hasFocus());
        QTest::keyClicks(field.edit, c.keys);
        EXPECT_EQ(field.edit->displayText(), c.typed);
    }
}

// What a paste leaves in a field with a picture: the pasted characters in their order, less those
// the picture refuses.
TEST(Control, PasteKeepsTheOrderAndDropsWhatThePictureRefuses)
{
    // The stored value is compared through variant equality, which checks both the alternative and
    // the value; the string cases keep the field's padded length.
    struct PasteCase {
        const char* name;
        const char* picture;
        Variable variable;
        const char* pasted;
        QString afterLeaving;
        Variable stored;
    };
    // Blanks, signs and trailing letters such as EUR are dropped one by one. For example, "- 1
    // 234,5 EUR" keeps -12345 in order, and the comma makes it -1234.5.
    const PasteCase cases[] = {
        {"amount with thousands separators", "@ZE 99,999,999.99", 0.0, "1.234,50", "     1.234,50", 1234.5},
        {"amount with blanks and a sign", "@ZE 99,999,999.99", 0.0, "- 1 234,5 EUR", "    -1.234,50", -1234.5},
        {"tax code with blanks", "@! AAAAAA99A99A999A", std::string(16, ' '), "rss mra 80a01 h501u", "RSSMRA80A01H501U",
         std::string("RSSMRA80A01H501U")},
        {"company tax code with blanks", common::kTaxCodePicture, std::string(16, ' '), "012 345 678 90", "01234567890",
         std::string("01234567890     ")},
        {"postcode with a blank", "99999", std::string(5, ' '), "20 100", "20100", std::string("20100")},
        {"date with its slashes", "", bora::Date(), "31/12/2024", "31/12/2024", *bora::Date::fromYmd(2024, 12, 31)},
        {"date with points and a two-digit year", "", bora::Date(), "31.12.24", "31/12/2024",
         *bora::Date::fromYmd(2024, 12, 31)},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        PicturedField field(c.variable, c.picture);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&field.window));
        field.edit->setFocus();
        // selectAll makes the paste replace the starting value rather than insert into it.
        field.edit->selectAll();
        QGuiApplication::clipboard()->setText(c.pasted);
        // Ctrl+V reaches the edit as a key press, the same path a user's paste takes.
        QTest::keyClick(field.edit, Qt::Key_V, Qt::ControlModifier);
        field.other->setFocus();
        EXPECT_EQ(field.edit->displayText(), c.afterLeaving);
        EXPECT_EQ(field.variable, c.stored);
    }
}

// The paste comes from the line edit's own context menu instead of Ctrl+V, and must give the same
// stored value.
TEST(Control, ContextMenuPasteGoesThroughThePictureAsCtrlVDoes)
{
    PicturedField field(0.0, "@ZE 99,999,999.99");
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field.window));
    QLineEdit* edit = field.edit;
    edit->setFocus();
    edit->selectAll();
    QGuiApplication::clipboard()->setText("1.234,50");
    // The event is sent straight to the edit with its position also mapped to global coordinates,
    // which makes the edit open its standard menu.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &click);
    // That menu is the active popup while it is open.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    // The action is found by its translated text. section drops anything after a tab, which is
    // where a shortcut appears in the text.
    for (QAction* action : menu->actions())
        if (action->text().section('\t', 0, 0) == QCoreApplication::translate("QLineEdit", "&Paste"))
            paste = action;
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    // The menu is closed by hand after trigger, so the focus change that follows goes to the
    // window.
    menu->close();
    field.other->setFocus();
    EXPECT_EQ(edit->displayText(), "     1.234,50");
    EXPECT_EQ(std::get<double>(field.variable), 1234.5);
}

TEST(Control, FieldNotBeingEditedShowsTheStartOfALongValue)
{
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* edit = new QLineEdit(&window);
    // At sixty pixels wide the edit cannot show the whole name, so the caret position decides
    // which part is visible.
    edit->setGeometry(0, 30, 60, 24);
    std::string name = "SOCIETA' COOPERATIVA AGRICOLA DELLA VALLE DEL PO ";
    Control control(*edit, 101);
    control.bind(bindTo(name));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Caret 0 shows the start of the value while the field is not being edited.
    EXPECT_EQ(edit->cursorPosition(), 0);
    edit->setFocus();
    // End followed by X edits the tail; once the field is left, the caret must return to 0.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, "X");
    other->setFocus();
    EXPECT_EQ(edit->cursorPosition(), 0);
    // A value set by the program also shows from its start.
    control.setValue(std::string("COOPERATIVA DEI LAVORATORI DEL LEGNO DI CREMONA   "));
    EXPECT_EQ(edit->cursorPosition(), 0);
}

TEST(Control, TypedNumberAndDateReachTheVariable)
{
    // Neither edit is in a shown window: typing alone updates the variables, without any
    // completion by focus change.
    QLineEdit amountEdit;
    QLineEdit dateEdit;
    double amount = 0;
    bora::Date date;
    Control amountControl(amountEdit, 103);
    Control dateControl(dateEdit, 102);
    amountControl.bind(bindTo(amount));
    amountControl.setPicture("@ZE 99,999,999.99");
    dateControl.bind(bindTo(date));
    QTest::keyClicks(&amountEdit, "-1234,5");
    QTest::keyClick(&dateEdit, Qt::Key_Home);
    // 2023 is not a leap year, so 29/02 is invalid.
    QTest::keyClicks(&dateEdit, "29022023");
    EXPECT_DOUBLE_EQ(amount, -1234.5);
    EXPECT_TRUE(dateControl.typedDateInvalid());
    EXPECT_TRUE(date.isEmpty());  // an invalid date leaves the variable alone
    // completeEntry keeps the invalid text on screen instead of clearing or altering it.
    dateControl.completeEntry();
    EXPECT_EQ(dateEdit.displayText(), "29/02/2023");  // and stays as typed
    // clear and Home restart the mask at its first position before the next date is typed.
    dateEdit.clear();
    QTest::keyClick(&dateEdit, Qt::Key_Home);
    QTest::keyClicks(&dateEdit, "29022024");
    // 2024 is a leap year, so this date is valid and reaches the variable.
    EXPECT_EQ(date, *bora::Date::fromYmd(2024, 2, 29));
    EXPECT_FALSE(dateControl.typedDateInvalid());
}

TEST(Control, ReadOnlyFieldWithDeleteEmptiesAndIgnoresTyping)
{
    QLineEdit edit;
    std::string code = "ROSSI     ";
    Control control(edit, 110);
    control.bind(bindTo(code));
    control.setReadOnly(true);
    int changes = 0;
    control.onChange = [&](Control&) { ++changes; };
    // Typing into a read-only field changes neither the text nor code.
    QTest::keyClicks(&edit, "abc");
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(code, "ROSSI     ");  // without lDelete, Delete does nothing either
    control.lDelete = true;
    // With lDelete set, Delete blanks the variable to its own length (ten spaces) and empties the
    // text, and this counts as one change.
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(code, std::string(10, ' '));
    EXPECT_EQ(edit.text(), "");
    EXPECT_EQ(changes, 1);
}

TEST(Control, ComboCheckRadioAndMemoStoreWhatTheUserChose)
{
    QComboBox editable;
    editable.setEditable(true);
    editable.addItems({"Contanti", "Bonifico"});
    QCheckBox check;
    QGroupBox group;
    auto* first = new QRadioButton("Uno", &group);
    auto* second = new QRadioButton("Due", &group);
    QPlainTextEdit memo;
    std::string payment(12, ' ');
    bool ticked = true;
    int choice = 2;
    std::string notes = "prima riga";
    // Each control gets its own numeric id.
    Control paymentControl(editable, 107), checkControl(check, 108), groupControl(group, 112), memoControl(memo, 113);
    EXPECT_EQ(paymentControl.kind(), ControlKind::Combo);
    EXPECT_EQ(groupControl.kind(), ControlKind::Radio);
    paymentControl.bind(bindTo(payment));
    checkControl.bind(bindTo(ticked));
    groupControl.bind(bindTo(choice));
    memoControl.bind(bindTo(notes));
    // Binding shows the variables at once; choice 2 selects the second radio button.
    EXPECT_TRUE(check.isChecked());
    EXPECT_TRUE(second->isChecked());
    EXPECT_EQ(memo.toPlainText(), "prima riga");

    int changes = 0;
    // Handlers are attached after binding, so the values shown by bind are not counted.
    for (Control* c : {&paymentControl, &checkControl, &groupControl, &memoControl})
        c->onChange = [&](Control&) { ++changes; };
    editable.setCurrentIndex(1);
    EXPECT_EQ(payment, "Bonifico    ");
    editable.setEditText("Assegno");
    EXPECT_EQ(payment, "Assegno     ");  // typed text that is not in the list
    check.click();
    EXPECT_FALSE(ticked);
    first->click();
    EXPECT_EQ(choice, 1);
    memo.setPlainText("altra");
    EXPECT_EQ(notes, "altra");  // memo texts keep their own length
    // The test asks for at least five changes, since one was made through each control and the
    // combo had two.
    EXPECT_GE(changes, 5);

    // Values set by the program are shown without counting as the user's changes.
    changes = 0;
    // The value 2 selects the second button, matching how bind showed choice.
    groupControl.setValue(2);
    checkControl.setValue(true);
    EXPECT_TRUE(second->isChecked());
    EXPECT_TRUE(check.isChecked());
    EXPECT_EQ(changes, 0);
}

} // namespace
} // namespace bora::kit
