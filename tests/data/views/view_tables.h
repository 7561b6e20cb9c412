// SPDX-License-Identifier: MIT
// A temporary data folder, current for one test, with a customer table and a supplier price list.
#pragma once

#include "data/access/current_workspace.h"
#include "data/access/orders.h"
#include "data/access/table_access.h"
#include "dbf/workspace/deleted_switch.h"

#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace bora::data::test {

class ViewTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        dbf::workspace::setDeletedHidden(true);
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.path().toStdString());
    }
    void TearDown() override
    {
        CLOSEALL();
        std::filesystem::current_path(m_previous);
    }

    // CLIENTI (CODICE, NOME) in record order, indexes CLICOD on the code and CLINOME on the name;
    // opened shared in a new area with CLICOD first and CLINOME second, the first controlling.
    dbf::workspace::WorkArea& openCustomers(const std::vector<std::string>& names)
    {
        std::vector<std::vector<std::string>> rows;
        for (std::size_t i = 0; i < names.size(); ++i)
            rows.push_back({std::to_string(i + 1), names[i]});
        make("CLIENTI", {"CODICE", "NOME"}, rows,
             {{"CLICOD.NTX", "FIELD -> codice"}, {"CLINOME.NTX", "UPPER( FIELD -> nome )"}});
        DBOPEN(true, "", "CLIENTI");
        ORDADD("CLICOD");
        ORDADD("CLINOME");
        return workspace().currentArea();
    }

    // Creates table name with character fields of 12 and the rows, then its index files.
    void make(const std::string& name, const std::vector<std::string>& fields,
              const std::vector<std::vector<std::string>>& rows,
              const std::vector<std::pair<std::string, std::string>>& indexes)
    {
        auto& ws = workspace();
        std::vector<dbf::table::FieldDef> defs;
        for (const std::string& field : fields)
            defs.push_back({field, 'C', 12, 0});
        ws.createTable(name, defs);
        auto& area = ws.open(name, {"", false, false});
        for (const auto& row : rows) {
            area.append();
            for (std::size_t i = 0; i < row.size(); ++i)
                area.putField(fields[i], bora::Value(row[i]));
            area.commit();
        }
        for (const auto& [file, key] : indexes)
            orderSet(area).create(file, key);
        ws.close(area.number());
    }

    static std::string text(dbf::workspace::WorkArea& area, const char* field)
    {
        std::string value = area.fieldValue(field).text();
        return value.substr(0, value.find_last_not_of(' ') + 1);
    }

    // The values of field from the current record to the end of the area's order.
    static std::vector<std::string> walk(dbf::workspace::WorkArea& area, const char* field)
    {
        std::vector<std::string> values;
        for (; !area.eof(); area.skip(1))
            values.push_back(text(area, field));
        return values;
    }

    QTemporaryDir m_dir;
    std::filesystem::path m_previous;
};

} // namespace bora::data::test
