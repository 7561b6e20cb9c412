// SPDX-License-Identifier: MIT
// The customer window and the customers' price lists driven by a scripted user on real tables.
#include "masters/customers/customers.h"

#include "app/action_registry.h"
#include "common/lookups/expression_functions.h"
#include "core/ansi.h"
#include "data/schema/schema.h"
#include "data/schema/schema_names.h"
#include "dbf/cdx/order_set.h"
#include "kit/controls/ansi_entry.h"
#include "kit/dialogs/dialog_template.h"
#include "masters/master_folder.h"
#include "print/support/pdf_words.h"
#include "support/scripted_user.h"

#include <QPixmap>
#include <QTableView>
#include <QTest>

namespace bora::masters::customers {
namespace {

using bora::test::currentRow;
using bora::test::expectPreviewSavedAsPdf;
using bora::test::gridColumn;
using bora::test::paste;
using bora::test::pickEntry;
using bora::test::press;
using bora::test::qt;
using bora::test::readPdfPageLines;
using bora::test::ScriptedUser;
using bora::test::selectRow;
using bora::test::tick;
using bora::test::typeInto;
using namespace bora::masters::test;
namespace tables = data::tables;

const QMessageBox::StandardButton ok = QMessageBox::Ok;

class Customers : public MasterFolder {
protected:
    void SetUp() override
    {
        MasterFolder::SetUp();
        common::registerLookupFunctions();
        put(tables::MAGAZZINO,
            {{{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("Vite")}, {"DESCRIZ", bora::Value("Vite M3")},
              {"UNITA", bora::Value("Pz")}, {"PREZZO", bora::Value(0.5)}, {"ALIQIVA", bora::Value(10.0)}},
             {{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value("Bullone")}, {"DESCRIZ", bora::Value("Bullone zincato")},
              {"UNITA", bora::Value("Pz")}, {"PREZZO", bora::Value(0.2)}, {"ALIQIVA", bora::Value(10.0)}},
             {{"TIPO", bora::Value("S")}, {"PRODOTTO", bora::Value("Montaggio")},
              {"DESCRIZ", bora::Value("Montaggio in sede")}, {"UNITA", bora::Value("Hr")}, {"PREZZO", bora::Value(40.0)}}});
    }
    // Customers with the given names (codes 1, 2, ... in this order).
    void customers(std::initializer_list<const char*> names)
    {
        std::vector<std::map<std::string, bora::Value>> rows;
        for (const char* name : names)
            rows.push_back({{"CLIENTE", bora::Value(name)}, {"CITTA", bora::Value("Parma")}});
        put(tables::CLIENTI, rows);
    }
    // A price-list row of the customer with code (1-based) for a product.
    void row(int code, const char* product, double price, bool service = false)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%10d", code);
        put(tables::LISTCLI, {{{"CLIENTE", bora::Value(text)}, {"PRODOTTO", bora::Value(product)},
                               {"DESCRIZ", bora::Value(product)}, {"UNITA", bora::Value("Pz")},
                               {"PREZZO", bora::Value(price)}, {"SERVIZIO", bora::Value(service)}}});
    }
    // The price-list rows stored for the customer with code, by product.
    std::map<std::string, std::map<std::string, std::string>> rowsOf(int code)
    {
        std::map<std::string, std::map<std::string, std::string>> result;
        for (const auto& r : records(tables::LISTCLI))
            if (std::stoi(r.at("CLIENTE")) == code)
                result[r.at("PRODOTTO")] = r;
        return result;
    }
};

// Each of e-mail, VAT number and tax code is refused when given and wrong; the first wrong one in
// creation order is reported; leaving the name fills the empty first company line.
TEST_F(Customers, EmptyListAddWithEveryRuleAndTheExclusiveFlag)
{
    ScriptedUser user;
    user.expectDialog("CLIENTI", [](QDialog& list) {
        EXPECT_EQ(list.windowTitle(), "Clienti - 0 di 0");
        for (int id : {203, 204, 206, 207})
            EXPECT_FALSE(enabled(list, id)) << id;
        for (int id : {201, 202, 205})
            EXPECT_TRUE(enabled(list, id)) << id;
        press(list, 202);
        EXPECT_EQ(list.windowTitle(), "Clienti - 1 di 1");
        EXPECT_EQ(gridColumn(list, 1), QStringList{"Rossi"});
        EXPECT_EQ(gridColumn(list, 3), QStringList{"Parma"});
        for (int id : {203, 204, 206, 207})
            EXPECT_TRUE(enabled(list, id)) << id;
        press(list, 201);
    });
    user.expectDialog("CLIENTE", "Aggiungi", [&](QDialog& d) {
        typeInto(d, 101, "Rossi");
        typeInto(d, 107, "Parma");
        EXPECT_EQ(shown(d, 102), "Rossi");
        typeInto(d, 101, "Rossi Mario");  // the first company line is no longer empty: kept
        typeInto(d, 107, "Parma");
        EXPECT_EQ(shown(d, 102), "Rossi");
        typeInto(d, 101, "Rossi");
        pickEntry(d, 105, "Spett.le");
        pickEntry(d, 115, qt(bora::ansi("Rimessa diretta")));
        tick(d, 116, true);
        enterContactsWrongThenRight(d);
        press(d, 201);
    });
    for (int i = 0; i < kContactFields; ++i)
        user.expectMessage("Campo non valido.", ok);
    CLIENTI();
    const auto stored = records(tables::CLIENTI);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].at("CODICE"), "         1");
    EXPECT_EQ(stored[0].at("CLIENTE"), "Rossi");
    EXPECT_EQ(stored[0].at("RAGSOC1"), "Rossi");
    EXPECT_EQ(stored[0].at("TITOLO"), "Spett.le");
    EXPECT_EQ(stored[0].at("PAGAMENTO"), "Rimessa diretta");
    EXPECT_EQ(stored[0].at("LISTESC"), "T");
    EXPECT_EQ(stored[0].at("EMAIL"), "posta@ditta.it");
    EXPECT_EQ(stored[0].at("PARTIVA"), "12345678903");
    EXPECT_EQ(stored[0].at("CODFISC"), "RSSMRA80A01H501U");
}

