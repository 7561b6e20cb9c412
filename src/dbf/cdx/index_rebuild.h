// SPDX-License-Identifier: MIT
// Rebuilding the index files of tables one after the other, as maintenance does.
#pragma once

#include "dbf/workspace/workspace.h"

#include <memory>
#include <string>
#include <vector>

namespace bora::dbf::cdx {

class IndexRebuild {
public:
    struct File {
        std::string path;
        std::string keyExpr;
        std::string forExpr;
    };

    // threads: 0 = one per core.
    explicit IndexRebuild(unsigned threads = 0);
    ~IndexRebuild();
    IndexRebuild(const IndexRebuild&) = delete;
    IndexRebuild& operator=(const IndexRebuild&) = delete;

    // Builds every file of the list anew over the area's table.
    void table(workspace::Workspace& workspace, workspace::WorkArea& area, const std::vector<File>& files);
    // Waits until every file is written.
    void finish();

private:
    unsigned m_threads;
};

}  // namespace bora::dbf::cdx
