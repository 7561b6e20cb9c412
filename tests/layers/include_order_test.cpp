// SPDX-License-Identifier: MIT
// Dependencies point one way: core <- dbf <- data <- common <- documents <- kit <- print <- app <- modules.
#include "layers/layer_rules.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace bora::test {
namespace {

namespace fs = std::filesystem;

// Splits the build-time list BORA_QT_WIDGET_HEADER_DIRS at each '|' and drops empty pieces, so a
// doubled or trailing separator adds no directory; the list is parsed again on every call.
std::vector<fs::path> qtGuiHeaderDirs()
{
    std::vector<fs::path> dirs;
    std::istringstream list(BORA_QT_WIDGET_HEADER_DIRS);
    for (std::string dir; std::getline(list, dir, '|');)
        if (!dir.empty())
            dirs.emplace_back(dir);
    return dirs;
}

// Takes the checkout root from BORA_SOURCE_DIR, or the current directory when the variable is
// unset, and always appends src, the folder that every rule's paths are relative to.
fs::path sourceDir()
{
    const char* root = std::getenv("BORA_SOURCE_DIR");
    return fs::path(root ? root : ".") / "src";
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Puts every fault on its own line for a failure message; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(includeFaults, EachRuleCatchesItsFault)
{
    // The <QTableView>, <QPrinter> and <QDialog> cases only count as faults when those names are
    // found in a header directory, so without any directory the table would fail for the wrong
    // reason.
    ASSERT_FALSE(qtGuiHeaderDirs().empty());
    // Each case is a path relative to src/ and its text; fault says only whether at least one
    // fault is expected, not which or how many. app/main_window.cpp may not include utils, while
    // app/main.cpp may.
    const struct {
        const char* path;
        const char* text;
        bool fault;
    } cases[] = {
        {"data/views/views.cpp", "#include \"app/errors/error_handler.h\"", true},
        {"data/access/busy_box.cpp", "#include \"kit/messages/popmsg.h\"", true},
        {"dbf/table/dbf_table.cpp", "  #  include \"data/access/orders.h\"", true},
        {"data/views/combo.cpp", "#include <QTableView>", true},
        {"common/lookups/x.cpp", "#include <QPrinter>", true},
        {"sales/invoices/x.cpp", "#include \"purchases/orders/y.h\"", true},
        {"app/main_window.cpp", "#include \"utils/parameters/parameters.h\"", true},
        {"newfolder/x.cpp", "#include \"core/value.h\"", true},
        {"documents/x.cpp", "#include \"kit/messages/popmsg.h\"", true},
        {"documents/x.cpp", "#include <QDialog>", true},
        {"common/lookups/x.cpp", "#include \"documents/numbering.h\"", true},
        {"data/access/table_access.cpp", "#include \"core/error_handling.h\"\n#include \"dbf/workspace/work_area.h\"\n"
                                         "#include <QDate>\n#include \"table_access.h\"", false},
        {"kit/browse/x.cpp", "#include <QTableView>\n#include \"data/views/key_search.h\"", false},
        {"app/main.cpp", "#include \"utils/parameters/parameters.h\"", false},
        {"sales/orders/x.cpp", "#include \"documents/numbering.h\"\n#include \"common/lookups/date_sequence.h\"", false},
        {"sales/invoices/x.cpp", "#include \"sales/orders/y.h\"\n#include \"app/dialog/editor.h\"", false},
        {"data/x.cpp", "// #include \"kit/messages/popmsg.h\" is not an include line", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!includeFaults(c.path, c.text, qtGuiHeaderDirs()).empty(), c.fault) << c.path << ": " << c.text;
}

TEST(linkFaults, ALibraryLinkingAHigherLayerIsCaught)
{
    // bora_data_access links bora_kit_messages of kit from data, over two lines; bora_dbf's link
    // is commented out and must be ignored; bora_data_fs links Qt6::Widgets below kit, while
    // Qt6::Core is allowed anywhere.
    const std::vector<CMakeFile> tree = {
        {"kit/messages/CMakeLists.txt", "add_library(bora_kit_messages STATIC popmsg.cpp)\n"},
        {"data/access/CMakeLists.txt", "add_library(bora_data_access STATIC a.cpp)\n"
                                       "target_link_libraries(bora_data_access PUBLIC bora_dbf\n  bora_kit_messages Qt6::Core)\n"},
        {"dbf/table/CMakeLists.txt", "add_library(bora_dbf STATIC t.cpp)\n"
                                     "# target_link_libraries(bora_dbf PUBLIC bora_kit_messages)\n"},
        {"data/fs/CMakeLists.txt", "add_library(bora_data_fs STATIC f.cpp)\n"
                                   "target_link_libraries(bora_data_fs PUBLIC Qt6::Core Qt6::Widgets)\n"},
    };
    const std::vector<std::string> faults = linkFaults(tree);
    // Exactly two faults, in the order of the files, which also makes the indexing below valid.
    ASSERT_EQ(faults.size(), 2u) << joined(faults);
    EXPECT_NE(faults[0].find("bora_data_access links bora_kit_messages"), std::string::npos);
    EXPECT_NE(faults[1].find("bora_data_fs links Qt's widgets"), std::string::npos);
}

TEST(sourceTree, IncludesAndLinksFollowTheLayerOrder)
{
    const fs::path src = sourceDir();
    // Without this check a wrong root would give an empty walk and a passing test.
    ASSERT_TRUE(fs::is_directory(src / "core")) << src;
    std::vector<std::string> faults;
    std::vector<CMakeFile> cmakeFiles;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file())
            continue;
        // generic_string gives '/' separators on every platform, which topFolder and the exact
        // match on app/main.cpp depend on.
        const std::string relative = fs::relative(entry.path(), src).generic_string();
        const std::string ext = entry.path().extension().string();
        // Sources lying directly in src/ have no '/' and are skipped; a CMakeLists.txt there is
        // still collected, but its path has no ranked folder, so the libraries it defines get no
        // rank.
        if (entry.path().filename() == "CMakeLists.txt")
            cmakeFiles.push_back({relative, readFile(entry.path())});
        else if ((ext == ".h" || ext == ".cpp") && relative.find('/') != std::string::npos) {
            const auto found = includeFaults(relative, readFile(entry.path()), qtGuiHeaderDirs());
            faults.insert(faults.end(), found.begin(), found.end());
        }
    }
    // Links are checked once after the walk, because a library's rank comes from whichever
    // CMakeLists.txt defines it.
    const auto links = linkFaults(cmakeFiles);
    faults.insert(faults.end(), links.begin(), links.end());
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

} // namespace
} // namespace bora::test
