// SPDX-License-Identifier: MIT
// A data folder for the document tests: every table of the archive, the header list open as the
// document list opens it, a person whose answers the test gives, and checks of the indexes.
#pragma once

#include "core/date.h"
#include "core/value.h"
#include "data/user/user_interface.h"

#include <QTemporaryDir>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bora::documents::test {

// Records every message and question; questions take the queued answers (OK when none is left).
class RecordingUser final : public data::UserInterface {
public:
    void message(const std::string& text) override { said.push_back(text); }
    bool question(const std::string& text, Question) override
    {
        said.push_back(text);
        if (answers.empty())
            return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void openWaitBox(const std::string& text, const std::optional<std::string>&) override { m_wait = text; }
    void updateWaitBox(const std::string& text) override { m_wait = text; }
    void closeWaitBox() override { m_wait.reset(); }
    std::optional<std::string> waitBoxText() const override { return m_wait; }
    void processPending() override {}
    void beep(int) override { said.push_back("beep"); }

    std::vector<std::string> said;
    std::deque<bool> answers;

private:
    std::optional<std::string> m_wait;
};

using Record = std::map<std::string, bora::Value>;

class DocumentFolder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens table shared in a new work area under its own name with its index files, the first
    // controlling, and leaves it current, as the document windows open their tables.
    void openTable(std::string_view table);
    // Writes records straight into table through another workstation's workspace; CODICE is
    // numbered on from the records there.
    void put(std::string_view table, const std::vector<Record>& records);
    // Makes table empty again (its files made anew by the archive check).
    void emptyTable(std::string_view table);
    // Every visible record of table in record order, each field as text (see readRows).
    std::vector<std::map<std::string, std::string>> records(std::string_view table);

    QTemporaryDir m_dir;
    std::filesystem::path m_previous;
    RecordingUser m_user;
};

// Each index file of table (in the current folder) holds, in the same order, the records that
// an index built afresh from the table holds: the maintained indexes equal their table.
void expectIndexesEqualTable(std::string_view table);

// A date of the year.
bora::Date day(int d, int m, int y);

} // namespace bora::documents::test
