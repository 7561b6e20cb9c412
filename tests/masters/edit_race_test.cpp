// SPDX-License-Identifier: MIT
// Two workstations: one saves changes to a record while the other deletes it and perhaps adds
// another, round after round, on products and on customers.
#include "core/ansi.h"
#include "data/schema/schema_names.h"
#include "dbf/expr/text_case.h"
#include "masters/master_folder.h"
#include "support/child_process.h"

#include <set>

namespace bora::masters {
namespace {

using namespace bora::masters::test;

class Station : public bora::test::ChildProcess {
public:
    explicit Station(const QStringList& arguments) : ChildProcess(BORA_EDIT_RACE_STATION, arguments) {}
    QStringList finish() { return ChildProcess::finish(200000); }
};

class EditWhileDeleted : public MasterFolder {
protected:
    // Runs the race for rounds rounds and checks what is left in table.
    void race(const char* kind, std::string_view table, const char* nameField, const char* detailField,
              const char* duplicateMessage)
    {
        const int rounds = 200;
        Station remover({kind, "remover", QString::number(rounds)});
        Station editor({kind, "editor", QString::number(rounds)});
        ASSERT_TRUE(remover.ready());
        ASSERT_TRUE(editor.ready());
        const QStringList edits = editor.finish();
        const QStringList removals = remover.finish();
        ASSERT_EQ(removals.size(), rounds);
        ASSERT_EQ(edits.size(), rounds) << edits.join(" | ").toStdString();
        const QString refused = QString::fromLatin1(bora::ansi(duplicateMessage));
        for (int n = 1; n <= rounds; ++n) {
            // The same name in other case was added meanwhile: the change may not bring the old
            // record back beside it. Otherwise the changed record comes back.
            const QString expected = n % 3 == 0 ? QString("refused %1 %2").arg(n).arg(refused) : QString("saved %1").arg(n);
            EXPECT_EQ(edits[n - 1].toStdString(), expected.toStdString());
        }

        std::set<std::string> names, codes;
        std::map<std::string, std::string> details;
        for (const auto& record : records(table)) {
            std::string name = record.at(nameField);
            dbf::expr::upperAnsiInPlace(name);
            EXPECT_TRUE(names.insert(name).second) << "two live records named " << name;
            EXPECT_TRUE(codes.insert(record.at("CODICE")).second) << "two live records coded " << record.at("CODICE");
            details[record.at(nameField)] = record.at(detailField);
        }
        // Per three rounds: PEZZO; Altro and the restored Pezzo; the restored Pezzo.
        EXPECT_EQ(names.size(), std::size_t(rounds / 3 * 4 + (rounds % 3 >= 1 ? 2 : 0) + (rounds % 3 >= 2 ? 1 : 0)));
        EXPECT_EQ(details["Pezzo1"], "Cambiato 1");
        EXPECT_EQ(details["Pezzo2"], "Cambiato 2");
        EXPECT_EQ(details["PEZZO3"], "Aggiunto 3");
    }
};

TEST_F(EditWhileDeleted, ProductsKeepNamesUniqueWithoutCase)
{
    race("products", data::tables::MAGAZZINO, "PRODOTTO", "DESCRIZ", "Prodotto già presente.");
}

TEST_F(EditWhileDeleted, CustomersKeepNamesAndCodesUnique)
{
    race("customers", data::tables::CLIENTI, "CLIENTE", "RAGSOC1", "Cliente già presente.");
}

} // namespace
} // namespace bora::masters
