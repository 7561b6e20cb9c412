// SPDX-License-Identifier: MIT
#include "dbf/cdx/index_rebuild.h"

#include "dbf/cdx/order_set.h"

namespace bora::dbf::cdx {

IndexRebuild::IndexRebuild(unsigned threads) : m_threads(threads) {}
IndexRebuild::~IndexRebuild() = default;

void IndexRebuild::table(workspace::Workspace& workspace, workspace::WorkArea& area, const std::vector<File>& files)
{
    OrderSet orders(workspace, area);
    for (const File& f : files)
        orders.create(f.path, f.keyExpr, f.forExpr);
}

void IndexRebuild::finish() {}

}  // namespace bora::dbf::cdx
