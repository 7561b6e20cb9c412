// SPDX-License-Identifier: MIT
// A workstation that appends, deletes, packs and rebuilds without end until it is killed; it
// reports each change on stdout once it is committed ("C code", "D code"), and a deletion it
// is about to make ("d code").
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

using namespace bora;
using namespace bora::dbf;

namespace {

void report(char what, std::uint32_t code)
{
    const std::string line = std::string(1, what) + " " + std::to_string(code) + "\n";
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
