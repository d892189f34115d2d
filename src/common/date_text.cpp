/*
 * Turns seconds since 1970 into local-time text, as a numeric stamp for one date or a caption for
 * a range. Both first split the seconds into calendar fields; the caption then names once whatever
 * part of the date its two ends share.
 */
#include "common/date_text.h"

#include <cstdio>
#include <ctime>

namespace common {

namespace {

constexpr int kCentury = 100;
constexpr int kYearBase = 1900;
constexpr const char* kMonthNames[12] = {"Jan.", "Feb.", "March", "Apr.", "May",   "June",
                                         "Jul.", "Aug.", "Sept.", "Oct.", "Nov", "Dec."};
constexpr const char* kRangeSeparator = " - ";

std::tm localDate(int64_t date) {
    std::time_t time = std::time_t(date);
    std::tm broken{};
    localtime_r(&time, &broken);
    return broken;
}

std::string monthName(const std::tm& date) { return kMonthNames[date.tm_mon]; }
std::string year(const std::tm& date) { return std::to_string(date.tm_year + kYearBase); }

}  // namespace

std::string formatDate(int64_t date) {
    const std::tm local = localDate(date);
    char text[32];
    // tm_mon counts from 0 and tm_year from 1900, so a date in January 2005 has 0 and 105 and
    // prints as 01 and 105 % 100 = 05.
    std::snprintf(text, sizeof text, "%02d/%02d/%02d - %02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year % kCentury, local.tm_hour, local.tm_min);
    return text;
}

std::string formatDateCaption(int32_t firstDate, int32_t lastDate) {
    const std::tm first = localDate(firstDate), last = localDate(lastDate);
    // The tests must run from year to day, as each relies on the larger units being equal:
    // comparing days first would take 5 Jan. 2004 and 5 Jan. 2005 for one day.
    if (first.tm_year != last.tm_year)
        return monthName(first) + " " + year(first) + kRangeSeparator + monthName(last) + " " + year(last);
    if (first.tm_mon != last.tm_mon) return monthName(first) + kRangeSeparator + monthName(last) + " " + year(last);
    if (first.tm_mday != last.tm_mday)
        return std::to_string(first.tm_mday) + kRangeSeparator + std::to_string(last.tm_mday) + " " + monthName(last) +
               " " + year(last);
    return std::to_string(first.tm_mday) + " " + monthName(first) + " " + year(first);
}

}  // namespace common
