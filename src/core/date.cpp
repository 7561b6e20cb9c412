// SPDX-License-Identifier: MIT
// Dates held as Julian day numbers, the unit that date index keys use too.
#include "core/date.h"

#include "core/error.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace bora {
namespace {

// Calendar parts of one day, produced by civilFromJulianDay.
struct Ymd {
    int year, month, day;
};

// Inverse of julianDayNumber for every day that fromJulianDay and addDays admit; day number
// 2451545 gives year 2000, month 1, day 1.
Ymd civilFromJulianDay(std::int32_t jdn)
{
    // Fliegel and Van Flandern's inverse of the day-number formula.
    long l = static_cast<long>(jdn) + 68569;  // in long: a day near INT32_MAX must not overflow
    const long n = 4 * l / 146097;
    l = l - (146097 * n + 3) / 4;
    const long i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const long j = 80 * l / 2447;
    const int day = static_cast<int>(l - 2447 * j / 80);
    l = j / 11;
    const int month = static_cast<int>(j + 2 - 12 * l);
    const int year = static_cast<int>(100 * (n - 49) + i + l);
    return {year, month, day};
}

// Gregorian rule: 2000 and 2024 are leap years, 1900 is not.
bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1..12 because it indexes kDays; fromYmd checks the month before it calls this.
int daysInMonth(int y, int m)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

// Reads an unsigned decimal made of digits and blanks (leading blanks allowed).
std::optional<int> readNumber(std::string_view s)
{
    int value = 0;
    bool any = false;
    for (char c : s) {
        // Blanks are skipped only before the first digit, so " 7" reads 7, but "1 2" and a
        // trailing blank are rejected. The 99999 guard stops the value at six digits, well inside
        // int.
        if (c == ' ' && !any)
            continue;
        if (c < '0' || c > '9' || value > 99999)  // no part of a date has more digits
            return std::nullopt;
        value = value * 10 + (c - '0');
        any = true;
    }
    if (!any)
        return std::nullopt;
    return value;
}

} // namespace

// Counts from March so that the leap day ends the counting year: January and February get a = 1
// and become months 10 and 11 of the year before. For 1 January 2000: a = 1, yy = 6799, mm = 10,
// and the sum gives 2451545.
std::int32_t julianDayNumber(int y, int m, int d)
{
    const long a = (14 - m) / 12;
    const long yy = y + 4800 - a;
    const long mm = m + 12 * a - 3;
    return static_cast<std::int32_t>(d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045);
}

std::optional<Date> Date::fromYmd(int year, int month, int day)
{
    // The month is tested before daysInMonth runs, so daysInMonth never sees a month outside
    // 1..12.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return std::nullopt;
    return Date(julianDayNumber(year, month, day));
}

Date Date::fromJulianDay(std::int32_t jdn)
{
    // The bounds are computed once, on the first call.
    static const std::int32_t first = julianDayNumber(1, 1, 1);
    static const std::int32_t last = julianDayNumber(9999, 12, 31);
    // 0 is the day number of the empty date, so it is accepted before the range check.
    if (jdn == 0)
        return Date();
    if (jdn < first || jdn > last)
        throwEngineArgument("Julian day " + std::to_string(jdn) + " is outside 01/01/0001..31/12/9999");
    return Date(jdn);
}

Date Date::today()
{
    // Conditions call DATE() once per record; the local calendar is consulted again only when the
    // clock has moved on to another second.
    thread_local std::time_t second = -1;
    // Both cached values are thread_local, so threads never share the cache.
    thread_local Date day;
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    if (now != second) {
        std::tm local{};
        localtime_r(&now, &local);
        day = *fromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
        second = now;
    }
    return day;
}

std::optional<Date> Date::fromText(std::string_view text)
{
    // A text of blanks and slashes only, such as the "  /  /    " that toText writes for the empty
    // date, reads back as the empty date.
    if (text.find_first_not_of(" /") == std::string_view::npos)
        return Date();
    const auto slash1 = text.find('/');
    const auto slash2 = slash1 == std::string_view::npos ? slash1 : text.find('/', slash1 + 1);
    // Both slashes are needed, so "12/05" is rejected.
    if (slash2 == std::string_view::npos)
        return std::nullopt;
    auto yearText = text.substr(slash2 + 1);
    // Trailing blanks are dropped because readNumber rejects a blank after a digit, and so that
    // the length test below counts only the typed characters.
    while (!yearText.empty() && yearText.back() == ' ')
        yearText.remove_suffix(1);
    const auto day = readNumber(text.substr(0, slash1));
    const auto month = readNumber(text.substr(slash1 + 1, slash2 - slash1 - 1));
    auto year = readNumber(yearText);
    if (!day || !month || !year)
        return std::nullopt;
    // Only a year of at most two characters takes the epoch rule. "85" gives 1985 (1985 >= 1980),
    // "79" gives 2079 and "5" gives 2005, while "0085" stays year 85.
    if (yearText.size() <= 2)
        *year += (1900 + *year >= kEpoch) ? 1900 : 2000;
    return fromYmd(*year, *month, *day);
}

std::optional<Date> Date::fromDtos(std::string_view text)
{
    if (text.find_first_not_of(' ') == std::string_view::npos)
        return Date();
    // Once the all-blank case is handled, the text must be exactly eight characters long;
    // readNumber still allows leading blanks inside each part.
    if (text.size() != 8)
        return std::nullopt;
    const auto y = readNumber(text.substr(0, 4));
    const auto m = readNumber(text.substr(4, 2));
    const auto d = readNumber(text.substr(6, 2));
    if (!y || !m || !d)
        return std::nullopt;
    return fromYmd(*y, *m, *d);
}

// Each accessor converts the whole day number again. The empty date gives 0 without any
// conversion.
int Date::year() const { return isEmpty() ? 0 : civilFromJulianDay(m_jdn).year; }
int Date::month() const { return isEmpty() ? 0 : civilFromJulianDay(m_jdn).month; }
int Date::day() const { return isEmpty() ? 0 : civilFromJulianDay(m_jdn).day; }
// For 2451545, (2451545 + 1) % 7 = 6, so the result is 7, Saturday.
int Date::dayOfWeek() const { return isEmpty() ? 0 : static_cast<int>((m_jdn + 1) % 7) + 1; }

std::string Date::toText() const
{
    if (isEmpty())
        return "  /  /    ";
    const Ymd d = civilFromJulianDay(m_jdn);
    // Ten characters plus the terminator fit, since a non-empty date never has a year beyond four
    // digits.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year);
    return buf;
}

std::string Date::toDtos() const
{
    if (isEmpty())
        return std::string(8, ' ');
    const Ymd d = civilFromJulianDay(m_jdn);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day);
    return buf;
}

Date Date::addDays(double days) const
{
    if (isEmpty())
        return *this;
    static const double first = julianDayNumber(1, 1, 1);
    static const double last = julianDayNumber(9999, 12, 31);
    // Fractions are rounded to the nearest day before they are added, so 1.5 adds 2 and -0.4 adds
    // 0.
    const double jdn = static_cast<double>(m_jdn) + std::round(days);
    // The clamp keeps llround within the range of long long for the message, even for huge day
    // counts.
    if (!(jdn >= first && jdn <= last))  // also NaN
        throwEngineArgument("date arithmetic: " + toText() + " plus " + std::to_string(std::llround(std::clamp(days, -1e15, 1e15))) +
                            " days is outside 01/01/0001..31/12/9999");
    return Date(static_cast<std::int32_t>(jdn));
}

} // namespace bora
