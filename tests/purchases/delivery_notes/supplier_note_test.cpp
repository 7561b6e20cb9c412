// SPDX-License-Identifier: MIT
// The supplier delivery notes driven by a scripted user on real tables: the supplier's number,
// rows of the supplier's products loading the stock as they are saved, changed and deleted, the
// supplier changed while rows exist, the search, and deleting a note.
#include "purchases/delivery_notes/supplier_notes.h"

#include "common/lookups/expression_functions.h"
#include "core/date.h"

#include <QComboBox>
#include "data/schema/schema_names.h"
#include "kit/dialogs/dialog_template.h"
#include "masters/master_folder.h"
#include "support/record_values.h"
#include "support/scripted_user.h"

namespace bora::purchases::delivery_notes {
namespace {

using bora::test::code;
using bora::test::day;
using bora::test::gridColumn;
using bora::test::pickEntry;
using bora::test::press;
using bora::test::pressKey;
using bora::test::ScriptedUser;
using bora::test::selectRow;
using bora::test::typeInto;
using namespace bora::masters::test;
namespace tables = data::tables;

const QMessageBox::StandardButton ok = QMessageBox::Ok;

// Lists the items of the combo box with the given control id. The result is empty when that
// control is not a combo box.
QStringList entries(QDialog& dialog, int id)
{
    QStringList items;
    if (auto* box = qobject_cast<QComboBox*>(kit::controlById(dialog, id)))
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
    return items;
}

class SupplierNoteWindows : public MasterFolder {
protected:
    void SetUp() override
    {
        MasterFolder::SetUp();
        common::registerLookupFunctions();
        // VITE starts with 100 in stock. DADO is not in stock at all and must be created by the
        // note.
        put(tables::MAGAZZINO, {{{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("VITE")},
                                 {"GIACENZA", bora::Value(100.0)}}});
        put(tables::FORNITORI, {{{"FORNITORE", bora::Value("VERDI")}}, {{"FORNITORE", bora::Value("NERI")}}});
        // Entries of code(1) give DADO and VITE with descriptions, and DADO with a price.
        // TRASPORTO is marked as a service. VITE is a service under code(2).
        put(tables::LISTFOR, {{{"FORNITORE", bora::Value(code(1))}, {"PRODOTTO", bora::Value("VITE")},
                               {"DESCRIZ", bora::Value("Vite M3")}, {"UNITA", bora::Value("Pz")}},
                              {{"FORNITORE", bora::Value(code(1))}, {"PRODOTTO", bora::Value("DADO")},
                               {"DESCRIZ", bora::Value("Dado M3")}, {"UNITA", bora::Value("Pz")},
                               {"PREZZO", bora::Value(0.2)}},
                              {{"FORNITORE", bora::Value(code(1))}, {"PRODOTTO", bora::Value("TRASPORTO")},
                               {"SERVIZIO", bora::Value(true)}},
                              {{"FORNITORE", bora::Value(code(2))}, {"PRODOTTO", bora::Value("VITE")},
                               {"SERVIZIO", bora::Value(true)}}});
    }
    // Maps each product in stock to its quantity as stored text, so whole numbers compare as
    // "112".
    std::map<std::string, std::string> stock()
    {
        std::map<std::string, std::string> result;
        for (const auto& r : records(tables::MAGAZZINO))
            result[r.at("PRODOTTO")] = r.at("GIACENZA");
        return result;
    }
};

// A note of VERDI: rows of its products only, each loading the stock (DADO created with the
// supplier's price); 10 -> 12 is a net +2; a changed supplier moves nothing, and deleting the
// note afterwards takes out exactly what came in, although VITE is a service for NERI.
TEST_F(SupplierNoteWindows, RowsLoadTheStockUntilTheNoteGoes)
{
    const QString today = QString::fromStdString(bora::Date::today().toText());
    ScriptedUser user;
    user.expectDialog("DDTFOR", [&](QDialog& list) {
        EXPECT_EQ(list.windowTitle(), "DDT fornitori - 0 di 0");
        // Pressing 202 runs the DDTFOR2 "Aggiungi" script and the VERDI drop-down. Afterwards the
        // list shows the new note's number and supplier.
        press(list, 202);
        EXPECT_EQ(gridColumn(list, 1), QStringList{"123456"});
        EXPECT_EQ(gridColumn(list, 3), QStringList{"VERDI"});
        press(list, 206);
        // The rows dialog opened with 206 adds VITE 10 and then raises it to 12, giving 100 + 12 =
        // 112. It also adds DADO, which starts at 0, giving 0 + 4 = 4.
        EXPECT_EQ(stock(), (std::map<std::string, std::string>{{"VITE", "112"}, {"DADO", "4"}}));
        press(list, 203);
        EXPECT_EQ(gridColumn(list, 3), QStringList{"NERI"});
        // Changing the note's supplier to NERI through 203 leaves the stock untouched.
        EXPECT_EQ(stock(), (std::map<std::string, std::string>{{"VITE", "112"}, {"DADO", "4"}}));
        press(list, 205);
        // The search for VITE run by 205 finds the note, so the list shows 1 of 1.
        EXPECT_EQ(list.windowTitle(), "DDT fornitori - 1 di 1");
        press(list, 204);
        EXPECT_EQ(list.windowTitle(), "DDT fornitori - 0 di 0");
        press(list, 201);
    });
    user.expectDialog("DDTFOR2", "Aggiungi", [](QDialog& d) {
        typeInto(d, 101, "123456");
        // F4 on field 103 opens the supplier drop-down, which the script answers with VERDI.
        pressKey(d, 103, Qt::Key_F4);
        press(d, 201);
    });
    user.expectDropDown("FORNITORI", "VERDI");
    user.expectDialog("DDTFORD", "DDT n. 123456 del " + today + " di VERDI", [](QDialog& rows) {
        press(rows, 202);
        press(rows, 202);
        EXPECT_EQ(gridColumn(rows, 2), (QStringList{"VITE", "DADO"}));
        selectRow(rows, "VITE");
        press(rows, 203);
        EXPECT_EQ(gridColumn(rows, 1), (QStringList{"12", "4"}));
        press(rows, 201);
    });
    user.expectDialog("DDTFORD2", "Aggiungi", [](QDialog& d) {
        // The first entry is blank. TRASPORTO does not appear because it is a service, and NERI's
        // entry is left out because the note belongs to VERDI.
        EXPECT_EQ(entries(d, 102), (QStringList{"", "DADO", "VITE"})) << "products only";
        pickEntry(d, 102, "VITE");
        // Choosing VITE fills in its description and unit from VERDI's price list entry.
        EXPECT_EQ(shown(d, 103), "Vite M3");
        EXPECT_EQ(shown(d, 104), "Pz");
        typeInto(d, 101, "10");
        press(d, 201);
    });
    user.expectDialog("DDTFORD2", "Aggiungi", [](QDialog& d) {
        pickEntry(d, 102, "DADO");
        typeInto(d, 101, "4");
        press(d, 201);
    });
    user.expectDialog("DDTFORD2", "Modifica", [](QDialog& d) {
        typeInto(d, 101, "12");
        press(d, 201);
    });
    user.expectDialog("DDTFOR2", "Modifica", [](QDialog& d) {
        pressKey(d, 103, Qt::Key_F4);
        press(d, 201);
    });
    user.expectDropDown("FORNITORI", "NERI");
    user.expectDialog("RDDTFOR", "Ricerca", [](QDialog& d) {
        pickEntry(d, 105, "VITE");
        press(d, 201);
    });
    user.expectMessage("Confermi la cancellazione?", ok);
    DDTFOR();
    EXPECT_TRUE(user.done());
    EXPECT_TRUE(records(tables::DDTFOR).empty());
    EXPECT_TRUE(records(tables::DDTFORD).empty());
    // Deleting the note takes out the 12 and the 4 that came in, although VITE is a service for
    // NERI, the note's supplier by then.
    EXPECT_EQ(stock(), (std::map<std::string, std::string>{{"VITE", "100"}, {"DADO", "0"}}));
    // DADO's row, the second in stock after VITE, was created with the price 0.2 from the
    // supplier's price list.
    EXPECT_EQ(records(tables::MAGAZZINO).at(1).at("PREZZO"), "0.20");
}

} // namespace
} // namespace bora::purchases::delivery_notes
