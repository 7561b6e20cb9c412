// SPDX-License-Identifier: MIT
// A workstation that appends, deletes, packs and rebuilds without end until it is killed; it
// rewrites records in place; it reports each change on stdout once it is committed ("C code",
// "D code", "R code version"), and a deletion or rewrite it is about to make ("d code",
// "r code version").
#include "crash_fixture.h"

#include "core/value.h"
#include "dbf/cdx/order_set.h"
#include "dbf/workspace/workspace.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace bora;
using namespace bora::dbf;

namespace {

void report(char what, std::uint32_t code, std::uint32_t version = 0)
{
    const std::string line = std::string(1, what) + " " + std::to_string(code) + " " + std::to_string(version) + "\n";
    (void)!::write(1, line.data(), line.size());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const std::string dir = argv[1];
    std::uint32_t code = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    std::mt19937 random(static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10)));
    workspace::Workspace ws;
    for (;;) {
        {
            workspace::WorkArea& area = ws.open(dir + "/T", {.alias = "T", .shared = true});
            auto orders = std::make_unique<cdx::OrderSet>(ws, area);
            for (const crash::IndexDef& index : crash::kCrashIndexes)
                orders->add(dir + "/" + index.file);
            if (!area.lockFile())
                return 3;
            for (int i = 0; i < 12; ++i) {
                ++code;
                area.append();
                area.putField("CODICE", Value(crash::codeText(code)));
                area.putField("NOME", Value(crash::nameText(code)));
                area.putField("NOTE", Value(crash::memoText(code)));
                area.commit();
                report('C', code);
            }
            for (int i = 0; i < 4; ++i) {
                const std::uint32_t count = area.recordCount();
                area.goTo(1 + random() % count);
                const std::string text = area.fieldValue("CODICE").text();
                if (area.deleted() || text.find_first_not_of(' ') == std::string::npos)
                    continue;  // deleted already, or an append that an earlier kill cut short
                const auto victim = static_cast<std::uint32_t>(std::stoul(text));
                report('d', victim);
                area.deleteRecord();
                area.commit();
                report('D', victim);
            }
            // Rewrites go mostly to records that cross a 4 KiB page, where a kill can tear one.
            const table::DbfHeader& header = area.table().header();
            std::vector<std::uint32_t> crossing;
            for (std::uint32_t r = 1; r <= area.recordCount(); ++r)
                if (header.recordOffset(r) / 4096 != (header.recordOffset(r) + header.recordLength - 1) / 4096)
                    crossing.push_back(r);
            for (int i = 0; i < 40; ++i) {
                area.goTo(crossing.empty() || i % 4 == 0 ? 1 + random() % area.recordCount()
                                                         : crossing[random() % crossing.size()]);
                const std::string text = area.fieldValue("CODICE").text();
                if (area.deleted() || text.find_first_not_of(' ') == std::string::npos)
                    continue;
                const auto target = static_cast<std::uint32_t>(std::stoul(text));
                std::string name = area.fieldValue("NOME").text();
                name.erase(name.find_last_not_of(' ') + 1);
                const std::optional<std::uint32_t> version = crash::nameVersion(target, name);
                if (!version)
                    return 4;  // a record neither old nor new: the test reports the table
                report('r', target, *version + 1);
                area.putField("NOME", Value(crash::nameText(target, *version + 1)));
                area.commit();
                report('R', target, *version + 1);
            }
            area.unlockAll();
            orders.reset();
            ws.closeAll();
        }
        if (random() % 3 == 0) {
            workspace::WorkArea& area = ws.open(dir + "/T", {.alias = "T", .shared = false});
            auto orders = std::make_unique<cdx::OrderSet>(ws, area);
            area.pack();
            for (const crash::IndexDef& index : crash::kCrashIndexes)
                orders->create(dir + "/" + index.file, index.key, index.condition);
            orders.reset();
            ws.closeAll();
        }
    }
}
