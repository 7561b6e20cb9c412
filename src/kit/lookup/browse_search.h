// SPDX-License-Identifier: MIT
// A browse grid as the incremental search (KEYSEARCH) sees it.
#pragma once

#include "data/views/key_search.h"
#include "kit/browse/twbrowse.h"

namespace bora::kit {

// A TWBrowse over area as a SearchBrowse: the search redraws the grid around the record found.
class TWBrowseSearch final : public data::SearchBrowse {
public:
    TWBrowseSearch(TWBrowse& browse, dbf::workspace::WorkArea& area) : m_browse(browse), m_area(area) {}
    dbf::workspace::WorkArea& area() override { return m_area; }
    void redrawAroundCurrent() override { m_browse.refreshCurrent(); }

private:
    TWBrowse& m_browse;
    dbf::workspace::WorkArea& m_area;
};

} // namespace bora::kit
