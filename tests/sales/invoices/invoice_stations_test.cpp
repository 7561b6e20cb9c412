// SPDX-License-Identifier: MIT
// Several workstations working on invoices and credit notes at once, each a process of its own
// on one data folder: transfers racing for the same order rows, paid clicks racing on the same
// invoices, numbering of both series, and a transfer or a paid click killed halfway.
#include "data/access/table_access.h"
#include "data/archive/archive_check.h"
#include "data/schema/schema.h"
#include "data/schema/schema_names.h"
#include "documents/document_folder.h"
#include "documents/order_flags.h"
#include "sales/invoices/invoice_kind.h"
#include "support/child_process.h"
#include "support/record_values.h"

#include <fstream>
#include <map>
#include <memory>
#include <set>

namespace bora::sales::invoices {
namespace {

using bora::test::code;
using namespace bora::documents::test;
namespace tables = data::tables;

class Station : public bora::test::ChildProcess {
public:
    explicit Station(const QStringList& arguments) : ChildProcess(BORA_INVOICE_STATION, arguments) {}
};


class InvoiceStations : public DocumentFolder {
protected:
    void SetUp() override
    {
        DocumentFolder::SetUp();
        put(tables::MAGAZZINO, {{{"TIPO", Value("P")}, {"PRODOTTO", Value("VITE")}, {"GIACENZA", Value(1000)}}});
        put(tables::CLIENTI, {{{"CLIENTE", Value("ROSSI")}}});
    }
    QString file(const char* name) const { return m_dir.filePath(name); }
    void touch(const QString& name) { std::ofstream(name.toStdString()) << "go"; }
    void invoices(int count)
    {
        std::vector<Record> headers;
        for (int n = 1; n <= count; ++n)
            headers.push_back({{"NUMERO", Value(n)}, {"DATA", Value(day(1 + n % 28, 1 + n / 28 % 12, 2026))},
                               {"CLIENTE", Value("ROSSI")}, {"ACCOMP", Value(false)}});
        put(tables::FATTCLI, headers);
    }
    // count order rows of VITE for ROSSI, delivered by a note and not yet billed.
    void deliveredRows(int count)
    {
        put(tables::ORDICLI, {{{"NUMERO", Value(1)}, {"DATA", Value(day(1, 1, 2026))}, {"CLIENTE", Value("ROSSI")}}});
        std::vector<Record> rows;
        for (int k = 0; k < count; ++k)
            rows.push_back({{"ORDINE", Value(code(1))}, {"QUANTITA", Value(k % 3 + 1)}, {"PRODOTTO", Value("VITE")},
                            {"DDT", Value(true)}, {"FATTURA", Value(false)}});
        put(tables::ORDICLID, rows);
    }
    // Every invoice row taken over from an order row names a distinct one, and the order rows
    // flagged billed are exactly those; the stock never moved (normal invoices).
    std::set<std::string> expectBilledOnce()
    {
        std::set<std::string> billed;
        for (const auto& row : records(tables::FATTCLID))
            if (!row.at("ORDDETT").empty()) {
                EXPECT_TRUE(billed.insert(row.at("ORDDETT")).second) << "order row " << row.at("ORDDETT") << " twice";
            }
        for (const auto& row : records(tables::ORDICLID))
            EXPECT_EQ(row.at("FATTURA") == "T", billed.contains(row.at("CODICE"))) << row.at("CODICE");
        EXPECT_EQ(records(tables::MAGAZZINO).at(0).at("GIACENZA"), "1000");
        return billed;
    }
    void expectIndexes()
    {
        for (std::string_view table : {tables::FATTCLI, tables::FATTCLID, tables::ORDICLID, tables::MAGAZZINO})
            expectIndexesEqualTable(table);
    }
    // Every invoice is paid with a date, or unpaid without one.
    void expectPaidWithDateOnly()
    {
        for (const auto& invoice : records(tables::FATTCLI))
            EXPECT_EQ(invoice.at("PAGATO") == "T", !invoice.at("DATAPAG").empty()) << invoice.at("NUMERO");
    }
};

// Two workstations bill the same 100 delivered order rows at once, each into its own invoice,
// from lists set before either began: each order row is billed once.
TEST_F(InvoiceStations, TwoStationsBillingTheSameRowsBillEachOnce)
{
    invoices(2);
    deliveredRows(100);
    const QString go = file("go");
    Station a({go, "transfer", "1"}), b({go, "transfer", "2"});
    ASSERT_TRUE(a.ready());
    ASSERT_TRUE(b.ready());
    touch(go);
    int done = 0;
    for (Station* station : {&a, &b})
        for (const QString& line : station->finish(120000))
            done += line.startsWith("done ");
    EXPECT_EQ(done, 100);
    EXPECT_EQ(expectBilledOnce().size(), 100u);
    EXPECT_EQ(records(tables::FATTCLID).size(), 100u);
    expectIndexes();
}

// Two workstations click the paid column of the same 200 invoices at once, both having seen the
// same state: each invoice ends in the state the clicks asked for, once paid with a date, then
// unpaid without; exactly one click per invoice wrote.
TEST_F(InvoiceStations, TwoStationsClickingPaidEndInTheStateAskedFor)
{
    invoices(200);
    const QString go = file("go");
    Station a({go, "paid", "2"}), b({go, "paid", "2"});
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(a.ready());
        ASSERT_TRUE(b.ready());
        touch(go + "." + QString::number(round));
        std::map<QString, int> switched;
        for (Station* station : {&a, &b})
            for (int k = 0; k < 200; ++k) {
                const QString line = station->line();
                ASSERT_TRUE(line.startsWith("clicked ")) << line.toStdString();
                switched[line.section(' ', 1, 1)] += line.endsWith(" switched");
            }
        ASSERT_EQ(switched.size(), 200u);
        for (const auto& [invoice, writes] : switched)
            EXPECT_EQ(writes, 1) << invoice.toStdString();
        const std::string state = round == 1 ? "T" : "F";
        for (const auto& invoice : records(tables::FATTCLI))
            EXPECT_EQ(invoice.at("PAGATO"), state) << invoice.at("NUMERO");
        expectPaidWithDateOnly();
    }
    EXPECT_TRUE(a.finish(60000).isEmpty());
    EXPECT_TRUE(b.finish(60000).isEmpty());
    expectIndexesEqualTable(tables::FATTCLI);
}

// Four workstations add 100 invoices each while two others add 50 credit notes each: invoices
// 1..400 and credit notes 1..100, each series without gap or repeat.
TEST_F(InvoiceStations, FourStationsNumberInvoicesWhileTwoAddCreditNotes)
{
    const QString go = file("go");
    std::vector<std::unique_ptr<Station>> invoicing, crediting;
    for (int s = 0; s < 4; ++s)
        invoicing.push_back(std::make_unique<Station>(QStringList{go, "invoices", "100", "2026"}));
    for (int s = 0; s < 2; ++s)
        crediting.push_back(std::make_unique<Station>(QStringList{go, "notes", "50", "2026"}));
    for (auto* group : {&invoicing, &crediting})
        for (auto& station : *group)
            ASSERT_TRUE(station->ready());
    touch(go);
    const auto numbers = [](std::vector<std::unique_ptr<Station>>& group) {
        std::set<int> seen;
        for (auto& station : group)
            for (const QString& line : station->finish(300000))
                EXPECT_TRUE(seen.insert(line.section(' ', 1).toInt()).second) << line.toStdString();
        return seen;
    };
    const std::set<int> invoiceNumbers = numbers(invoicing), noteNumbers = numbers(crediting);
    ASSERT_EQ(invoiceNumbers.size(), 400u);
    EXPECT_EQ(*invoiceNumbers.rbegin(), 400);
    ASSERT_EQ(noteNumbers.size(), 100u);
    EXPECT_EQ(*noteNumbers.rbegin(), 100);
    EXPECT_EQ(records(tables::FATTCLI).size(), 400u);
    EXPECT_EQ(records(tables::NOTECLI).size(), 100u);
    expectIndexesEqualTable(tables::FATTCLI);
    expectIndexesEqualTable(tables::NOTECLI);
}

// A workstation killed in the middle of "Tutti": what it reported stays billed, and after the
// next start a second transfer bills every order row, none twice.
TEST_F(InvoiceStations, KilledTransferBillsNoRowTwice)
{
    invoices(2);
    deliveredRows(300);
    const QString go = file("go");
    Station first({go, "transfer", "1"});
    ASSERT_TRUE(first.ready());
    touch(go);
    QStringList reported;
    while (reported.size() < 30)
        reported << first.line();
    first.kill();
    EXPECT_TRUE(first.killed());
    // As the next start of the program: an index a killed writer left behind is rebuilt, and an
    // order row flagged without its invoice row (killed between the two) is offered again.
    ASSERT_TRUE(data::CREATEDB(data::kTables));
    data::CLOSEALL();
    const documents::DocumentKind* kinds[] = {&kInvoices};
    ASSERT_TRUE(documents::clearOrphanOrderFlags(kinds).has_value());
    (void)expectBilledOnce();
    expectIndexes();

    Station second({file("again"), "transfer", "2"});
    ASSERT_TRUE(second.ready());
    touch(file("again"));
    EXPECT_FALSE(second.finish(120000).isEmpty());
    const std::set<std::string> billed = expectBilledOnce();
    EXPECT_EQ(billed.size(), 300u) << "every order row is billed in the end";
    for (const QString& line : reported)
        if (line.startsWith("done ")) {
            EXPECT_TRUE(billed.contains(line.mid(5).rightJustified(10).toStdString())) << line.toStdString();
        }
    expectIndexes();
}

// A workstation killed while clicking the paid column of many invoices: every invoice it reported
// is paid, and every invoice is whole (paid with its date, or unpaid without one).
TEST_F(InvoiceStations, KilledPaidClicksLeaveEveryInvoiceWhole)
{
    invoices(1000);
    const QString go = file("go");
    Station clicker({go, "paid", "1"});
    ASSERT_TRUE(clicker.ready());
    touch(go + ".1");
    QStringList reported;
    while (reported.size() < 100)
        reported << clicker.line();
    clicker.kill();
    EXPECT_TRUE(clicker.killed());
    ASSERT_TRUE(data::CREATEDB(data::kTables));
    data::CLOSEALL();
    expectPaidWithDateOnly();
    const auto stored = records(tables::FATTCLI);
    for (const QString& line : reported)
        EXPECT_EQ(stored.at(std::size_t(line.section(' ', 1, 1).toInt() - 1)).at("PAGATO"), "T") << line.toStdString();
    expectIndexesEqualTable(tables::FATTCLI);
}

} // namespace
} // namespace bora::sales::invoices
