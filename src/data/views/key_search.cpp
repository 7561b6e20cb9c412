// SPDX-License-Identifier: MIT
// The shared search buffer and the incremental search in a browse's controlling order.
#include "data/views/key_search.h"

#include "data/access/orders.h"
#include "dbf/workspace/deleted_switch.h"

namespace bora::data {
namespace {

struct SearchState {
    std::string buffer;
    std::uint32_t endedOn = 0; // the record where the last search ended
};

SearchState& state()
{
    static SearchState search;
    return search;
}

} // namespace

void KEYSEARCH()
{
    state().buffer.clear();
}

const std::string& searchBuffer()
{
    return state().buffer;
}

void KEYSEARCH(SearchBrowse& browse, int key, const std::string& prefix)
{
    dbf::workspace::WorkArea& area = browse.area();
    dbf::cdx::OrderSet& orders = orderSet(area);
    SearchState& search = state();
    if (area.recno() != search.endedOn)
        search.buffer.clear(); // the user has moved since the last search
    const bool printable = key >= 32 && key <= 126;
    if ((!printable && key != kBackspaceKey) || orders.controlling() == 0)
        return;

    const std::uint32_t before = area.recno();
    if (printable)
        search.buffer.push_back(static_cast<char>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key));
    else if (!search.buffer.empty())
        search.buffer.pop_back();

    if (!orders.seek(bora::Value(prefix + search.buffer))) {
        // A key that leads nowhere is forgotten; a shorter text found something before.
        if (printable)
            search.buffer.pop_back();
        area.goTo(before);
        return;
    }
    if (area.deleted() && dbf::workspace::deletedHidden())
        area.skip(1);
    if (area.recno() != before)
        browse.redrawAroundCurrent();
    search.endedOn = area.recno();
}

} // namespace bora::data