// A company's tax code is its eleven-digit VAT number, typed as such; a person's is upper-cased
// and guided as typed. A name pasted with characters the tables cannot hold is stored without
// them, after one message; the dash and quotes the code page has stay.
TEST_F(Customers, CompanyAndPersonalTaxCodesAndANamePastedWithForeignCharacters)
{
    ScriptedUser user;
    user.expectDialog("CLIENTI", [](QDialog& list) {
        press(list, 202);
        press(list, 202);
        EXPECT_EQ(list.windowTitle(), "Clienti - 2 di 2");
        press(list, 201);
    });
    user.expectDialog("CLIENTE", "Aggiungi", [](QDialog& d) {
        paste(d, 101, QString::fromUtf8("Caffè “Sole” – 中文 😀"));
        typeInto(d, 113, "12345678903");
        EXPECT_EQ(shown(d, 113), "12345678903");
        press(d, 201);
    });
    user.expectMessage(QString::fromLatin1(kit::kCharactersRemovedMessage), ok);
    user.expectDialog("CLIENTE", "Aggiungi", [](QDialog& d) {
        typeInto(d, 101, "Rossi Mario");
        typeInto(d, 113, "r1ssmra80a01h501u");
        EXPECT_EQ(shown(d, 113), "RSSMRA80A01H501U");
        press(d, 201);
    });
    CLIENTI();
    EXPECT_TRUE(user.done());
    std::map<std::string, std::string> codes;
    for (const auto& r : records(tables::CLIENTI))
        codes[r.at("CLIENTE")] = r.at("CODFISC");
    EXPECT_EQ(codes, (std::map<std::string, std::string>{{bora::ansi("Caffè “Sole” –"), "12345678903"},
                                                         {"Rossi Mario", "RSSMRA80A01H501U"}}));
}

