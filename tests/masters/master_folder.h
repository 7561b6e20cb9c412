// SPDX-License-Identifier: MIT
// A data folder for the master windows: every table of the archive made by the
// archive check, current while a test runs, and small helpers to look at a dialog (the grid
// helpers are the scripted user's).
#pragma once

#include "core/value.h"
#include "dbf/workspace/workspace.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace bora::masters::test {

class MasterFolder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes records straight into table (as another workstation would), each a map of field
    // to value; CODICE is numbered on from the records already there.
    void put(std::string_view table, const std::vector<std::map<std::string, bora::Value>>& records);
    // Every visible record of table in record order, each field as text (see readRows).
    std::vector<std::map<std::string, std::string>> records(std::string_view table);

    QTemporaryDir m_dir;
    std::filesystem::path m_previous;
};

// Whether control id of the dialog is enabled (fails when it is absent).
bool enabled(QDialog& dialog, int id);
// Makes the dialog the active window again (after a message box over it closed), so
// that focus moves as a person's typing moves it.
void backTo(QDialog& dialog);
// What control id shows.
QString shown(QDialog& dialog, int id);

// The contact fields of a counterpart editor (e-mail 111, VAT number 112, tax code 113) given wrong
// values, then the editor confirmed once per field: each confirmation is refused with "Campo non
// valido." (the script expects kContactFields such messages), the editor stays, and the first
// wrong field (in creation order) is put right.
void enterContactsWrongThenRight(QDialog& editor);
inline constexpr int kContactFields = 3;

} // namespace bora::masters::test
