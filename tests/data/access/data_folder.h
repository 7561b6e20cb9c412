// SPDX-License-Identifier: MIT
// A temporary data folder that is the current folder for one test, with a small coded table.
#pragma once

#include "data/access/current_workspace.h"
#include "dbf/workspace/deleted_switch.h"

#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace bora::data::test {

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        dbf::workspace::setDeletedHidden(true); // as the start-up sets it
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.path().toStdString());
    }
    void TearDown() override
    {
        workspace().closeAll();
        workspace().select(1);
        std::filesystem::current_path(m_previous);
    }

    // A table "ARTICOLI" with CODICE C10 and NOME C20 holding the given codes ("" = blank).
    void makeTable(std::initializer_list<const char*> codes, const std::string& name = "ARTICOLI")
    {
        auto& ws = workspace();
        ws.createTable(name, {{"CODICE", 'C', 10, 0}, {"NOME", 'C', 20, 0}});
        auto& area = ws.open(name, {"", false, false});
        for (const char* code : codes) {
            area.append();
            area.putField("CODICE", bora::Value(std::string(code)));
            area.commit();
        }
        ws.close(area.number());
    }

    std::string path() const { return m_dir.path().toStdString(); }

    QTemporaryDir m_dir;
    std::filesystem::path m_previous;
};

} // namespace bora::data::test
