// SPDX-License-Identifier: MIT
// The miscellaneous journal movements driven by a scripted user on real tables: list, editor,
// search and list print.
#include "journal/journal_entries.h"

#include "app/action_registry.h"
#include "core/date.h"
#include "data/schema/schema_names.h"
#include "masters/master_folder.h"
#include "print/support/pdf_words.h"
#include "support/record_values.h"
#include "support/scripted_user.h"

namespace bora::journal {
namespace {

using bora::test::currentRow;
using bora::test::day;
using bora::test::doubleClickRow;
using bora::test::expectPreviewSavedAsPdf;
using bora::test::gridColumn;
using bora::test::pickEntry;
using bora::test::press;
using bora::test::readPdfPageLines;
using bora::test::ScriptedUser;
using bora::test::typeInto;
using bora::test::visibleRows;
using namespace bora::masters::test;
namespace tables = data::tables;

// The answer given to every expected message box in these tests.
const QMessageBox::StandardButton ok = QMessageBox::Ok;

// A PRIMANOTA record: date, side (CONTO), description, taxable amount (IMPONIB) and VAT rate
// (ALIQIVA).
std::map<std::string, bora::Value> movement(bora::Value date, const char* side, const char* text, double amount,
                                            double rate)
{
    return {{"DATA", date}, {"CONTO", bora::Value(side)}, {"DESCRIZ", bora::Value(text)},
            {"IMPONIB", bora::Value(amount)}, {"ALIQIVA", bora::Value(rate)}};
}

using JournalEntries = MasterFolder;

// The empty list, the editor's defaults and rules, then a saved movement in the list.
TEST_F(JournalEntries, EditorRequiresDateSideDescriptionAndAmount)
{
    // The scripted user answers, with the given callbacks, the dialogs and messages registered
    // below as PRIMANOTA opens them.
    ScriptedUser user;
    user.expectDialog("PRIMANOTA", [](QDialog& list) {
        EXPECT_EQ(list.windowTitle(), "Primanota varie - 0 di 0");
        // On an empty list buttons 203 and 206 are disabled, while 204 stays enabled.
        EXPECT_FALSE(enabled(list, 203));
        EXPECT_TRUE(enabled(list, 204)) << "always enabled: it sounds the warning tone and deletes nothing";
        EXPECT_FALSE(enabled(list, 206));
        press(list, 204);
        // Button 202 opens the editor in its Aggiungi mode; after the save the row shows 1.000,00
        // with 22% VAT of 220,00 and a total of 1.220,00.
        press(list, 202);
        EXPECT_EQ(list.windowTitle(), "Primanota varie - 1 di 1");
        EXPECT_EQ(visibleRows(list), QStringList{"01/03/2026 | Uscite | Affitto marzo | 1.000,00 | 220,00 | 1.220,00"});
        EXPECT_TRUE(enabled(list, 203));
        EXPECT_TRUE(enabled(list, 206));
        // Button 201 closes the list and lets PRIMANOTA return.
        press(list, 201);
    });
    user.expectDialog("PRIMANOTA2", "Aggiungi", [](QDialog& d) {
        EXPECT_EQ(shown(d, 101), QString::fromStdString(bora::Date::today().toText()));
        EXPECT_EQ(shown(d, 105), "22%") << "the parameters' rate";
        // Each of the three failed saves raises a "Campo non valido." message, answered by the
        // three expectations registered after this script.
        press(d, 201);  // no side
        backTo(d);
        pickEntry(d, 102, "Uscite");
        press(d, 201);  // no description
        backTo(d);
        typeInto(d, 103, "Affitto marzo");
        press(d, 201);  // amount 0
        backTo(d);
        typeInto(d, 104, "1000,00");
        // The date is typed last: the editor's default of today is enough for the checks on side,
        // description and amount.
        typeInto(d, 101, "01/03/2026");
        press(d, 201);
    });
    for (int i = 0; i < 3; ++i)
        user.expectMessage("Campo non valido.", ok);
    PRIMANOTA();
    const auto stored = records(tables::PRIMANOTA);
    ASSERT_EQ(stored.size(), 1u);
    // CODICE is the first code, 1, right-aligned in a field of ten characters.
    EXPECT_EQ(stored[0].at("CODICE"), "         1");
    EXPECT_EQ(stored[0].at("CONTO"), "Uscite");
    // Numbers come back as text without the zero decimals: 1000 and 22.
    EXPECT_EQ(stored[0].at("IMPONIB"), "1000");
    EXPECT_EQ(stored[0].at("ALIQIVA"), "22");
}

// A changed date moves the movement in the date order; a rate of 0 is blank and adds no VAT.
TEST_F(JournalEntries, ChangedDateMovesTheMovementAndNoRateMeansNoVat)
{
    put(tables::PRIMANOTA, {movement(day(10, 1, 2026), "Entrate", "Incasso", 50, 0),
                            movement(day(5, 2, 2026), "Uscite", "Spese", 20, 22)});
    ScriptedUser user;
    user.expectDialog("PRIMANOTA", [](QDialog& list) {
        EXPECT_EQ(gridColumn(list, 3), (QStringList{"Incasso", "Spese"}));
        // A rate of 0 gives VAT 0,00, so the total equals the amount.
        EXPECT_EQ(visibleRows(list)[0], "10/01/2026 | Entrate | Incasso | 50,00 | 0,00 | 50,00");
        // The double click opens the editor in its Modifica mode on that record.
        doubleClickRow(list, "Incasso");
        // With the new date, 01/03/2026, Incasso sorts after Spese of 05/02/2026.
        EXPECT_EQ(gridColumn(list, 3), (QStringList{"Spese", "Incasso"}));
        EXPECT_TRUE(currentRow(list).contains("Incasso")) << "the pointer stays on the saved record";
        press(list, 201);
    });
    user.expectDialog("PRIMANOTA2", "Modifica", [](QDialog& d) {
        EXPECT_EQ(shown(d, 105), "") << "a rate of 0 shows blank";
        typeInto(d, 101, "01/03/2026");
        press(d, 201);
    });
    PRIMANOTA();
}

// Searches by date bounds and description, "Tutti", and the list print of the view with totals.
TEST_F(JournalEntries, SearchSetsTheViewThatTheListPrints)
{
    // Two descriptions hold "contanti" in different cases; Spese postali has a rate of 0.
    put(tables::PRIMANOTA, {movement(day(10, 1, 2026), "Entrate", "Incasso contanti", 100, 22),
                            movement(day(5, 2, 2026), "Uscite", "Spese postali", 20, 0),
                            movement(day(6, 2, 2026), "Uscite", "CONTANTI al fondo", 30, 10)});
    const QString pdf = m_dir.filePath("primanota");
    ScriptedUser user;
    user.expectDialog("PRIMANOTA", [](QDialog& list) {
        // Each press of 205 opens one RPRIMANOTA search, scripted below in the same order: the
        // first gives only the second date, 05/02/2026, which keeps the movements of 10/01 and
        // 05/02.
        press(list, 205);  // only "al": up to that date included
        EXPECT_EQ(list.windowTitle(), "Primanota varie - 2 di 3");
        EXPECT_EQ(gridColumn(list, 3), (QStringList{"Incasso contanti", "Spese postali"}));
        press(list, 205);  // nothing given: the view stays
        EXPECT_EQ(list.windowTitle(), "Primanota varie - 2 di 3");
        // In the third search, button 203 is Tutti and brings back all three movements.
        press(list, 205);  // "Tutti"
        EXPECT_EQ(list.windowTitle(), "Primanota varie - 3 di 3");
        press(list, 205);  // lower case, anywhere in the text
        EXPECT_EQ(gridColumn(list, 3), (QStringList{"Incasso contanti", "CONTANTI al fondo"}));
        // Button 206 prints the current view, whose preview the scripted user saves as PDF.
        press(list, 206);
        EXPECT_EQ(list.windowTitle(), "Primanota varie - 2 di 3");
        press(list, 201);
    });
    user.expectDialog("RPRIMANOTA", "Ricerca", [](QDialog& d) {
        typeInto(d, 102, "05/02/2026");
        press(d, 201);
    });
    user.expectDialog("RPRIMANOTA", [](QDialog& d) { press(d, 201); });
    user.expectDialog("RPRIMANOTA", [](QDialog& d) { press(d, 203); });
    user.expectDialog("RPRIMANOTA", [](QDialog& d) {
        typeInto(d, 103, "contanti");
        press(d, 201);
    });
    expectPreviewSavedAsPdf(user, pdf);
    PRIMANOTA();

    const QStringList lines = readPdfPageLines(pdf + ".pdf");
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith("LISTA PRIMANOTA VARIE"));
    EXPECT_EQ(lines[1], "DATA CONTO DESCRIZIONE IMPONIBILE IVA TOTALE");
    // VAT is the amount times its rate: 100,00 at 22% gives 22,00 and 30,00 at 10% gives 3,00, so
    // the totals are 130,00, 25,00 and 155,00.
    EXPECT_EQ(lines[2], "10/01/2026 Entrate Incasso contanti 100,00 22,00 122,00");
    EXPECT_EQ(lines[3], "06/02/2026 Uscite CONTANTI al fondo 30,00 3,00 33,00");
    EXPECT_EQ(lines[4], "TOTALI 130,00 25,00 155,00");
}

// A plain test with no fixture: registering the action must put its menu item into the registry.
TEST(JournalEntriesAction, IsTheActionOfItsMenuItem)
{
    registerJournalEntriesAction();
    EXPECT_TRUE(app::actionRegistry().has(app::MenuAction::JournalEntries));
}

} // namespace
} // namespace bora::journal
