// SPDX-License-Identifier: MIT
// The agent window and the commission statement driven by a scripted user on real tables.
#include "masters/agents/agents.h"

#include "app/action_registry.h"
#include "common/lookups/agent_commission.h"
#include "core/ansi.h"
#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "data/schema/schema_names.h"
#include "kit/dialogs/dialog_template.h"
#include "kit/messages/popmsg.h"
#include "masters/agents/commission_statement.h"
#include "masters/master_folder.h"
#include "print/support/pdf_words.h"
#include "support/scripted_user.h"

#include <QTableView>
#include <QTest>

namespace bora::masters::agents {
namespace {

using bora::test::expectPreviewSavedAsPdf;
using bora::test::gridColumn;
using bora::test::press;
using bora::test::pressKey;
using bora::test::qt;
using bora::test::readPdfPageLines;
using bora::test::ScriptedUser;
using bora::test::selectRow;
using bora::test::typeInto;
using namespace bora::masters::test;
namespace tables = data::tables;

const QMessageBox::StandardButton ok = QMessageBox::Ok;

bora::Value text(const char* t)
{
    return bora::Value(std::string(t));
}

bora::Value date(const char* t)
{
    // Dereferences the parsed date, so only texts that parse may be passed.
    return bora::Value(*bora::Date::fromText(t));
}

using Agents = MasterFolder;

// The script is queued in the order the dialogs and messages appear, and AGENTI() at the end runs
// the window against it; each title count is checked right after a press, when the dialog it
// opened has been answered.
TEST_F(Agents, AddModifyDeleteWithTheCommissionChecked)
{
    ScriptedUser user;
    user.expectDialog("AGENTI", [this](QDialog& list) {
        EXPECT_EQ(list.windowTitle(), "Agenti - 0");
        EXPECT_GE(list.width(), 760) << "at least the template's size: the grid's columns fit";
        // With no agent, 203 to 206 are disabled; the first add enables them all.
        for (int id : {203, 204, 205, 206})
            EXPECT_FALSE(enabled(list, id)) << id;
        press(list, 202);
        EXPECT_EQ(list.windowTitle(), "Agenti - 1");
        for (int id : {203, 204, 205, 206})
            EXPECT_TRUE(enabled(list, id)) << id;
        press(list, 202);  // the same name in capitals
        // The capitalised duplicate is refused, so the count stays at 1.
        EXPECT_EQ(list.windowTitle(), "Agenti - 1");
        selectRow(list, "Rossi Mario");
        // 203 opens the editor in Modifica mode, where the city and a commission of 12 are
        // entered; column 3 of the grid shows the city.
        press(list, 203);
        EXPECT_EQ(gridColumn(list, 3), QStringList{"Milano"});
        const auto stored = records(tables::AGENTI);
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].at("PROVVIG"), "12");
        EXPECT_EQ(stored[0].at("BANCA"), "Banca Popolare");
        // 204 deletes once the confirmation message is answered, emptying the list.
        press(list, 204);
        EXPECT_EQ(list.windowTitle(), "Agenti - 0");
        press(list, 201);
    });
    // A commission of 150 is refused, the dialog staying open while the queued invalid-field
    // message is answered; after backTo, 100 is accepted, as the Modifica editor later shows
    // "100%".
    user.expectDialog("AGENTE", "Aggiungi", [](QDialog& d) {
        typeInto(d, 101, "Rossi Mario");
        typeInto(d, 116, "150");  // leaving the name fills the first company line
        EXPECT_EQ(shown(d, 102), "Rossi Mario");
        typeInto(d, 117, "Banca Popolare");
        typeInto(d, 118, "Zona nord");
        press(d, 201);
        EXPECT_TRUE(d.isVisible());
        backTo(d);
        typeInto(d, 116, "100");
        press(d, 201);
    });
    user.expectMessage("Campo non valido.", ok);
    user.expectDialog("AGENTE", "Aggiungi", [](QDialog& d) {
        typeInto(d, 101, "ROSSI MARIO");
        press(d, 201);
    });
    user.expectMessage(qt(bora::ansi("Agente già presente.")), ok);
    // After the duplicate message the editor comes back holding the typed name, and 202 leaves it
    // without saving.
    user.expectDialog("AGENTE", "Aggiungi", [](QDialog& d) {
        EXPECT_EQ(shown(d, 101), "ROSSI MARIO");
        press(d, 202);
    });
    user.expectDialog("AGENTE", "Modifica", [](QDialog& d) {
        EXPECT_EQ(shown(d, 116), "100%");
        typeInto(d, 107, "Milano");
        typeInto(d, 116, "12");
        press(d, 201);
    });
    user.expectMessage("Confermi la cancellazione?", ok);

