// SPDX-License-Identifier: MIT
// The rounded amounts of an electronic invoice.
#include "documents/einvoice/einvoice_amounts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

namespace bora::documents::einvoice {
namespace {

constexpr std::int64_t kStampDutyThreshold = 7747;
constexpr std::int64_t kStampDuty = 200;

// numerator / denominator rounded half away from zero (denominator > 0).
std::int64_t divideRounded(std::int64_t numerator, std::int64_t denominator)
{
    // Adding half the denominator to the magnitude rounds halves outward: 150/100 gives 2,
    // -150/100 gives -2, and 149/100 gives 1.
    const std::int64_t half = denominator / 2;
    return numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
}

std::int64_t whole(double value)
{
    // Rounding to the nearest integer keeps a product like price * 100 that lands just below a
    // whole number from losing a cent.
    return std::llround(value);
}

} // namespace

Amounts computeAmounts(const Document& document)
{
    Amounts amounts;
    for (const Line& line : document.lines) {
        // quantity x price in cents x (100 - discount) / 100: exact integers, one rounding.
        const std::int64_t cents =
            divideRounded(whole(line.quantity) * whole(line.price * 100) * (100 - whole(line.discount)), 100);
        // For 3 at 1.99 with 10 % off: 3 * 199 * 90 = 53730, divided by 100 and rounded, gives 537
        // cents.
        amounts.lines.push_back(cents);
        Summary* summary = nullptr;
        // Lines group by equal rate and nature; a group's legal reference is that of its first
        // line.
        for (Summary& s : amounts.summaries)
            if (s.rate == line.rate && s.nature == line.nature)
                summary = &s;
        if (!summary) {
            amounts.summaries.push_back({line.rate, line.nature, line.legalReference, 0, 0});
            summary = &amounts.summaries.back();
        }
        summary->taxable += cents;
        if (line.rate == 0)
            amounts.exempt += cents;
    }
    std::sort(amounts.summaries.begin(), amounts.summaries.end(), [](const Summary& a, const Summary& b) {
        return std::tie(a.rate, a.nature) < std::tie(b.rate, b.nature);
    });
    for (Summary& s : amounts.summaries) {
        // Tax is rounded once per summary, not per line: 537 cents at 22 gives 11814 / 100,
        // rounded to 118.
        s.tax = divideRounded(s.taxable * whole(s.rate), 100);
        amounts.total += s.taxable + s.tax;
    }
    // Only the 0 % lines count toward the threshold, and only a sum strictly above it adds the
    // duty.
    if (amounts.exempt > kStampDutyThreshold)
        amounts.stampDuty = kStampDuty;
    amounts.total += amounts.stampDuty;
    return amounts;
}

std::string decimal(std::int64_t cents)
{
    // The sign is handled apart so -7 becomes "-0.07", and a remainder below 10 gets a leading
    // zero.
    const std::int64_t magnitude = std::llabs(cents);
    std::string digits = std::to_string(magnitude / 100) + "." + (magnitude % 100 < 10 ? "0" : "") +
                         std::to_string(magnitude % 100);
    return cents < 0 ? "-" + digits : digits;
}

} // namespace bora::documents::einvoice