// A name in another case is another customer's: refused, the editor back as typed; changing only
// the case of a customer's own name is a rename. The list print reads back from the PDF.
TEST_F(Customers, DuplicateInAnyCaseRenameByCaseAndListPrint)
{
    customers({"Rossi", "Bianchi"});
    const QString pdf = m_dir.filePath("clienti");
    ScriptedUser user;
    user.expectDialog("CLIENTI", [](QDialog& list) {
        EXPECT_EQ(list.windowTitle(), "Clienti - 2 di 2");
        press(list, 202);
        selectRow(list, "Rossi");
        press(list, 203);
        EXPECT_EQ(gridColumn(list, 1), (QStringList{"Bianchi", "ROSSI"}));
        press(list, 206);
        press(list, 201);
    });
    user.expectDialog("CLIENTE", [](QDialog& d) {
        typeInto(d, 101, "BIANCHI");
        typeInto(d, 110, "0521 1");
        press(d, 201);
    });
    user.expectMessage(qt(bora::ansi("Cliente già presente.")), ok);
    user.expectDialog("CLIENTE", "Aggiungi", [](QDialog& d) {
        EXPECT_EQ(shown(d, 101), "BIANCHI");
        EXPECT_EQ(shown(d, 110), "0521 1");
        press(d, 202);
    });
    user.expectDialog("CLIENTE", "Modifica", [](QDialog& d) {
        typeInto(d, 101, "ROSSI");
        press(d, 201);
    });
    expectPreviewSavedAsPdf(user, pdf);
    CLIENTI();
    EXPECT_EQ(records(tables::CLIENTI).size(), 2u);
    const QStringList lines = readPdfPageLines(pdf + ".pdf");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("LISTA CLIENTI")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "CLIENTE INDIRIZZO CITTA' C.A.P. PR. TELEFONO REFERENTE");
    EXPECT_EQ(lines[2], "Bianchi Parma");
    EXPECT_EQ(lines[3], "ROSSI Parma");
}

// The electronic-invoice data of a stored customer: its own dialog from the editor (not offered
// while adding, when there is no customer yet), kept beside the customer by code and name, and
// following the customer when it is renamed.
TEST_F(Customers, ElectronicInvoiceDataFromTheEditorFollowTheCustomer)
{
    customers({"Rossi", "Bianchi"});
    ScriptedUser user;
    user.expectDialog("CLIENTI", [](QDialog& list) {
        press(list, 202);
        selectRow(list, "Rossi");
        press(list, 203);
        press(list, 201);
    });
    user.expectDialog("CLIENTE", "Aggiungi", [](QDialog& d) {
        EXPECT_FALSE(enabled(d, 203));
        press(d, 202);
    });
    user.expectDialog("CLIENTE", "Modifica", [](QDialog& d) {
        EXPECT_TRUE(enabled(d, 203));
        typeInto(d, 101, "Rossi Spa");
        press(d, 203);
        press(d, 201);
    });
    user.expectDialog("CLIENTEFE", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Fattura elettronica");
        typeInto(d, 101, "UFXYZ1");
        typeInto(d, 102, "rossi@pec.it");
        typeInto(d, 103, "IT");
        tick(d, 106, true);
        press(d, 201);
    });
    CLIENTI();
    EXPECT_TRUE(user.done());
    const auto stored = records("CLIENTIFE");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].at("CODICE"), "         1");
    EXPECT_EQ(stored[0].at("CLIENTE"), "Rossi Spa") << "renamed with its customer";
    EXPECT_EQ(stored[0].at("CODDEST"), "UFXYZ1");
    EXPECT_EQ(stored[0].at("PEC"), "rossi@pec.it");
    EXPECT_EQ(stored[0].at("NAZIONE"), "IT");
    EXPECT_EQ(stored[0].at("PA"), "T");
    EXPECT_EQ(stored[0].at("SPLIT"), "F");

    // Opened again, the dialog shows what was saved; a change updates the one record.
    ScriptedUser again;
    again.expectDialog("CLIENTI", [](QDialog& list) {
        selectRow(list, "Rossi Spa");
        press(list, 203);
        press(list, 201);
    });
    again.expectDialog("CLIENTE", "Modifica", [](QDialog& d) {
        press(d, 203);
        press(d, 202);
    });
    again.expectDialog("CLIENTEFE", [](QDialog& d) {
        EXPECT_EQ(shown(d, 101), "UFXYZ1");
        typeInto(d, 101, "UFABC2");
        press(d, 201);
    });
    CLIENTI();
    EXPECT_TRUE(again.done());
    const auto updated = records("CLIENTIFE");
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(updated[0].at("CODDEST"), "UFABC2");
}