    AGENTI();
    EXPECT_TRUE(records(tables::AGENTI).empty());
}

TEST_F(Agents, SavedFieldsAndListPrint)
{
    // Verdi is stored first, with only a city and a commission of 5.
    put(tables::AGENTI, {{{"AGENTE", text("Verdi")}, {"CITTA", text("Parma")}, {"PROVVIG", bora::Value(5.0)}}});
    const QString pdf = m_dir.filePath("agenti");
    ScriptedUser user;
    user.expectDialog("AGENTI", [](QDialog& list) {
        press(list, 202);
        // The grid lists Bianchi before Verdi although Bianchi is stored second.
        EXPECT_EQ(gridColumn(list, 1), (QStringList{"Bianchi", "Verdi"}));
        press(list, 205);
        press(list, 201);
    });
    user.expectDialog("AGENTE", "Aggiungi", [](QDialog& d) {
        EXPECT_EQ(shown(d, 116), "") << "a new agent earns 0, shown blank";
        typeInto(d, 101, "Bianchi");
        typeInto(d, 110, "02 123");
        typeInto(d, 116, "7");
        typeInto(d, 117, "IBAN IT00");
        typeInto(d, 118, "Solo Lombardia");
        press(d, 201);
    });
    // The preview opened by 205 is expected after the add dialog, in that order, and is saved to
    // pdf.
    expectPreviewSavedAsPdf(user, pdf);
    AGENTI();
    const auto stored = records(tables::AGENTI);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].at("AGENTE"), "Bianchi");
    EXPECT_EQ(stored[1].at("RAGSOC1"), "Bianchi");
    EXPECT_EQ(stored[1].at("PROVVIG"), "7");
    EXPECT_EQ(stored[1].at("BANCA"), "IBAN IT00");
    EXPECT_EQ(stored[1].at("NOTE"), "Solo Lombardia");
    // The code is the record number right-aligned in ten characters, as "%10d" writes it: 2
    // becomes nine spaces and "2".
    EXPECT_EQ(stored[1].at("CODICE"), "         2");

    const QStringList lines = readPdfPageLines(pdf + ".pdf");
    // Title, column header and one line per agent; empty fields leave no words, so Bianchi's line
    // holds only the name and the phone typed into 110.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("LISTA AGENTI"));
    EXPECT_EQ(lines[1], "AGENTE INDIRIZZO CITTA' C.A.P. PR. TELEFONO REFERENTE");
    EXPECT_EQ(lines[2], "Bianchi 02 123");
    EXPECT_EQ(lines[3], "Verdi Parma");
}

// Agents ROSSI 10%, BIANCHI 5%, ZERO 0%; three invoices and a credit note. Invoice 1 has rows
// of ROSSI and BIANCHI; invoice 3 is the oldest though numbered last.
class Statement : public MasterFolder {
protected:
    void SetUp() override
    {
        MasterFolder::SetUp();
        put(tables::AGENTI, {{{"AGENTE", text("ROSSI")}, {"PROVVIG", bora::Value(10.0)}},
                             {{"AGENTE", text("BIANCHI")}, {"PROVVIG", bora::Value(5.0)}},
                             {{"AGENTE", text("ZERO")}, {"PROVVIG", bora::Value(0.0)}}});
        put(tables::FATTCLI, {header(1, "10/01/2024", "Alfa"), header(2, "15/02/2024", "Beta"),
                              header(3, "05/01/2024", "Gamma")});
        // Bases per agent: invoice 1 gives ROSSI 1 x 100 = 100 and BIANCHI 2 x 50 less 10% = 90;
        // invoice 2 gives ROSSI 5 x 11 = 55 and ZERO 100; invoice 3 gives BIANCHI 200; the note
        // gives ROSSI 30.
        put(tables::FATTCLID, {row("FATTURA", 1, "ROSSI", 1, 100, 0), row("FATTURA", 1, "BIANCHI", 2, 50, 10),
                               row("FATTURA", 2, "ROSSI", 5, 11, 0), row("FATTURA", 2, "ZERO", 1, 100, 0),
                               row("FATTURA", 3, "BIANCHI", 1, 200, 0)});
        put(tables::NOTECLI, {header(1, "01/03/2024", "Alfa")});
        put(tables::NOTECLID, {row("NOTA", 1, "ROSSI", 3, 10, 0)});
    }

