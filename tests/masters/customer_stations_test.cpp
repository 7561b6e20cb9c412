// SPDX-License-Identifier: MIT
// One workstation deletes a customer while another adds rows to that customer's price list.
#include "core/ansi.h"
#include "data/schema/schema_names.h"
#include "masters/master_folder.h"
#include "support/child_process.h"

#include <fstream>

namespace bora::masters::customers {
namespace {

using namespace bora::masters::test;
namespace tables = data::tables;

class Station : public bora::test::ChildProcess {
public:
    explicit Station(const QStringList& arguments) : ChildProcess(BORA_CUSTOMERS_STATION, arguments) {}
    QStringList finish() { return ChildProcess::finish(90000); }
};

using CustomerStations = MasterFolder;

// Whatever the interleaving, no row is left pointing at the deleted customer: a row saved before
// the delete took the price list's lock is deleted with the others, a row saved after it is
// refused because the customer is gone. Other customers' rows stay.
TEST_F(CustomerStations, DeleteWhileThePriceListGrowsLeavesNoOrphanRow)
{
    QStringList products;
    std::vector<std::map<std::string, bora::Value>> productRows;
    for (int i = 1; i <= 16; ++i) {
        products << QString("P%1").arg(i, 2, 10, QChar('0'));
        productRows.push_back({{"TIPO", bora::Value("P")}, {"PRODOTTO", bora::Value(products.back().toStdString())}});
    }
    put(tables::MAGAZZINO, productRows);
    const char* names[] = {"Rossi", "Bianchi", "Verdi", "Neri"};
    std::vector<std::map<std::string, bora::Value>> customers, rows;
    for (int c = 0; c < 4; ++c) {
        customers.push_back({{"CLIENTE", bora::Value(names[c])}});
        char code[16];
        std::snprintf(code, sizeof code, "%10d", c + 1);
        for (int r = 1; r <= 4; ++r)
            rows.push_back({{"CLIENTE", bora::Value(code)}, {"PRODOTTO", bora::Value("Base" + std::to_string(r))}});
    }
    put(tables::CLIENTI, customers);
    put(tables::LISTCLI, rows);

    const QString gone = "Cliente non più presente.";
    const int delays[] = {0, 30, 120};  // the delete starts with the first rows, among them, late
    int saved = 0, refused = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(names[round]);
        const QString go = m_dir.filePath(QString("go%1").arg(round));
        Station remover({go, "delete", names[round], QString::number(delays[round])});
        Station adder(QStringList{go, "add", names[round]} + products);
        ASSERT_TRUE(remover.ready());
        ASSERT_TRUE(adder.ready());
        std::ofstream(go.toStdString()) << "go";
        EXPECT_EQ(remover.finish(), QStringList{"deleted"});
        const QStringList outcomes = adder.finish();
        EXPECT_EQ(outcomes.size(), products.size()) << outcomes.join(" | ").toStdString();
        for (const QString& outcome : outcomes) {
            if (outcome.startsWith("saved "))
                ++saved;
            else if (outcome.endsWith(QString::fromLatin1(bora::ansi(gone.toStdString()))))
                ++refused;
            else
                ADD_FAILURE() << outcome.toStdString();
        }
    }
    std::cout << "rows saved before the delete: " << saved << ", refused after it: " << refused << std::endl;

    const auto left = records(tables::CLIENTI);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].at("CLIENTE"), "Neri");
    for (const auto& row : records(tables::LISTCLI))
        EXPECT_EQ(std::stoi(row.at("CLIENTE")), 4) << "a row of a deleted customer: " << row.at("PRODOTTO");
}

} // namespace
} // namespace bora::masters::customers
