// SPDX-License-Identifier: MIT
// The journal print over fixture invoices, supplier invoices, credit notes and movements: the
// lines of a period, the print read back from PDF, the access check and a failed collection.
#include "journal/journal_print.h"

#include "app/action_registry.h"
#include "app/run_variables.h"
#include "data/access/current_workspace.h"
#include "data/access/table_access.h"
#include "data/schema/schema_names.h"
#include "kit/messages/popmsg.h"
#include "masters/master_folder.h"
#include "print/support/pdf_words.h"
#include "support/record_values.h"
#include "support/scripted_user.h"

#include <cstdio>
#include <filesystem>

namespace bora::journal {
namespace {

using bora::test::code;
using bora::test::expectPreviewSavedAsPdf;
using bora::test::press;
using bora::test::readPdf;
using bora::test::readPdfPageLines;
using bora::test::ScriptedUser;
using bora::test::typeInto;
using namespace bora::masters::test;
namespace tables = data::tables;

const QMessageBox::StandardButton ok = QMessageBox::Ok;

bora::Value date(const char* text)
{
    return bora::Value(*bora::Date::fromText(text));
}

std::map<std::string, bora::Value> header(int number, const char* day, const char* holderField, const char* holder)
{
    return {{"NUMERO", bora::Value(double(number))}, {"DATA", date(day)}, {holderField, bora::Value(holder)},
            {"ALIQIVA", bora::Value(22.0)}};
}

std::map<std::string, bora::Value> row(const char* link, int owner, double quantity, double price, double discount = 0)
{
    return {{link, bora::Value(code(owner))}, {"QUANTITA", bora::Value(quantity)}, {"PREZZO", bora::Value(price)},
            {"SCONTO", bora::Value(discount)}};
}

std::map<std::string, bora::Value> movement(const char* day, const char* side, const char* text, double amount)
{
    return {{"DATA", date(day)}, {"CONTO", bora::Value(side)}, {"DESCRIZ", bora::Value(text)},
            {"IMPONIB", bora::Value(amount)}, {"ALIQIVA", bora::Value(22.0)}};
}

// Customer invoice 7 of 1.000,00 + VAT on 10/01; invoice 8 without rows; supplier invoice 123
// of 400,00 on 05/01; credit note 2 of 50,00 on 20/01 and credit note 3 whose rows sum to 0;
// journal movements: an expense of 100,00 on 10/01, an income of 30,00 on 01/02, one of 0.
class JournalPrint : public MasterFolder {
protected:
    void SetUp() override
    {
        MasterFolder::SetUp();
        put(tables::FATTCLI, {header(7, "10/01/2026", "CLIENTE", "Rossi Mario"),
                              header(8, "11/01/2026", "CLIENTE", "Verdi")});
        put(tables::FATTCLID, {row("FATTURA", 1, 2, 400), row("FATTURA", 1, 1, 250, 20)});
        put(tables::FATTFOR, {header(123, "05/01/2026", "FORNITORE", "Fornitore Spa")});
        put(tables::FATTFORD, {row("FATTURA", 1, 4, 100)});
        put(tables::NOTECLI, {header(2, "20/01/2026", "CLIENTE", "Rossi Mario"),
                              header(3, "21/01/2026", "CLIENTE", "Verdi")});
        put(tables::NOTECLID, {row("NOTA", 1, 1, 50), row("NOTA", 2, 1, 0)});
        put(tables::PRIMANOTA, {movement("10/01/2026", "Uscite", "Cancelleria", 100),
                                movement("01/02/2026", "Entrate", "Rimborso spese", 30),
                                movement("02/02/2026", "Entrate", "Nulla", 0)});
    }