    static std::map<std::string, bora::Value> header(int number, const char* day, const char* customer)
    {
        return {{"NUMERO", bora::Value(double(number))}, {"DATA", date(day)}, {"CLIENTE", text(customer)}};
    }
    // owner names the field that ties the row to its document, holding the document number
    // right-aligned in ten characters like the record codes.
    static std::map<std::string, bora::Value> row(const char* owner, int code, const char* agent, double quantity,
                                                  double price, double discount)
    {
        char key[16];
        std::snprintf(key, sizeof key, "%10d", code);
        return {{owner, bora::Value(std::string(key))}, {"AGENTE", text(agent)},
                {"QUANTITA", bora::Value(quantity)}, {"PREZZO", bora::Value(price)},
                {"SCONTO", bora::Value(discount)}};
    }

    // Each entry as "date reason number customer in out".
    static std::vector<std::string> entries(const char* agent, const char* from, const char* to)
    {
        // The agent table is opened and selected under alias AGENTI_, so the check below shows
        // that statementEntries leaves that area current.
        data::DBOPEN(true, "", "AGENTI", "AGENTI_");
        data::ORDADD("AGENTI");
        std::vector<std::string> seen;
        // An empty bound is passed as it parses; the cases use it for an open end of the range.
        for (const StatementEntry& e : statementEntries(agent, *bora::Date::fromText(from), *bora::Date::fromText(to))) {
            char line[160];
            std::snprintf(line, sizeof line, "%s %s %g %s %.2f %.2f", e.date.toText().c_str(), e.reason.c_str(),
                          e.number, e.customer.c_str(), e.in, e.out);
            seen.emplace_back(line);
        }
        EXPECT_EQ(data::workspace().currentArea().alias(), "AGENTI_") << "the work area selected again";
        data::DBCLOSE("AGENTI_");
        return seen;
    }
};

TEST_F(Statement, EntriesPerAgentAndRange)
{
    // ROSSI earns 10%: 10.00 on invoice 1's 100, 5.50 on invoice 2's 55, and 3.00 out on the
    // note's 30.
    const std::string inv1 = "10/01/2024 FATTURA CLIENTE 1 Alfa 10.00 0.00";
    const std::string inv2 = "15/02/2024 FATTURA CLIENTE 2 Beta 5.50 0.00";
    const std::string note = "01/03/2024 NOTA DI CREDITO 1 Alfa 0.00 3.00";
    struct Case {
        const char* agent;
        const char* from;
        const char* to;
        std::vector<std::string> expected;
    };
    // Both bounds are inclusive; BIANCHI earns 5% of 200 on invoice 3 and of 90 on invoice 1,
    // ordered by date; ZERO's row of 100 at 0% yields no entry.
    const Case cases[] = {
        {"ROSSI", "", "", {inv1, inv2, note}},
        {"ROSSI", "15/02/2024", "", {inv2, note}},       // first date only, bound included
        {"ROSSI", "", "15/02/2024", {inv1, inv2}},       // last date only, bound included
        {"ROSSI", "10/01/2024", "01/03/2024", {inv1, inv2, note}},
        {"ROSSI", "16/02/2024", "28/02/2024", {}},
        // Only the agent's own rows of invoice 1 (2 x 50 less 10%), sorted by date.
        {"BIANCHI", "", "", {"05/01/2024 FATTURA CLIENTE 3 Gamma 10.00 0.00",
                             "10/01/2024 FATTURA CLIENTE 1 Alfa 4.50 0.00"}},
        {"ZERO", "", "", {}},
        {"NESSUNO", "", "", {}},  // no longer in the agent file
    };
    for (const Case& c : cases)
        EXPECT_EQ(entries(c.agent, c.from, c.to), c.expected) << c.agent << " " << c.from << "-" << c.to;
}

// The bases of one pass over the rows are those of the per-document operations.
TEST_F(Statement, BasesOfOnePassAreThoseOfEachDocument)
{
    data::DBOPEN(true, "", "FATTCLID");
    data::ORDADD("FATTCLID");
    data::DBOPEN(true, "", "NOTECLID");
    data::ORDADD("NOTECLID");
    for (const char* agent : {"ROSSI", "BIANCHI", "ZERO", "NESSUNO"}) {
        // The map is keyed by the padded document code; a code missing from it stands for a base
        // of 0, matching an agent with no row in that invoice.
        const common::CommissionBases invoices = common::invoiceBases(agent);
        for (int n = 1; n <= 3; ++n) {
            char code[16];
            std::snprintf(code, sizeof code, "%10d", n);
            const auto found = invoices.find(code);
            EXPECT_DOUBLE_EQ(found == invoices.end() ? 0.0 : found->second, common::IMPOFATCAGE(code, agent))
                << agent << " " << n;
        }
        const common::CommissionBases notes = common::creditNoteBases(agent);
        EXPECT_DOUBLE_EQ(notes.contains("         1") ? notes.at("         1") : 0.0,
                         common::IMPONOTCAGE("         1", agent));
    }
    // Pins actual values: BIANCHI's base on invoice 1 is 2 x 50 less 10% = 90, ROSSI's on the note
    // 3 x 10 = 30.
    EXPECT_DOUBLE_EQ(common::IMPOFATCAGE("         1", "BIANCHI"), 90.0);
    EXPECT_DOUBLE_EQ(common::IMPONOTCAGE("         1", "ROSSI"), 30.0);
}

