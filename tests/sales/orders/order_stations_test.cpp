// SPDX-License-Identifier: MIT
// Several workstations saving orders at once, each a process of its own on one data folder.
#include "data/access/table_access.h"
#include "data/archive/archive_check.h"
#include "data/schema/schema.h"
#include "data/schema/schema_names.h"
#include "documents/document_folder.h"
#include "support/child_process.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>

namespace bora::sales::orders {
namespace {

using namespace bora::documents::test;

class Station : public bora::test::ChildProcess {
public:
    explicit Station(const QStringList& arguments) : ChildProcess(BORA_DOCUMENT_STATION, arguments) {}
};

class OrderStations : public DocumentFolder {
protected:
    QString file(const char* name) const { return m_dir.filePath(name); }
    void touch(const QString& name) { std::ofstream(name.toStdString()) << "go"; }

    // The orders of the folder sorted by year and number; ghost records without date left out.
    std::vector<std::map<std::string, std::string>> orders()
    {
        auto all = records(data::tables::ORDICLI);
        std::erase_if(all, [](const auto& r) { return r.at("DATA").empty(); });
        std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
            return std::make_pair(year(a), std::stoi(a.at("NUMERO"))) < std::make_pair(year(b), std::stoi(b.at("NUMERO")));
        });
        return all;
    }
    static int year(const std::map<std::string, std::string>& r) { return std::stoi(r.at("DATA").substr(6)); }
    static long long dayKey(const std::string& ddmmyyyy)
    {
        return std::stoll(ddmmyyyy.substr(6) + ddmmyyyy.substr(3, 2) + ddmmyyyy.substr(0, 2));
    }

    // Within each year: numbers from first on without gap or repeat, dates never decreasing.
    void expectSequence(int first, int count)
    {
        const auto all = orders();
        ASSERT_EQ(all.size(), static_cast<std::size_t>(count));
        std::set<std::string> codes;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(std::stoi(all[i].at("NUMERO")), first + i);
            if (i > 0) {
                EXPECT_LE(dayKey(all[i - 1].at("DATA")), dayKey(all[i].at("DATA"))) << "number " << first + i;
            }
            codes.insert(all[i].at("CODICE"));
        }
        EXPECT_EQ(codes.size(), all.size()) << "a code given twice";
    }
};

// Four workstations each add 200 orders of one year at once: numbers 1..800, no gap, no
// repeat, dates in the order of the numbers, the indexes equal to the table.
TEST_F(OrderStations, FourStationsAddingAtOnceNumberWithoutGapOrRepeat)
{
    const QString go = file("go");
    std::vector<std::unique_ptr<Station>> stations;
    for (int s = 0; s < 4; ++s) {
        stations.push_back(std::make_unique<Station>(QStringList{go, "add", "200", "2026", QString::number(s * 3)}));
        ASSERT_TRUE(stations.back()->ready());
    }
    touch(go);
    QStringList saved;
    for (auto& station : stations)
        saved += station->finish(240000);
    EXPECT_EQ(saved.size(), 800);
    expectSequence(1, 800);
    expectIndexesEqualTable(data::tables::ORDICLI);
}

// A workstation has appended an order of a year with no numbered order yet, and stops before
// taking its number. Another's forecast steps over the unnumbered record (the year's first
// number comes from BORA.INI), and its save waits for the first one's; both get their numbers.
TEST_F(OrderStations, AppendedButUnnumberedOrderIsSteppedOver)
{
    std::ofstream("BORA.INI") << "[Parametri]\nOrdiCli1=100\n";
    put(data::tables::ORDICLI, {{{"NUMERO", Value(7)}, {"DATA", Value(day(30, 12, 2025))}}});
    const QString go = file("go"), release = file("release");
    Station holder({go, "hold", release, "2026", "5"});
    ASSERT_TRUE(holder.ready());
    touch(go);
    ASSERT_EQ(holder.line(), "held");
    Station forecast({go, "next", "2026", "6"});
    ASSERT_TRUE(forecast.ready());
    EXPECT_EQ(forecast.line(), "next 100");
    Station adder({go, "add", "1", "2026", "6"});
    ASSERT_TRUE(adder.ready());
    touch(release);
    EXPECT_EQ(holder.line(), "saved 100 06/01/2026");
    EXPECT_EQ(adder.line(), "saved 101 07/01/2026");
    expectIndexesEqualTable(data::tables::ORDICLI);
}

