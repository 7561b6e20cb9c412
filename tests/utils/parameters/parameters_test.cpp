// SPDX-License-Identifier: MIT
// The parameters dialog driven by a scripted user on a temporary data folder.
#include "utils/parameters/parameters.h"

#include "app/action_registry.h"
#include "app/dialog/conventions.h"
#include "data/access/current_workspace.h"
#include "data/access/firm_options.h"
#include "data/schema/schema.h"
#include "support/scripted_user.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>

namespace bora::utils {
namespace {

using test::press;
using test::tick;
using test::ScriptedUser;
using test::typeInto;

namespace fields = data::fields;

// The text the dialog's item with that id shows; the cast takes for granted that the dialog is a
// kit::Dialog.
QString shown(QDialog& d, int id)
{
    return app::ITEM(static_cast<kit::Dialog&>(d), id)->displayedText();
}

// A data folder, current while the test runs, holding an empty PARAMETRI.
class Parameters : public ::testing::Test {
protected:
    // The temporary folder is made current, and PARAMETRI is built from the schema's field specs
    // with no records.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.path().toStdString());
        const data::TableSpec& spec = *data::findTable(data::tables::PARAMETRI);
        std::vector<dbf::table::FieldDef> defs;
        for (const data::FieldSpec& f : spec.fields)
            defs.push_back({std::string(f.name), data::typeLetter(f.type), f.length, f.decimals, 0});
        data::workspace().createTable(std::string(spec.name), defs);
    }
    // Restores the previous current folder before m_dir is destroyed.
    void TearDown() override { std::filesystem::current_path(m_previous); }

    // The records of PARAMETRI as another workstation reads them: sender and rate.
    std::vector<std::pair<std::string, double>> records()
    {
        // A separate Workspace reads the file, so only what was written to disk is seen, not the
        // open area's state.
        dbf::workspace::Workspace other;
        auto& area = other.open(data::tableFileName(data::tables::PARAMETRI));
        std::vector<std::pair<std::string, double>> result;
        for (area.goTop(); !area.eof(); area.skip(1))
            result.emplace_back(area.fieldValue(fields::MITTENTE).text(), area.fieldValue(fields::ALIQIVA).number());
        return result;
    }

    // Pads to the 60 characters the field comes back with: "Ditta" becomes "Ditta" followed by 55
    // blanks.
    static std::string sender(const std::string& text) { return text + std::string(60 - text.size(), ' '); }

    QTemporaryDir m_dir;
    std::filesystem::path m_previous;
};

TEST_F(Parameters, FirstConfirmationCreatesTheRecordLaterOnesUpdateIt)
{
    {
        ScriptedUser user;
        user.expectDialog("PARAMETRI", [](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Parametri");
            EXPECT_EQ(shown(d, 101).trimmed(), "");
            EXPECT_EQ(shown(d, 102).trimmed(), "");
            typeInto(d, 101, "Ditta Rossi");
            typeInto(d, 102, "22");
            press(d, 201);
        });
        // Area 9 is current before the dialog; afterwards it must still be current and PARAMETRI
        // must not be left open.
        data::workspace().select(9);
        PARAMETRI();
        EXPECT_TRUE(user.done());
    }
    EXPECT_EQ(data::workspace().currentNumber(), 9);
    EXPECT_EQ(data::workspace().area("PARAMETRI"), nullptr);
    EXPECT_EQ(records(), (std::vector<std::pair<std::string, double>>{{sender("Ditta Rossi"), 22}}));
    {
        ScriptedUser user;
        user.expectDialog("PARAMETRI", [](QDialog& d) {
            EXPECT_EQ(shown(d, 101).trimmed(), "Ditta Rossi");
            // The stored rate is shown with a percent sign, while a rate of 0 is shown blank.
            EXPECT_EQ(shown(d, 102).trimmed(), "22%");
            typeInto(d, 101, "Ditta Bianchi");
            typeInto(d, 102, "0");
            press(d, 201);
        });
        PARAMETRI();
    }
    EXPECT_EQ(records(), (std::vector<std::pair<std::string, double>>{{sender("Ditta Bianchi"), 0}}));
    // A rate of 0 shows blank; closing unchanged asks nothing.
    ScriptedUser user;
    user.expectDialog("PARAMETRI", [](QDialog& d) {
        EXPECT_EQ(shown(d, 102).trimmed(), "");
        // Button 202 closes; with nothing changed, no question is expected.
        press(d, 202);
    });
    PARAMETRI();
}

TEST_F(Parameters, EmptySenderIsRefused)
{
    ScriptedUser user;
    user.expectDialog("PARAMETRI", [](QDialog& d) {
        typeInto(d, 102, "10");
        // Confirming with an empty sender keeps the dialog open, focuses item 101 and shows "Campo
        // non valido.", which is met after the dialog's expectation is registered.
        press(d, 201);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.focusWidget(), app::ITEM(static_cast<kit::Dialog&>(d), 101)->widget());
        typeInto(d, 101, "Ditta");
        press(d, 201);
    });
    user.expectMessage("Campo non valido.", QMessageBox::Ok);
    PARAMETRI();
    EXPECT_EQ(records(), (std::vector<std::pair<std::string, double>>{{sender("Ditta"), 10}}));
}

