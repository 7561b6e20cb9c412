// SPDX-License-Identifier: MIT
// The layer order of the source tree as rules over include lines and CMake link lines.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bora::test {

// The rank of a top folder of src/: core 0, dbf 1, data 2, common 3, documents 4, kit 5, print 6,
// app 7, the modules 8; src/app/main.cpp, which starts the modules, ranks above them. Nothing for a folder
// the order does not know.
[[nodiscard]] std::optional<int> layerRank(const std::string& sourcePath);

// The faults of one source file (path relative to src/, its text): an include of a higher layer,
// an include of another module, and, below kit, an include of a Qt widget or printing header
// (a name found in one of qtGuiHeaderDirs). One line per fault.
[[nodiscard]] std::vector<std::string> includeFaults(const std::string& sourcePath, const std::string& text,
                                                     const std::vector<std::filesystem::path>& qtGuiHeaderDirs);

// The faults of the link lines of a set of CMakeLists.txt (path relative to src/, text): a
// library defined in a folder of one layer that links a bora_ library of a higher layer, or,
// below kit, Qt's widgets, printing or UI loader.
struct CMakeFile {
    std::string path;
    std::string text;
};
[[nodiscard]] std::vector<std::string> linkFaults(const std::vector<CMakeFile>& files);

} // namespace bora::test
