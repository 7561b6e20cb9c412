// SPDX-License-Identifier: MIT
// Reading include lines and link lines against the layer order.
#include "layers/layer_rules.h"

#include <map>
#include <regex>
#include <sstream>

namespace bora::test {
namespace {

// Every module folder shares kModules, so ranks alone never stop one module including another;
// kMain sits above it so app/main.cpp may include any module.
constexpr int kModules = 8;
constexpr int kMain = 9;

// Everything before the first '/', or the whole string when there is none: "data/access/x.h" gives
// "data", "table_access.h" gives itself.
std::string topFolder(const std::string& path)
{
    return path.substr(0, path.find('/'));
}

std::optional<int> folderRank(const std::string& folder)
{
    static const std::map<std::string, int> ranks = {
        {"core", 0}, {"dbf", 1}, {"data", 2}, {"common", 3}, {"documents", 4}, {"kit", 5}, {"print", 6}, {"app", 7},
        {"masters", kModules}, {"sales", kModules}, {"purchases", kModules}, {"journal", kModules},
        {"utils", kModules}};
    const auto found = ranks.find(folder);
    if (found == ranks.end())
        return std::nullopt;
    return found->second;
}

// A header counts as GUI when any of the directories holds a regular file of exactly that name,
// such as dir / "QTableView".
bool isGuiHeader(const std::string& name, const std::vector<std::filesystem::path>& dirs)
{
    for (const auto& dir : dirs)
        if (std::filesystem::is_regular_file(dir / name))
            return true;
    return false;
}

// The text without its comments, so that a commented-out line is not read as a link.
std::string withoutComments(const std::string& cmake)
{
    std::string out;
    std::istringstream lines(cmake);
    for (std::string line; std::getline(lines, line);)
        out += line.substr(0, line.find('#')) + "\n";
    return out;
}

} // namespace

// Only the exact path app/main.cpp gets kMain; every other path, CMakeLists.txt files included,
// ranks by its top folder.
std::optional<int> layerRank(const std::string& sourcePath)
{
    if (sourcePath == "app/main.cpp")
        return kMain;
    return folderRank(topFolder(sourcePath));
}

std::vector<std::string> includeFaults(const std::string& sourcePath, const std::string& text,
                                       const std::vector<std::filesystem::path>& qtGuiHeaderDirs)
{
    std::vector<std::string> faults;
    const std::optional<int> own = layerRank(sourcePath);
    if (!own)
        return {sourcePath + ": folder outside the layer order"};
    // Only whitespace may precede '#', so a line starting with // never matches; group 1 is the
    // opening < or ", group 2 the name, so `  #  include "data/access/orders.h"` gives " and
    // data/access/orders.h.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::istringstream lines(text);
    // Counted on every line read, so the number in a fault is the line's number in the file.
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        std::smatch m;
        if (!std::regex_search(line, m, include))
            continue;
        const std::string target = m[2];
        const std::string where = sourcePath + ":" + std::to_string(number) + ": ";
        if (m[1] == "<") {
            // Angle-bracket includes get only the GUI check; kit ranks 5, so files ranked 0 to 4
            // are refused any header found in the directories, and higher layers may use any.
            if (*own < *folderRank("kit") && isGuiHeader(target, qtGuiHeaderDirs))
                faults.push_back(where + "Qt widget header <" + target + "> below kit");
            continue;
        }
        const std::optional<int> rank = folderRank(topFolder(target));
        if (!rank)
            continue; // a file beside this one
        // Equal ranks pass except between modules: sales including sales is allowed, sales
        // including purchases is a fault; app/main.cpp (9) may include a module (8), as neither
        // test fires.
        if (*rank > *own)
            faults.push_back(where + "includes \"" + target + "\" of a higher layer");
        else if (*rank == kModules && *own == kModules && topFolder(target) != topFolder(sourcePath))
            faults.push_back(where + "includes \"" + target + "\" of another module");
    }
    return faults;
}

std::vector<std::string> linkFaults(const std::vector<CMakeFile>& files)
{
    // library takes a name starting with bora after add_library or add_executable; link takes the
    // user and everything up to the first ')', across newlines; target needs bora_, so a plain
    // bora target is never counted as used.
    static const std::regex library(R"(add_(?:library|executable)\(\s*(bora\w*))");
    static const std::regex link(R"(target_link_libraries\(\s*(bora\w*)([^)]*)\))");
    static const std::regex target(R"(\bbora_\w+)");
    static const std::regex qtGui(R"(\bQt6::(Widgets|PrintSupport|UiTools)\b)");
    // First pass ranks every target defined in a ranked folder, so the second pass can rank both
    // sides of a link whatever the file order; a name defined twice keeps the last rank seen.
    std::map<std::string, int> rankOf;
    for (const CMakeFile& file : files) {
        const std::string text = withoutComments(file.text);
        const std::optional<int> rank = layerRank(file.path);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), library); it != std::sregex_iterator(); ++it)
            if (rank)
                rankOf[(*it)[1]] = (*it)[1] == "bora" ? kMain : *rank;
    }
    std::vector<std::string> faults;
    for (const CMakeFile& file : files) {
        const std::string text = withoutComments(file.text);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it) {
            const std::string user = (*it)[1];
            const std::string used = (*it)[2];
            // Links of targets defined outside any ranked folder are not judged.
            if (!rankOf.contains(user))
                continue;
            // At most one GUI fault per link line, however many Qt GUI targets it names.
            if (rankOf[user] < *folderRank("kit") && std::regex_search(used, qtGui))
                faults.push_back(file.path + ": " + user + " links Qt's widgets or printing below kit");
            for (auto t = std::sregex_iterator(used.begin(), used.end(), target); t != std::sregex_iterator(); ++t) {
                const auto found = rankOf.find((*t)[0]);
                // Unknown names are skipped and equal ranks pass, so unlike includes one module
                // may link another; user is known here, so the [] lookup adds nothing.
                if (found != rankOf.end() && found->second > rankOf[user])
                    faults.push_back(file.path + ": " + user + " links " + found->first + " of a higher layer");
            }
        }
    }
    return faults;
}

} // namespace bora::test
