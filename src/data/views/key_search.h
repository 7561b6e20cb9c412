// SPDX-License-Identifier: MIT
// KEYSEARCH: typing in a browse moves to the first record whose key begins with the typed text.
#pragma once

#include "dbf/workspace/work_area.h"

#include <cstdint>
#include <string>

namespace bora::data {

// What the search needs of a browse: the work area it shows and a redraw around its current
// record.
class SearchBrowse {
public:
    virtual ~SearchBrowse() = default;
    virtual dbf::workspace::WorkArea& area() = 0;
    virtual void redrawAroundCurrent() = 0;
};

inline constexpr int kBackspaceKey = 8;

// Empties the search buffer shared by every browse (windows call it after creating a browse).
void KEYSEARCH();

// Handles a typed key in browse: Backspace drops the last character of the buffer, a printable
// key (32 to 126) adds its upper-case character, any other key is ignored. The buffer, after
// prefix, is sought in the area's controlling order over its length; a key that leads nowhere
// is dropped again and the record stays. The buffer starts empty again when the current record
// is not the one where the last search ended. Nothing happens without a controlling order.
void KEYSEARCH(SearchBrowse& browse, int key, const std::string& prefix = {});

// The search buffer (Windows-1252), for showing it.
[[nodiscard]] const std::string& searchBuffer();

} // namespace bora::data