// The agent list of the statement dialog (opened with F4): clicks the agent found by typing.
ScriptedUser::ListAction typeAndClick(const QString& typed)
{
    // Typing moves the view's current index to a matching row, then the click lands on the centre
    // of that cell: "RO" picks ROSSI, "Z" picks ZERO.
    return [typed](QWidget& list) {
        auto* view = list.findChild<QTableView*>();
        QTest::keyClicks(view, typed);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->currentIndex()).center());
    };
}

void chooseAgent(QDialog& d)
{
    // F4 on field 103 opens the agent list that expectDropDown answers.
    pressKey(d, 103, Qt::Key_F4);
}

TEST_F(Statement, PrintsTheEntriesWithTotalsAndBalance)
{
    const QString pdf = m_dir.filePath("estratto");
    ScriptedUser user;
    user.expectDialog("AGENTI", [](QDialog& list) {
        // 206 is pressed twice, opening the statement dialog once for ROSSI and once for ZERO.
        press(list, 206);
        press(list, 206);
        press(list, 201);
    });
    user.expectDialog("ESTRATTO", "Estratto conto agente", [](QDialog& d) {
        // Without an agent the dialog stays open, the queued invalid-field message is answered,
        // and backTo returns to it.
        press(d, 201);  // no agent
        EXPECT_TRUE(d.isVisible());
        backTo(d);
        typeInto(d, 103, "ROSSI");
        EXPECT_EQ(shown(d, 103), "") << "the agent comes from the list only";
        chooseAgent(d);
        EXPECT_EQ(shown(d, 103), "ROSSI");
        // Only a start date is given; 10/01/2024 is inclusive, so invoice 1 is kept.
        typeInto(d, 101, "10/01/2024");
        press(d, 201);
    });
    user.expectMessage("Campo non valido.", ok);
    user.expectDropDown("AGENTI", typeAndClick("RO"));
    // A wait box shows while the statement is built; after both runs none remains, including the
    // ZERO run that ends in the no-data message.
    user.expectWaitBox("Elaborazione in corso...");
    expectPreviewSavedAsPdf(user, pdf);
    user.expectDialog("ESTRATTO", [](QDialog& d) {
        chooseAgent(d);
        EXPECT_EQ(shown(d, 103), "ZERO");
        press(d, 201);
    });
    user.expectDropDown("AGENTI", typeAndClick("Z"));
    user.expectWaitBox("Elaborazione in corso...");
    user.expectMessage("Nessun dato da stampare nel periodo specificato.", ok);
    AGENTI();
    EXPECT_EQ(kit::waitBox(), nullptr);

    const QStringList lines = readPdfPageLines(pdf + ".pdf");
    // Title, header, three entries and a totals line: in 10,00 + 5,50 = 15,50, out 3,00, balance
    // 15,50 - 3,00 = 12,50, printed with a decimal comma.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith("ESTRATTO CONTO DI ROSSI"));
    EXPECT_EQ(lines[1], "DATA CAUSALE N.DOC. INTESTATARIO ENTRATE USCITE SALDO");
    EXPECT_EQ(lines[2], "10/01/2024 FATTURA CLIENTE 1 Alfa 10,00");
    EXPECT_EQ(lines[3], "15/02/2024 FATTURA CLIENTE 2 Beta 5,50");
    EXPECT_EQ(lines[4], "01/03/2024 NOTA DI CREDITO 1 Alfa 3,00");
    EXPECT_EQ(lines[5], "TOTALI 15,50 3,00 12,50");
}

TEST(AgentsAction, IsTheActionOfItsMenuItem)
{
    registerAgentsAction();
    EXPECT_TRUE(app::actionRegistry().has(app::MenuAction::Agents));
}

} // namespace
} // namespace bora::masters::agents
