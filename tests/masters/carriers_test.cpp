// SPDX-License-Identifier: MIT
// The carrier window driven by a scripted user on real tables.
#include "masters/carriers/carriers.h"

#include "app/action_registry.h"
#include "core/ansi.h"
#include "data/schema/schema_names.h"
#include "kit/dialogs/dialog_template.h"
#include "masters/master_folder.h"
#include "print/support/pdf_words.h"
#include "support/scripted_user.h"


namespace bora::masters::carriers {
namespace {

using bora::test::expectPreviewSavedAsPdf;
using bora::test::gridColumn;
using bora::test::pickEntry;
using bora::test::press;
using bora::test::qt;
using bora::test::readPdfPageLines;
using bora::test::ScriptedUser;
using bora::test::typeInto;
using namespace bora::masters::test;
namespace tables = data::tables;

using Carriers = MasterFolder;

// Each of e-mail, VAT number and tax code is refused when given and wrong; the first wrong one
// in creation order is reported.
TEST_F(Carriers, EditorChecksItsFieldsAndCopiesTheName)
{
    ScriptedUser user;
    user.expectDialog("VETTORI", [](QDialog& list) {
        EXPECT_EQ(list.windowTitle(), "Vettori - 0");
        // There is no control 206 in this list, and 205 stays disabled until a carrier exists.
        EXPECT_EQ(bora::kit::controlById(list, 206), nullptr) << "no search: Stampa is 205";
        EXPECT_FALSE(enabled(list, 205));
        press(list, 202);
        EXPECT_EQ(list.windowTitle(), "Vettori - 1");
        // After the add, column 1 shows the name and column 3 the city.
        EXPECT_EQ(gridColumn(list, 1), QStringList{"Celere"});
        EXPECT_EQ(gridColumn(list, 3), QStringList{"Parma"});
        EXPECT_TRUE(enabled(list, 205));
        press(list, 201);
    });
    user.expectDialog("VETTORE", [&](QDialog& d) {
        typeInto(d, 101, "Celere");
        typeInto(d, 107, "Parma");  // leaving the name fills the first company line
        EXPECT_EQ(shown(d, 102), "Celere");
        // Entries picked by their text are stored as that text.
        pickEntry(d, 105, "Spett.le");
        pickEntry(d, 115, qt(bora::ansi("Rimessa diretta")));
        // Each of the kContactFields refusals is answered by one of the invalid-field messages
        // queued after this dialog; the stored values below are the right ones.
        enterContactsWrongThenRight(d);
        press(d, 201);
    });
    for (int i = 0; i < kContactFields; ++i)
        user.expectMessage("Campo non valido.", QMessageBox::Ok);
    VETTORI();
    // One record holds the corrected contacts, the name copied into RAGSOC1 and the picked entries
    // as text.
    const auto stored = records(tables::VETTORI);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].at("VETTORE"), "Celere");
    EXPECT_EQ(stored[0].at("RAGSOC1"), "Celere");
    EXPECT_EQ(stored[0].at("TITOLO"), "Spett.le");
    EXPECT_EQ(stored[0].at("PAGAMENTO"), "Rimessa diretta");
    EXPECT_EQ(stored[0].at("EMAIL"), "posta@ditta.it");
    EXPECT_EQ(stored[0].at("PARTIVA"), "12345678903");
    EXPECT_EQ(stored[0].at("CODFISC"), "RSSMRA80A01H501U");
}

TEST_F(Carriers, NameInAnotherCaseIsADuplicateAndPrintListsTheCarriers)
{
    put(tables::VETTORI, {{{"VETTORE", bora::Value("Celere")}, {"CITTA", bora::Value("Parma")},
                           {"TELEFONO", bora::Value("0521 1234")}}});
    const QString pdf = m_dir.filePath("vettori");
    ScriptedUser user;
    user.expectDialog("VETTORI", [](QDialog& list) {
        press(list, 202);
        EXPECT_EQ(list.windowTitle(), "Vettori - 1");
        // 205 prints the list; its preview is answered after the editor expectations.
        press(list, 205);
        press(list, 201);
    });
    user.expectDialog("VETTORE", [](QDialog& d) {
        // The name typed in capitals is refused as a duplicate of the stored Celere.
        typeInto(d, 101, "CELERE");
        press(d, 201);
    });
    user.expectMessage(qt(bora::ansi("Vettore già presente.")), QMessageBox::Ok);
    // The refused editor comes back with the name in both 101 and 102, and 202 leaves it unsaved,
    // so the count stays at 1.
    user.expectDialog("VETTORE", [](QDialog& d) {
        EXPECT_EQ(shown(d, 101), "CELERE");
        EXPECT_EQ(shown(d, 102), "CELERE");
        press(d, 202);
    });
    expectPreviewSavedAsPdf(user, pdf);
    VETTORI();
    const QStringList lines = readPdfPageLines(pdf + ".pdf");
    // Title, column header and the single carrier with its city and phone.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("LISTA VETTORI"));
    EXPECT_EQ(lines[1], "VETTORE INDIRIZZO CITTA' C.A.P. PR. TELEFONO REFERENTE");
    EXPECT_EQ(lines[2], "Celere Parma 0521 1234");
}

// Registration alone makes the Carriers action known to the registry.
TEST(CarriersAction, IsTheActionOfItsMenuItem)
{
    registerCarriersAction();
    EXPECT_TRUE(app::actionRegistry().has(app::MenuAction::Carriers));
}

} // namespace
} // namespace bora::masters::carriers
