// SPDX-License-Identifier: MIT
// A group of a column report: a key, a footer printed when the key changes, optionally a new page.
#pragma once

#include "core/value.h"

#include <functional>
#include <string>

namespace bora::print {

class TReport;

class TRGroup {
public:
    TRGroup(TReport* report, std::function<bora::Value()> group, std::function<std::string()> footer,
            std::function<int()> font, bool eject)
        : oRpt(report), bGroup(std::move(group)), bFooter(std::move(footer)),
          bFont(font ? std::move(font) : [] { return 1; }), lEject(eject)
    {
    }

    TReport* oRpt;
    std::function<bora::Value()> bGroup;
    std::function<std::string()> bHeader;
    std::function<std::string()> bFooter;
    std::function<int()> bFont;
    bool lEject = false;
    bora::Value cValue;  // key of the current group
};

} // namespace bora::print