bool sameBitmap(const QVariant& cell, const char* name)
{
    return cell.value<QPixmap>().toImage() == bora::kit::bitmapResource(name).toImage();
}

// The price list of one customer: rows chosen from the product file, a service marked, the
// duplicate refused, a kept product keeping its own price and discount, a changed one reloading
// from the product file; typing seeks within the customer; print; delete.
TEST_F(Customers, PriceListRowsOfOneCustomer)
{
    customers({"Rossi", "Bianchi"});
    row(2, "Vite", 0.45);  // Bianchi's: never shown in Rossi's list
    const QString pdf = m_dir.filePath("listino");
    ScriptedUser user;
    user.expectDialog("CLIENTI", [](QDialog& list) {
        selectRow(list, "Rossi");
        press(list, 207);
        EXPECT_EQ(currentRow(list), "Rossi |  | Parma |  |  |  | ");
        press(list, 201);
    });
    user.expectDialog("LISTCLI", [](QDialog& list) {
        EXPECT_EQ(list.windowTitle().trimmed(), "Listino di Rossi");
        for (int id : {203, 204, 205})
            EXPECT_FALSE(enabled(list, id)) << id;
        press(list, 202);
        press(list, 202);
        EXPECT_EQ(gridColumn(list, 1), (QStringList{"Montaggio", "Vite"}));
        EXPECT_EQ(gridColumn(list, 3), (QStringList{"40,00", "0,50"}));
        EXPECT_EQ(gridColumn(list, 5), (QStringList{"22", "10"}));
        auto* grid = qobject_cast<QTableView*>(bora::kit::controlById(list, 101));
        EXPECT_TRUE(sameBitmap(grid->model()->index(0, 5).data(Qt::DecorationRole), "SELECT"));
        EXPECT_TRUE(sameBitmap(grid->model()->index(1, 5).data(Qt::DecorationRole), "NOSELECT"));
        press(list, 202);  // Vite again
        selectRow(list, "Vite");
        press(list, 203);
        EXPECT_EQ(gridColumn(list, 3), (QStringList{"40,00", "0,45"}));
        EXPECT_EQ(gridColumn(list, 4), (QStringList{"", "5"}));
        press(list, 203);
        EXPECT_EQ(gridColumn(list, 1), (QStringList{"Bullone", "Montaggio"}));
        EXPECT_EQ(gridColumn(list, 4), (QStringList{"", ""}));
        QWidget* keys = bora::kit::controlById(list, 101);
        keys->setFocus();
        QTest::keyClicks(keys, "m");
        EXPECT_EQ(currentRow(list), "Montaggio | Hr | 40,00 |  | 22 | ");
        press(list, 205);
        selectRow(list, "Bullone");
        press(list, 204);
        EXPECT_EQ(gridColumn(list, 1), QStringList{"Montaggio"});
        press(list, 201);
    });
    user.expectDialog("LISTCLI2", "Aggiungi", [](QDialog& d) {
        EXPECT_EQ(shown(d, 103), "Pz");
        EXPECT_EQ(shown(d, 106), "22%");
        pickEntry(d, 101, "--- PRODOTTI ---");
        press(d, 201);
        backTo(d);
        pickEntry(d, 101, "Vite");
        EXPECT_EQ(shown(d, 102), "Vite M3");
        EXPECT_EQ(shown(d, 104), "0,50");
        EXPECT_EQ(shown(d, 106), "10%");
        press(d, 201);
    });
    user.expectMessage("Campo non valido.", ok);
    user.expectDialog("LISTCLI2", "Aggiungi", [](QDialog& d) {
        pickEntry(d, 101, "Montaggio");
        EXPECT_EQ(shown(d, 103), "Hr");
        EXPECT_EQ(shown(d, 106), "22%");
        press(d, 201);
    });
    user.expectDialog("LISTCLI2", "Aggiungi", [](QDialog& d) {
        pickEntry(d, 101, "Vite");
        press(d, 201);
    });
    user.expectMessage(qt(bora::ansi("Prodotto già presente.")), ok);
    user.expectDialog("LISTCLI2", "Aggiungi", [](QDialog& d) { press(d, 202); });
    user.expectDialog("LISTCLI2", "Modifica", [](QDialog& d) {
        EXPECT_EQ(shown(d, 101), "Vite");
        typeInto(d, 104, "0,45");
        typeInto(d, 105, "5");
        press(d, 201);
    });
    user.expectDialog("LISTCLI2", "Modifica", [](QDialog& d) {
        EXPECT_EQ(shown(d, 104), "0,45");
        pickEntry(d, 101, "Bullone");
        EXPECT_EQ(shown(d, 102), "Bullone zincato");
        EXPECT_EQ(shown(d, 104), "0,20");
        EXPECT_EQ(shown(d, 105), "");
        press(d, 201);
    });
    expectPreviewSavedAsPdf(user, pdf);
    user.expectMessage("Confermi la cancellazione?", ok);
    CLIENTI();

    const auto rossi = rowsOf(1);
    ASSERT_EQ(rossi.size(), 1u);
    EXPECT_EQ(rossi.at("Montaggio").at("SERVIZIO"), "T");
    EXPECT_EQ(rossi.at("Montaggio").at("DESCRIZ"), "Montaggio in sede");
    EXPECT_EQ(rowsOf(2).size(), 1u);
    const QStringList lines = readPdfPageLines(pdf + ".pdf");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("LISTINO DI ROSSI")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "PRODOTTO UNITA' PREZZO SC% IVA% SERVIZIO");
    EXPECT_EQ(lines[2], "Bullone Pz 0,20 10");
    EXPECT_EQ(lines[3], "Montaggio Hr 40,00 22 X");
}

