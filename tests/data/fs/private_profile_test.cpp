// SPDX-License-Identifier: MIT
// Reading INI files with the private-profile rules.
#include "data/fs/private_profile.h"
#include "data/fs/bora_ini.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

namespace bora::data::fs {
namespace {

using Names = std::vector<std::string>;

// The sample covers a key before any section, CRLF and LF lines, a comment, blanks around key and
// value, a quoted value, an empty value, a key without '=', a repeated key in other case, blanks
// inside brackets, and a second section whose name differs only in case.
constexpr std::string_view kText = "stray=before any section\r\n"
                                   "[Parametri]\r\n"
                                   "; a comment=1\r\n"
                                   "  FATTCLI1 = 12  \r\n"
                                   "ddtcli1=\"7\"\r\n"
                                   "NoteCli1=\r\n"
                                   "OrdiCli1=abc\r\n"
                                   "OrdiFor1=-3x\r\n"
                                   "Flag\r\n"
                                   "fattcli1=99\r\n"
                                   "[ Altro ]\n"
                                   "Chiave=Valore con spazi\n"
                                   "[parametri]\n"
                                   "Extra=5\n";

TEST(PrivateProfile, LooksUpNamesWithoutCaseFirstOneWins)
{
    const PrivateProfile p = PrivateProfile::parse(kText);
    // Section names keep their case and file order, and a repeated name is listed again.
    EXPECT_EQ(p.sectionNames(), (Names{"Parametri", "Altro", "parametri"}));
    // The section is matched regardless of case; the comment and the stray key are absent, while
    // "Flag" and both spellings of FATTCLI1 are listed.
    EXPECT_EQ(p.keyNames("PARAMETRI"),
              (Names{"FATTCLI1", "ddtcli1", "NoteCli1", "OrdiCli1", "OrdiFor1", "Flag", "fattcli1"}));
    EXPECT_EQ(p.keyNames("missing"), Names{});
    // Blanks inside the brackets and the case of the key are ignored, while blanks inside the
    // value are kept.
    EXPECT_EQ(p.value("altro", "CHIAVE"), "Valore con spazi");
    EXPECT_EQ(p.value("Parametri", "Extra"), std::nullopt); // only the first section of a name counts
    // A line without '=' has a name but no value.
    EXPECT_EQ(p.value("Parametri", "Flag"), std::nullopt);
}

TEST(PrivateProfile, IntegerValues)
{
    const PrivateProfile p = PrivateProfile::parse(kText);
    const struct {
        const char* key;
        int expected;
    } cases[] = {
        {"FattCli1", 12}, {"DDTCli1", 7}, {"NoteCli1", 1}, {"OrdiCli1", 0}, {"OrdiFor1", -3}, {"Missing", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(p.intValue("Parametri", c.key, 1), c.expected);
    }
}

TEST(PrivateProfile, ReadsFilesAndToleratesMissingOnes)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("BORA.INI").toStdString();
    std::ofstream(file, std::ios::binary) << kText;
    EXPECT_EQ(GETPVPROFSECTIONNAMES(file), (Names{"Parametri", "Altro", "parametri"}));
    EXPECT_EQ(GETPVPROFSECTION("altro", file), Names{"Chiave"});
    // A file that does not exist gives an empty list.
    EXPECT_EQ(GETPVPROFSECTIONNAMES(dir.filePath("NONE.INI").toStdString()), Names{});
}

TEST(firstNumberOfYear, ReadsParametriWithDefaultOne)
{
    QTemporaryDir dir;
    const std::string ini = dir.filePath("BORA.INI").toStdString();
    // The number is read only from the PARAMETRI section, and 1 is returned when the file, the
    // section or the key is missing.
    EXPECT_EQ(firstNumberOfYear(kFattCli1, ini), 1); // no file
    std::ofstream(ini) << "[PARAMETRI]\nfattcli1=25\nOrdiFor1=300\n[Altro]\nDDTCli1=9\n";
    EXPECT_EQ(firstNumberOfYear(kFattCli1, ini), 25);
    EXPECT_EQ(firstNumberOfYear(kOrdiFor1, ini), 300);
    EXPECT_EQ(firstNumberOfYear(kDDTCli1, ini), 1); // only in another section
    EXPECT_EQ(firstNumberOfYear(kNoteCli1, ini), 1);
    EXPECT_EQ(firstNumberOfYear(kOrdiCli1, ini), 1);
}

} // namespace
} // namespace bora::data::fs