// Two workstations edit the same order at once: the later save wins, nothing else changes.
TEST_F(OrderStations, LaterEditOfTheSameOrderWins)
{
    put(data::tables::ORDICLI, {{{"NUMERO", Value(1)}, {"DATA", Value(day(2, 3, 2026))}, {"CLIENTE", Value("Rossi")}},
                                {{"NUMERO", Value(2)}, {"DATA", Value(day(5, 3, 2026))}, {"CLIENTE", Value("Bianchi")}},
                                {{"NUMERO", Value(3)}, {"DATA", Value(day(9, 3, 2026))}, {"CLIENTE", Value("Verdi")}}});
    const auto before = records(data::tables::ORDICLI);
    const QString first = file("first"), second = file("second");
    Station a({first, "edit", "2", "2026", "64", "Rimessa diretta"});   // 06/03
    Station b({second, "edit", "2", "2026", "65", "30 giorni data fattura FM"});  // 07/03
    ASSERT_TRUE(a.ready());
    ASSERT_TRUE(b.ready());
    touch(first);
    EXPECT_EQ(a.line(), "saved");
    touch(second);
    EXPECT_EQ(b.line(), "saved");

    auto expected = before;
    expected[1]["DATA"] = "07/03/2026";
    expected[1]["PAGAMENTO"] = "30 giorni data fattura FM";
    expected[1]["ALIQIVA"] = "22";
    expected[1]["CLIENTE"] = "Cliente";
    EXPECT_EQ(records(data::tables::ORDICLI), expected);
    expectIndexesEqualTable(data::tables::ORDICLI);
}

// Workstations killed in the middle of their saves (one while it holds an appended, unnumbered
// order): every order they reported stays as saved, the indexes equal the table, and the next
// workstation numbers on without repeating a number.
TEST_F(OrderStations, KilledStationsLoseNothingCommitted)
{
    const QString go = file("go"), release = file("never");
    Station holder({go, "hold", release, "2026", "0"});
    ASSERT_TRUE(holder.ready());
    touch(go);
    ASSERT_EQ(holder.line(), "held");
    Station adder({file("go2"), "add", "500", "2026", "0"});
    ASSERT_TRUE(adder.ready());
    touch(file("go2"));
    holder.kill();
    QStringList saved;
    while (saved.size() < 40)
        saved << adder.line();
    adder.kill();
    EXPECT_TRUE(adder.killed());

    const auto kept = orders();
    std::set<std::string> stored;
    for (const auto& r : kept)
        stored.insert("saved " + r.at("NUMERO") + " " + r.at("DATA"));
    for (const QString& line : saved)
        EXPECT_TRUE(stored.contains(line.toStdString())) << line.toStdString();
    // As the next start of the program: an index that a killed writer left behind its table is
    // rebuilt by the archive check.
    ASSERT_TRUE(data::CREATEDB(data::kTables));
    data::CLOSEALL();
    expectIndexesEqualTable(data::tables::ORDICLI);

    Station next({file("again"), "add", "5", "2026", "200"});
    ASSERT_TRUE(next.ready());
    touch(file("again"));
    EXPECT_EQ(next.finish().size(), 5);
    const auto all = orders();
    std::set<int> numbers;
    for (const auto& r : all)
        if (r.at("NUMERO") != "0") {
            EXPECT_TRUE(numbers.insert(std::stoi(r.at("NUMERO"))).second) << "number " << r.at("NUMERO") << " twice";
        }
    EXPECT_EQ(*numbers.rbegin(), static_cast<int>(numbers.size())) << "no gap";
    expectIndexesEqualTable(data::tables::ORDICLI);
}

using RowStations = OrderStations;

// Two workstations add rows of one product to the same delivery note at once, and delete some of
// them again: every row has its own code, and the stock went down by exactly the quantities of
// the rows that stayed.
TEST_F(RowStations, RowsThatMoveStockSavedAtOnceKeepTheStockExact)
{
    put(data::tables::MAGAZZINO, {{{"TIPO", Value("P")}, {"PRODOTTO", Value("VITE")}, {"GIACENZA", Value(1000)}}});
    put(data::tables::DDTCLI, {{{"NUMERO", Value(1)}, {"DATA", Value(day(2, 3, 2026))}}});
    const QString go = file("go");
    Station a({go, "rows", "60", "VITE"}), b({go, "rows", "60", "VITE"});
    ASSERT_TRUE(a.ready());
    ASSERT_TRUE(b.ready());
    touch(go);
    int kept = 0, rows = 0;
    for (Station* station : {&a, &b}) {
        for (const QString& line : station->finish()) {
            const int quantity = line.section(' ', 1).toInt();
            if (line.startsWith("row ")) {
                kept += quantity;
                ++rows;
            } else if (line.startsWith("deleted ")) {
                kept -= quantity;
                --rows;
            }
        }
    }
    EXPECT_EQ(rows, 96);  // 2 x (60 - 12)
    const auto stored = records(data::tables::DDTCLID);
    ASSERT_EQ(stored.size(), static_cast<std::size_t>(rows));
    std::set<std::string> codes;
    int quantities = 0;
    for (const auto& row : stored) {
        codes.insert(row.at("CODICE"));
        quantities += std::stoi(row.at("QUANTITA"));
        EXPECT_EQ(row.at("DDT"), "         1");
    }
    EXPECT_EQ(codes.size(), stored.size()) << "a row code given twice";
    EXPECT_EQ(quantities, kept);
    EXPECT_EQ(records(data::tables::MAGAZZINO).at(0).at("GIACENZA"), std::to_string(1000 - kept));
    expectIndexesEqualTable(data::tables::DDTCLID);
    expectIndexesEqualTable(data::tables::MAGAZZINO);
}

} // namespace
} // namespace bora::sales::orders