// ELIMINA: Cancel keeps everything; OK deletes the customer with all its rows and nobody else's.
TEST_F(Customers, DeleteTakesThePriceListWithIt)
{
    customers({"Rossi", "Bianchi", "Verdi"});
    row(1, "Vite", 1);
    row(1, "Montaggio", 2, true);
    row(2, "Vite", 3);
    ScriptedUser user;
    user.expectDialog("CLIENTI", [](QDialog& list) {
        selectRow(list, "Rossi");
        press(list, 204);
        EXPECT_EQ(list.windowTitle(), "Clienti - 3 di 3");
        press(list, 204);
        EXPECT_EQ(list.windowTitle(), "Clienti - 2 di 2");
        EXPECT_EQ(gridColumn(list, 1), (QStringList{"Bianchi", "Verdi"}));
        EXPECT_EQ(currentRow(list), "Verdi |  | Parma |  |  |  | ") << "the record that followed";
        press(list, 201);
    });
    user.expectMessage("Confermi la cancellazione?", QMessageBox::Cancel);
    user.expectMessage("Confermi la cancellazione?", ok);
    CLIENTI();
    EXPECT_EQ(records(tables::CLIENTI).size(), 2u);
    EXPECT_TRUE(rowsOf(1).empty());
    EXPECT_EQ(rowsOf(2).size(), 1u);
}

