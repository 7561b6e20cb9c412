// SPDX-License-Identifier: MIT
// Calendar date as the tables and expressions use it: a day, or the empty date.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bora {

class Date {
public:
    // Two-digit years yy are read as 19yy when 19yy >= kEpoch, else as 20yy.
    static constexpr int kEpoch = 1980;

    constexpr Date() = default;  // the empty date

    // A valid Gregorian date, or nullopt (month 13, 30 February, year 0...).
    static std::optional<Date> fromYmd(int year, int month, int day);
    // 0 gives the empty date. Throws bora::Error (gencode kArgument) for a day outside
    // 01/01/0001..31/12/9999, which no date field or key can hold.
    static Date fromJulianDay(std::int32_t jdn);
    static Date today();

    // "dd/mm/yyyy" or "dd/mm/yy" (epoch rule). A text of blanks and slashes only is the empty
    // date; anything else that is not a valid date gives nullopt.
    static std::optional<Date> fromText(std::string_view text);
    // "YYYYMMDD" as DTOS writes it; blanks give the empty date, anything invalid nullopt.
    static std::optional<Date> fromDtos(std::string_view text);

    bool isEmpty() const { return m_jdn == 0; }
    std::int32_t julianDay() const { return m_jdn; }  // 0 for the empty date
    int year() const;   // 0 for the empty date
    int month() const;  // 0 for the empty date
    int day() const;    // 0 for the empty date
    int dayOfWeek() const;  // 1 Sunday .. 7 Saturday, 0 for the empty date

    // "dd/mm/yyyy"; the empty date gives "  /  /    ".
    std::string toText() const;
    // "YYYYMMDD"; the empty date gives eight blanks.
    std::string toDtos() const;

    // The date days later (earlier when negative); the empty date stays empty. Throws
    // bora::Error (gencode kArgument) when the result falls outside 01/01/0001..31/12/9999,
    // which is all a date field can hold.
    Date addDays(double days) const;

    friend constexpr auto operator<=>(const Date&, const Date&) = default;

private:
    explicit constexpr Date(std::int32_t jdn) : m_jdn(jdn) {}
    std::int32_t m_jdn = 0;
};

// The Julian day number of a Gregorian date (no range check).
std::int32_t julianDayNumber(int year, int month, int day);

} // namespace bora
