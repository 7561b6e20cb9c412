// SPDX-License-Identifier: MIT
// The header comparison of an index file and its table.
#include "dbf/cdx/index_agreement.h"

#include "core/error.h"
#include "dbf/cdx/cdx_index.h"

namespace bora::dbf::cdx {

bool indexAgreesWithTable(const std::string& indexPath, const std::string& tablePath, const io::FileOpener& opener)
{
    try {
        // The first 20 bytes of the table's header hold the record count, a little-endian value at
        // offset 4, and the state stamp at offset 16.
        std::uint8_t head[20];
        opener(tablePath, io::OpenMode::ReadOnly)->readExact(0, head, sizeof head, "DBF header");
        const std::uint32_t records = getU32le(head + 4);
        const std::uint32_t state = getU32le(head + 16);  // the table's state stamp
        CdxIndex::Options options;
        options.opener = opener;
        // Every tag is reported as Character, since only the index header's fields are compared
        // and no key is read.
        auto index = CdxIndex::open(indexPath, options, [](const TagSpec&) { return KeyKind::Character; });
        // Settled before reading the agreement, so that an update that was copied home counts.
        index->rollForward();
        const CdxIndex::TableAgreement agreement = index->tableAgreement();
        return agreement.pendingWrites == 0 && agreement.tableRecords == records && agreement.tableState == state;
    } catch (const Error&) {
        return false;
    }
}

}  // namespace bora::dbf::cdx