    // Each line as "date cause number holder in out" ("-" for no number, no holder), in the collection's order.
    static std::vector<std::string> lines(const char* from, const char* to)
    {
        const int before = data::workspace().currentNumber();
        std::vector<std::string> seen;
        for (const print::MovementLine& l :
             journalLines({*bora::Date::fromText(from), *bora::Date::fromText(to)})) {
            char text[200];
            std::snprintf(text, sizeof text, "%s %s %s %s %.2f %.2f", l.date.toText().c_str(), l.cause.c_str(),
                          l.number ? std::to_string(int(*l.number)).c_str() : "-", l.holder.empty() ? "-" : l.holder.c_str(),
                          l.in, l.out);
            seen.emplace_back(text);
        }
        EXPECT_EQ(data::workspace().currentNumber(), before) << "the work area selected again";
        EXPECT_EQ(data::workspace().current(), nullptr) << "no table left open";
        return seen;
    }
};

TEST_F(JournalPrint, LinesOfAPeriodFromTheFourSources)
{
    const std::string supplier = "05/01/2026 FATTURA FORNITORE 123 Fornitore Spa 0.00 400.00";
    const std::string invoice = "10/01/2026 FATTURA CLIENTE 7 Rossi Mario 1000.00 0.00";
    const std::string note = "20/01/2026 NOTA DI CREDITO 2 Rossi Mario 0.00 50.00";
    const std::string expense = "10/01/2026 Cancelleria - - 0.00 100.00";
    const std::string income = "01/02/2026 Rimborso spese - - 30.00 0.00";
    struct Case {
        const char* from;
        const char* to;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", "", {supplier, invoice, note, expense, income}},
        {"10/01/2026", "", {invoice, note, expense, income}},  // first date only, included
        {"", "10/01/2026", {supplier, invoice, expense}},      // last date only, included
        {"11/01/2026", "31/01/2026", {note}},
        {"03/02/2026", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lines(c.from, c.to), c.expected) << c.from << "-" << c.to;
}

// A period holding few of a table's documents sums their rows through the link index, one holding
// most of them in one pass over the row table: the sums are the same either way, rows of other
// documents in between.
TEST_F(JournalPrint, FewOrManyDocumentsOfThePeriodGiveTheSameSums)
{
    std::vector<std::map<std::string, bora::Value>> invoices, rows;
    for (int n = 0; n < 16; ++n) {
        const std::string day = (n < 9 ? "0" : "") + std::to_string(n + 1) + "/03/2026";
        invoices.push_back(header(100 + n, day.c_str(), "CLIENTE", "Bianchi"));
        rows.push_back(row("FATTURA", 3 + n, 3, 1.1));
    }
    for (int n = 0; n < 16; ++n)
        rows.push_back(row("FATTURA", 3 + n, 1, 10.0 * (n + 1), 10));
    put(tables::FATTCLI, invoices);
    put(tables::FATTCLID, rows);
    const std::vector<std::string> few = lines("02/03/2026", "02/03/2026");  // 1 of 18
    const std::vector<std::string> many = lines("01/03/2026", "31/03/2026");  // 16 of 18
    ASSERT_EQ(few.size(), 1u);
    ASSERT_EQ(many.size(), 16u);
    EXPECT_EQ(few[0], "02/03/2026 FATTURA CLIENTE 101 Bianchi 21.30 0.00");
    EXPECT_EQ(many[1], few[0]);
    EXPECT_EQ(many[15], "16/03/2026 FATTURA CLIENTE 115 Bianchi 147.30 0.00");
}

TEST_F(JournalPrint, PrintsTheLinesInDateOrderWithTotalsAndBalance)
{
    const QString pdf = m_dir.filePath("primanota");
    ScriptedUser user;
    user.expectDialog("STAMPAPRI", "Stampa primanota", [](QDialog& d) {
        typeInto(d, 102, "31/01/2026");
        press(d, 201);
    });
    user.expectWaitBox("Elaborazione in corso...");
    expectPreviewSavedAsPdf(user, pdf);
    STAMPAPRI();
    EXPECT_EQ(kit::waitBox(), nullptr);

    const QStringList lines = readPdfPageLines(pdf + ".pdf");
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[0].startsWith("PRIMANOTA"));
    EXPECT_EQ(lines[1], "DATA CAUSALE N.DOC. INTESTATARIO ENTRATE USCITE SALDO");
    EXPECT_EQ(lines[2], "05/01/2026 FATTURA FORNITORE 123 Fornitore Spa 400,00");
    EXPECT_EQ(lines[3], "10/01/2026 FATTURA CLIENTE 7 Rossi Mario 1.000,00");
    EXPECT_EQ(lines[4], "10/01/2026 Cancelleria 100,00");
    EXPECT_EQ(lines[5], "20/01/2026 NOTA DI CREDITO 2 Rossi Mario 50,00");
    EXPECT_EQ(lines[6], "TOTALI 1.000,00 550,00 450,00");

    // Each figure of the totals line ends where its column's figures end.
    const test::PdfDocument doc = readPdf(pdf + ".pdf");
    const auto income = doc.find("1.000,00");
    ASSERT_EQ(income.size(), 2u);
    EXPECT_NEAR(income[0].xMax, income[1].xMax, 0.5);
    const auto expense = doc.find("400,00");
    const auto expenses = doc.find("550,00");
    ASSERT_EQ(expense.size(), 1u);
    ASSERT_EQ(expenses.size(), 1u);
    EXPECT_NEAR(expense[0].xMax, expenses[0].xMax, 0.5);
    EXPECT_GT(doc.find("450,00").at(0).xMin, expenses[0].xMax) << "the balance in the last column";
}

TEST_F(JournalPrint, ExpensesAboveIncomeGiveANegativeBalanceAndAnEmptyPeriodPrintsNothing)
{
    const QString pdf = m_dir.filePath("uscite");
    ScriptedUser user;
    user.expectDialog("STAMPAPRI", [](QDialog& d) {
        typeInto(d, 101, "15/01/2026");
        typeInto(d, 102, "31/01/2026");
        press(d, 201);
    });
    user.expectWaitBox("Elaborazione in corso...");
    expectPreviewSavedAsPdf(user, pdf);
    user.expectDialog("STAMPAPRI", [](QDialog& d) {
        typeInto(d, 101, "01/03/2026");
        press(d, 201);
    });
    user.expectWaitBox("Elaborazione in corso...");
    user.expectMessage("Nessun dato da stampare nel periodo specificato.", ok);
    user.expectDialog("STAMPAPRI", [](QDialog& d) { press(d, 202); });
    STAMPAPRI();
    STAMPAPRI();
    STAMPAPRI();
    EXPECT_TRUE(user.done());
    const QStringList lines = readPdfPageLines(pdf + ".pdf");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[3], "TOTALI 0,00 50,00 -50,00");
}

// The button reaches the print at any level: the operation itself refuses.
TEST_F(JournalPrint, BelowLevelOneTheOperationRefuses)
{
    app::ACS_LEVEL = 2;
    ScriptedUser user;
    user.expectMessage("Operazione non consentita.", ok);
    STAMPAPRI();
    app::ACS_LEVEL = 1;
    EXPECT_TRUE(user.done());
}

// A table that cannot be opened breaks the collection off: after the handler's message nothing
// is printed, and nothing stays open.
TEST_F(JournalPrint, AnErrorWhileCollectingPrintsNothing)
{
    std::filesystem::remove("NOTECLI.DBF");
    ScriptedUser user;
    user.expectDialog("STAMPAPRI", [](QDialog& d) { press(d, 201); });
    user.expectWaitBox("Elaborazione in corso...");
    user.expectMessage("Impossibile aprire il file NOTECLI.DBF.", ok);
    STAMPAPRI();
    EXPECT_TRUE(user.done()) << "no preview followed";
    EXPECT_EQ(data::workspace().current(), nullptr);
    EXPECT_EQ(kit::waitBox(), nullptr);
}

TEST(JournalPrintAction, IsTheActionOfItsMenuItem)
{
    registerJournalPrintAction();
    EXPECT_TRUE(app::actionRegistry().has(app::MenuAction::JournalPrint));
}

} // namespace
} // namespace bora::journal
