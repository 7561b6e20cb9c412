// SPDX-License-Identifier: MIT
// The service window driven by a scripted user on real tables.
#include "masters/services/services.h"

#include "app/action_registry.h"
#include "core/ansi.h"
#include "data/access/current_workspace.h"
#include "data/schema/schema_names.h"
#include "masters/master_folder.h"
#include "print/support/pdf_words.h"
#include "support/scripted_user.h"


namespace bora::masters::services {
namespace {

using bora::test::expectPreviewSavedAsPdf;
using bora::test::gridColumn;
using bora::test::press;
using bora::test::qt;
using bora::test::readPdfPageLines;
using bora::test::ScriptedUser;
using bora::test::typeInto;
using namespace bora::masters::test;
namespace tables = data::tables;

// Each test starts with one product and one service. The service list shows only the TIPO "S"
// record, so it opens at "1 di 1".
class Services : public MasterFolder {
protected:
    void SetUp() override
    {
        MasterFolder::SetUp();
        put(tables::MAGAZZINO, {{{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("Trapano")}},
                                {{"TIPO", bora::Value("S")}, {"PRODOTTO", bora::Value("Montaggio")},
                                 {"DESCRIZ", bora::Value("Montaggio in sede")}, {"PREZZO", bora::Value(40.0)}}});
    }
};

// The editor's first confirmation happens while the description is empty, so it raises "Campo non
// valido.", which is answered with OK. The editor stays open for the name to be typed, and backTo
// returns focus to it first.
TEST_F(Services, AddedServiceIsListedAmongTheServicesOnly)
{
    ScriptedUser user;
    user.expectDialog("SERVIZI", [](QDialog& list) {
        EXPECT_EQ(list.windowTitle(), "Servizi - 1 di 1");
        press(list, 202);
        EXPECT_EQ(list.windowTitle(), "Servizi - 2 di 2");
        EXPECT_EQ(gridColumn(list, 1), (QStringList{"Collaudo", "Montaggio"}));
        // Services are listed by name, with prices shown to two decimals.
        EXPECT_EQ(gridColumn(list, 2), (QStringList{"120,00", "40,00"}));
        press(list, 201);
    });
    user.expectDialog("SERVIZIO", [](QDialog& d) {
        typeInto(d, 103, "120");  // the description is still empty: refused
        press(d, 201);
        backTo(d);
        typeInto(d, 101, "Collaudo");
        typeInto(d, 103, "120");  // leaving the name fills the description
        press(d, 201);
    });
    user.expectMessage("Campo non valido.", QMessageBox::Ok);
    SERVIZI();
    const auto stored = records(tables::MAGAZZINO);
    // The new service is the third record, and its CODICE continues from the two records made in
    // SetUp. A service stores no unit and a VAT rate of 0.
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[2].at("TIPO"), "S");
    EXPECT_EQ(stored[2].at("PRODOTTO"), "Collaudo");
    EXPECT_EQ(stored[2].at("DESCRIZ"), "Collaudo");
    EXPECT_EQ(stored[2].at("CODICE"), "         3");
    EXPECT_EQ(stored[2].at("UNITA"), "");
    EXPECT_EQ(stored[2].at("ALIQIVA"), "0");
}

// Each case uses a fresh scripted user. "MONTAGGIO" clashes with a service and "trapano" with a
// product, in the other case, and each gives its own message.
TEST_F(Services, NamesOfServicesAndProductsAreRefusedInAnyCase)
{
    struct Case {
        const char* name;
        const char* message;
    };
    for (const Case& c : {Case{"MONTAGGIO", "Servizio già presente."},
                          Case{"trapano", "Nome servizio già presente in magazzino."}}) {
        SCOPED_TRACE(c.name);
        ScriptedUser user;
        user.expectDialog("SERVIZI", [](QDialog& list) {
            press(list, 202);
            press(list, 201);
        });
        user.expectDialog("SERVIZIO", [&](QDialog& d) {
            typeInto(d, 101, c.name);
            typeInto(d, 103, "5");
            press(d, 201);
        });
        user.expectMessage(qt(bora::ansi(c.message)), QMessageBox::Ok);
        user.expectDialog("SERVIZIO", [&](QDialog& d) {
            EXPECT_EQ(shown(d, 101), c.name);
            // The reopened editor shows the typed "5" as "5,00".
            EXPECT_EQ(shown(d, 103), "5,00");
            press(d, 202);
        });
        SERVIZI();
    }
    // Only the two records from SetUp remain.
    EXPECT_EQ(records(tables::MAGAZZINO).size(), 2u);
}

// Trasporto makes a second service. Searching its description for "SEDE" matches "Montaggio in
// sede" regardless of case, so the list shows one of two.
TEST_F(Services, SearchByDescriptionAndPrint)
{
    put(tables::MAGAZZINO, {{{"TIPO", bora::Value("S")}, {"PRODOTTO", bora::Value("Trasporto")},
                             {"DESCRIZ", bora::Value("Consegna")}, {"PREZZO", bora::Value(15.0)}}});
    const QString pdf = m_dir.filePath("servizi");
    ScriptedUser user;
    user.expectDialog("SERVIZI", [](QDialog& list) {
        press(list, 205);
        EXPECT_EQ(list.windowTitle(), "Servizi - 1 di 2");
        EXPECT_EQ(gridColumn(list, 1), QStringList{"Montaggio"});
        // Print runs with the list narrowed, so the PDF holds only Montaggio: a title line, a
        // header line and one row.
        press(list, 206);
        press(list, 201);
    });
    user.expectDialog("RSERVIZI", [](QDialog& d) {
        typeInto(d, 102, "SEDE");
        press(d, 201);
    });
    expectPreviewSavedAsPdf(user, pdf);
    SERVIZI();
    const QStringList lines = readPdfPageLines(pdf + ".pdf");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("LISTA SERVIZI"));
    EXPECT_EQ(lines[1], "SERVIZIO PREZZO");
    EXPECT_EQ(lines[2], "Montaggio 40,00");
}

// Registering the services action makes the Services menu entry known to the action registry.
TEST(ServicesAction, IsTheActionOfItsMenuItem)
{
    registerServicesAction();
    EXPECT_TRUE(app::actionRegistry().has(app::MenuAction::Services));
}

} // namespace
} // namespace bora::masters::services
