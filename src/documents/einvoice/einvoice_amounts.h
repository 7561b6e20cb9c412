// SPDX-License-Identifier: MIT
// The amounts of an electronic invoice in cents. The documents never round, but the file wants two
// decimals that add up: each line is rounded once (half away from zero), the summary of each rate
// (and exemption) adds the rounded lines, its tax is rounded once, and the total is the summaries
// plus the stamp duty. The file may therefore differ from the printed total by a cent; the file's
// amounts are the ones that add up, and it is written with them.
#pragma once

#include "documents/einvoice/einvoice_document.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bora::documents::einvoice {

struct Summary {
    double rate = 0;
    std::string nature;
    std::string legalReference;
    std::int64_t taxable = 0;  // cents
    std::int64_t tax = 0;      // cents
};

struct Amounts {
    std::vector<std::int64_t> lines;  // cents, one per line
    std::vector<Summary> summaries;   // by rate, then nature, in that order
    std::int64_t exempt = 0;          // the 0 % lines' sum
    std::int64_t stampDuty = 0;       // 200 when exempt exceeds 7747
    std::int64_t total = 0;
};

[[nodiscard]] Amounts computeAmounts(const Document& document);

// "1234.50", "-0.07": cents with two decimals.
[[nodiscard]] std::string decimal(std::int64_t cents);

} // namespace bora::documents::einvoice