// Marks every record of table deleted, as another workstation's delete does.
void deleteAll(std::string_view table)
{
    dbf::workspace::Workspace other;
    auto& area = other.open(data::tableFileName(table));
    dbf::cdx::OrderSet orders(other, area);
    for (const data::IndexSpec& index : data::findTable(table)->indexes)
        orders.add(data::indexFileName(index.name));
    ASSERT_TRUE(area.lockFile());
    for (std::uint32_t recno = 1; recno <= area.recordCount(); ++recno) {
        area.goTo(recno);
        if (!area.deleted())
            area.deleteRecord();
    }
    area.unlockAll();
    other.closeAll();
}

// Another workstation deletes the customer and its rows while its price list is open here:
// neither a new row nor a change to a listed one is saved afterwards (the change would restore
// the deleted row), each refused with the reason.
TEST_F(Customers, RowsOfACustomerDeletedMeanwhileAreRefused)
{
    customers({"Rossi"});
    row(1, "Vite", 1);
    ScriptedUser user;
    user.expectDialog("CLIENTI", [](QDialog& list) {
        press(list, 207);
        press(list, 201);
    });
    user.expectDialog("LISTCLI", [this](QDialog& list) {
        deleteAll(tables::LISTCLI);
        deleteAll(tables::CLIENTI);
        press(list, 203);
        press(list, 202);
        press(list, 201);
    });
    for (const char* title : {"Modifica", "Aggiungi"}) {
        user.expectDialog("LISTCLI2", title, [title](QDialog& d) {
            if (QString(title) == "Aggiungi")
                pickEntry(d, 101, "Bullone");
            typeInto(d, 104, "9,99");
            press(d, 201);
        });
        user.expectMessage(qt(bora::ansi("Cliente non più presente.")), ok);
        user.expectDialog("LISTCLI2", title, [](QDialog& d) { press(d, 202); });
    }
    CLIENTI();
    EXPECT_TRUE(records(tables::LISTCLI).empty());
}

// The search lists the customers whose price list holds the chosen product; the empty entry
// changes nothing; "Tutti" restores the list.
TEST_F(Customers, SearchByProductOfThePriceList)
{
    customers({"Rossi", "Bianchi", "Verdi"});
    row(1, "Vite", 1);
    row(2, "MONTAGGIO", 2, true);
    row(3, "Vite", 3);
    struct Case {
        const char* pick;
        QStringList rows;
    };
    const Case cases[] = {
        {"Vite", {"Rossi", "Verdi"}},
        {"Montaggio", {"Bianchi"}},
        {"Bullone", {}},
        {"", {"Bianchi", "Rossi", "Verdi"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        ScriptedUser user;
        user.expectDialog("CLIENTI", [&](QDialog& list) {
            press(list, 205);
            EXPECT_EQ(list.windowTitle(), QString("Clienti - %1 di 3").arg(c.rows.size()));
            EXPECT_EQ(gridColumn(list, 1), c.rows);
            EXPECT_EQ(enabled(list, 207), !c.rows.isEmpty());
            press(list, 205);
            EXPECT_EQ(gridColumn(list, 1), (QStringList{"Bianchi", "Rossi", "Verdi"}));
            press(list, 201);
        });
        user.expectDialog("RCLIENTI", "Ricerca", [&](QDialog& d) {
            pickEntry(d, 101, c.pick);
            press(d, 201);
        });
        user.expectDialog("RCLIENTI", [](QDialog& d) { press(d, 203); });
        CLIENTI();
    }
}

TEST(CustomersAction, IsTheActionOfItsMenuItem)
{
    registerCustomersAction();
    EXPECT_TRUE(app::actionRegistry().has(app::MenuAction::Customers));
}

} // namespace
} // namespace bora::masters::customers
