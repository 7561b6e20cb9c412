// SPDX-License-Identifier: MIT
// Two workstations adding products at once, each through its own product editor.
#include "core/ansi.h"
#include "data/schema/schema_names.h"
#include "masters/master_folder.h"
#include "support/child_process.h"

#include <fstream>
#include <set>

namespace bora::masters::products {
namespace {

using namespace bora::masters::test;

// A products_station process started in the data folder.
class Station : public bora::test::ChildProcess {
public:
    explicit Station(const QStringList& arguments) : ChildProcess(BORA_PRODUCTS_STATION, arguments) {}
    QStringList finish() { return ChildProcess::finish(90000); }
};

using ProductStations = MasterFolder;

// Both stations begin with the same new name: one stores it, the other is told it exists; the
// other names are all stored, and no code is given twice.
TEST_F(ProductStations, SameNewNameAtOnceIsStoredOnceAndCodesNeverRepeat)
{
    const QString go = m_dir.filePath("go");
    std::vector<std::unique_ptr<Station>> stations;
    for (const char* prefix : {"A", "B"}) {
        QStringList arguments{go, "Comune"};
        for (int i = 1; i <= 12; ++i)
            arguments << QString("%1%2").arg(prefix).arg(i, 2, 10, QChar('0'));
        stations.push_back(std::make_unique<Station>(arguments));
        ASSERT_TRUE(stations.back()->ready());
    }
    std::ofstream(go.toStdString()) << "go";
    QStringList outcomes;
    for (auto& station : stations)
        outcomes += station->finish();
    const QString refused = "refused Comune " + QString::fromLatin1(bora::ansi("Prodotto già presente."));
    EXPECT_EQ(outcomes.count("saved Comune"), 1) << outcomes.join(" | ").toStdString();
    EXPECT_EQ(outcomes.count(refused), 1) << outcomes.join(" | ").toStdString();

    const auto stored = records(data::tables::MAGAZZINO);
    EXPECT_EQ(stored.size(), 25u);
    std::set<std::string> codes, names;
    for (const auto& record : stored) {
        codes.insert(record.at("CODICE"));
        names.insert(record.at("PRODOTTO"));
    }
    EXPECT_EQ(codes.size(), stored.size());
    EXPECT_EQ(names.size(), stored.size());
    EXPECT_EQ(*codes.rbegin(), "        25") << "consecutive codes from 1";
}

} // namespace
} // namespace bora::masters::products
