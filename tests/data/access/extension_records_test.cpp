// SPDX-License-Identifier: MIT
// Keyed records of the program's own tables: found by their key, written once per key even when
// several processes save the same key at the same moment.
#include "data/access/extension_records.h"

#include "data/schema/extension_tables.h"
#include "data/schema/schema.h"
#include "data_folder.h"

#include <sys/wait.h>
#include <unistd.h>

namespace bora::data::test {
namespace {

namespace ext = extension;

class ExtensionRecords : public DataFolder {
protected:
    void SetUp() override
    {
        DataFolder::SetUp();
        std::vector<dbf::table::FieldDef> defs;
        for (const FieldSpec& f : kClientifeFields)
            defs.push_back({std::string(f.name), typeLetter(f.type), f.length, f.decimals, 0});
        workspace().createTable(std::string(ext::CLIENTIFE), defs);
    }

    static RecordKey customer(std::string code, std::string name)
    {
        return [code, name](dbf::workspace::WorkArea& area) {
            return textIs(area, fields::CODICE, code) && textIs(area, fields::CLIENTE, name);
        };
    }
    static bool save(const std::string& code, const std::string& name, const std::string& recipient)
    {
        return saveKeyedRecord(ext::CLIENTIFE, customer(code, name),
                               {{"CODICE", bora::Value(code)}, {"CLIENTE", bora::Value(name)},
                                {"CODDEST", bora::Value(recipient)}});
    }
    static std::size_t liveRecords()
    {
        dbf::workspace::Workspace other;
        auto& area = other.open(tableFileName(ext::CLIENTIFE));
        std::size_t count = 0;
        for (area.goTop(); !area.eof(); area.skip(1))
            count += area.deleted() ? 0 : 1;
        return count;
    }
};

// A record counts only when code and name agree (a deleted customer's code is given again); the
// name is compared without case and trailing blanks; an update without addWhenMissing adds nothing.
TEST_F(ExtensionRecords, TheKeyIsCodeAndNameTogether)
{
    ASSERT_TRUE(save("         1", "Rossi", "AAAAAAA"));
    ASSERT_TRUE(save("         2", "Bianchi", "BBBBBBB"));
    EXPECT_FALSE(readKeyedRecord(ext::CLIENTIFE, customer("         1", "Verdi")).has_value());
    const auto rossi = readKeyedRecord(ext::CLIENTIFE, customer("         1", "ROSSI  "));
    ASSERT_TRUE(rossi.has_value());
    EXPECT_EQ(rossi->at("CODDEST").text(), "AAAAAAA");
    ASSERT_TRUE(save("         1", "rossi", "CCCCCCC"));
    EXPECT_EQ(liveRecords(), 2u);
    EXPECT_EQ(readKeyedRecord(ext::CLIENTIFE, customer("         1", "Rossi"))->at("CODDEST").text(), "CCCCCCC");
    ASSERT_TRUE(saveKeyedRecord(ext::CLIENTIFE, customer("         3", "Verdi"), {{"CODDEST", bora::Value("X")}}, false));
    EXPECT_EQ(liveRecords(), 2u);
}

// Four processes saving the same two keys over and over leave one record per key.
TEST_F(ExtensionRecords, ProcessesSavingTheSameKeyMakeOneRecord)
{
    std::vector<pid_t> children;
    for (int station = 0; station < 4; ++station) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = true;
            for (int i = 0; i < 25; ++i)
                ok = save("         1", "Rossi", std::to_string(station * 100 + i)) &&
                     save("         2", "Bianchi", std::to_string(i)) && ok;
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(liveRecords(), 2u);
}

} // namespace
} // namespace bora::data::test