TEST_F(Parameters, CancelAfterAChangeAsksAndSavesNothing)
{
    ScriptedUser user;
    user.expectDialog("PARAMETRI", [](QDialog& d) {
        typeInto(d, 101, "Ditta");
        press(d, 202);
    });
    // Answering Yes drops the typed change, so no record is written.
    user.expectMessage("Annullo le modifiche?", QMessageBox::Yes);
    PARAMETRI();
    EXPECT_TRUE(records().empty());
}

// Check box 103 is the firm's option of the invoices' VAT summary and due date: saved with the
// settings into the program's own table OPZIONI (made when missing), PARAMETRI keeping its one
// record and its structure.
TEST_F(Parameters, TheSummaryOptionIsSavedBesideTheSettings)
{
    EXPECT_FALSE(data::invoiceSummariesOn()) << "no option table: off";
    const auto confirm = [](bool wasOn, bool on) {
        ScriptedUser user;
        user.expectDialog("PARAMETRI", [wasOn, on](QDialog& d) {
            // The check box is found by its object name "ctl103", the control's id after "ctl".
            EXPECT_EQ(d.findChild<QCheckBox*>("ctl103")->isChecked(), wasOn);
            typeInto(d, 101, "Ditta");
            tick(d, 103, on);
            press(d, 201);
        });
        PARAMETRI();
        EXPECT_TRUE(user.done());
    };
    confirm(false, true);
    EXPECT_TRUE(data::invoiceSummariesOn());
    EXPECT_EQ(records(), (std::vector<std::pair<std::string, double>>{{sender("Ditta"), 0}}));
    confirm(true, false);
    EXPECT_FALSE(data::invoiceSummariesOn());
    dbf::workspace::Workspace other;
    auto& options = other.open(data::tableFileName("OPZIONI"));
    // The second confirmation changed the one record of OPZIONI instead of adding another.
    EXPECT_EQ(options.recordCount(), 1u) << "later confirmations update the one record";
    other.closeAll();
}

// Button 104 opens "Dati azienda", saved on its own confirmation into the one record of the
// program's own table AZIENDA (made when missing); opened again it shows what was saved.
TEST_F(Parameters, FirmDataHaveTheirOwnDialog)
{
    {
        ScriptedUser user;
        // Button 104 opens AZIENDA inside PARAMETRI; 202 then closes PARAMETRI, which has no
        // change, so no question is expected.
        user.expectDialog("PARAMETRI", [](QDialog& d) { press(d, 104); press(d, 202); });
        user.expectDialog("AZIENDA", [](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Dati azienda");
            typeInto(d, 101, "01234567897");
            typeInto(d, 103, "Ditta Rossi Srl");
            typeInto(d, 104, "Via Roma 1");
            typeInto(d, 105, "43100");
            typeInto(d, 106, "Parma");
            typeInto(d, 107, "PR");
            typeInto(d, 108, "IT");
            test::pickEntry(d, 109, "RF01");
            typeInto(d, 113, "01234567897");
            press(d, 201);
        });
        PARAMETRI();
        EXPECT_TRUE(user.done());
    }
    // PARTIVA, REGIME, the first five characters of COMUNE and TRASMID, read through another
    // workspace.
    const auto firm = [] {
        dbf::workspace::Workspace other;
        auto& area = other.open(data::tableFileName("AZIENDA"));
        std::vector<std::string> result;
        for (area.goTop(); !area.eof(); area.skip(1))
            result.push_back(area.fieldValue("PARTIVA").text() + "|" + area.fieldValue("REGIME").text() + "|" +
                             area.fieldValue("COMUNE").text().substr(0, 5) + "|" + area.fieldValue("TRASMID").text());
        return result;
    };
    // TRASMID comes back padded: the eleven typed digits plus five blanks.
    EXPECT_EQ(firm(), (std::vector<std::string>{"01234567897|RF01|Parma|01234567897     "}));
    // AZIENDA is saved by its own confirmation alone, while PARAMETRI stays empty.
    EXPECT_TRUE(records().empty()) << "the parameters were not confirmed";
    ScriptedUser user;
    user.expectDialog("PARAMETRI", [](QDialog& d) { press(d, 104); press(d, 202); });
    user.expectDialog("AZIENDA", [](QDialog& d) {
        EXPECT_EQ(shown(d, 103).trimmed(), "Ditta Rossi Srl");
        test::pickEntry(d, 109, "RF02");
        press(d, 201);
    });
    PARAMETRI();
    EXPECT_TRUE(user.done());
    EXPECT_EQ(firm(), (std::vector<std::string>{"01234567897|RF02|Parma|01234567897     "}));
}

TEST(ParametersAction, IsTheActionOfItsMenuItem)
{
    // Registration alone must make the Parameters menu action known to the registry.
    registerParametersAction();
    EXPECT_TRUE(app::actionRegistry().has(app::MenuAction::Parameters));
}

} // namespace
} // namespace bora::utils
