#include "common/local_time.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unordered_map>

namespace common {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kMonthsPerYear = 12;
// No zone is a day or more away from UTC, so local times this far outside the 32-bit range
// cannot give a result inside it.
constexpr int64_t kRangeSlack = 2 * kSecondsPerDay;
constexpr int64_t kLatest = INT32_MAX;
// The fields of a date text are ints; within their range no sum below can overflow.
constexpr int64_t kLargestField = INT32_MAX;
// Days kept per thread before they are forgotten: a library spans a few thousand at most.
constexpr size_t kMostDaysKept = 16384;

std::atomic<uint64_t> generation{0};

// Days from 1970-01-01 to the first of a month (1 to 12) of the proleptic Gregorian calendar.
int64_t daysToMonth(int64_t year, int64_t month) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The fields of a count of seconds since 1970 read as UTC.
std::tm fieldsOf(int64_t seconds) {
    int64_t days = seconds / kSecondsPerDay, inDay = seconds % kSecondsPerDay;
    if (inDay < 0) {
        inDay += kSecondsPerDay;
        --days;
    }
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shifted = (5 * dayOfYear + 2) / 153;
    const int64_t month = shifted < 10 ? shifted + 3 : shifted - 9;
    std::tm fields{};
    fields.tm_year = int(yearOfEra + era * 400 + (month <= 2) - 1900);
    fields.tm_mon = int(month - 1);
    fields.tm_mday = int(dayOfYear - (153 * shifted + 2) / 5 + 1);
    fields.tm_hour = int(inDay / 3600);
    fields.tm_min = int(inDay / 60 % 60);
    fields.tm_sec = int(inDay % 60);
    return fields;
}

// mktime, standard time, for a local time given as seconds read as UTC; -1 when it fails.
int64_t askMktime(int64_t local) {
    std::tm fields = fieldsOf(local);
    fields.tm_isdst = 0;
    return int64_t(std::mktime(&fields));
}

// What mktime takes from one local day: local time minus result, when the same all day.
struct DayOffset {
    int64_t offset = 0;
    bool uniform = false;
};

DayOffset measureDay(int64_t day) {
    const int64_t start = day * kSecondsPerDay;
    DayOffset measured;
    bool first = true;
    for (int64_t local : {start, start + kSecondsPerDay / 2, start + kSecondsPerDay - 1}) {
        const int64_t result = askMktime(local);
        if (result == -1 || (!first && local - result != measured.offset)) return DayOffset{};
        measured.offset = local - result;
        first = false;
    }
    measured.uniform = true;
    return measured;
}

// The offsets this thread has measured, for the zone and the generation they were measured in.
struct OffsetCache {
    uint64_t generation = ~uint64_t(0);
    bool zoneSet = false;
    std::string zone;
    std::unordered_map<int64_t, DayOffset> days;

    // Forgets everything when the zone or the generation is no longer the one measured in.
    void follow(const char* currentZone, uint64_t currentGeneration) {
        const bool sameZone = (currentZone != nullptr) == zoneSet && (!currentZone || zone == currentZone);
        if (sameZone && generation == currentGeneration && days.size() < kMostDaysKept) return;
        days.clear();
        generation = currentGeneration;
        zoneSet = currentZone != nullptr;
        zone = currentZone ? currentZone : "";
    }
};

// The local time as seconds read as UTC, carrying months into years first as mktime does.
int64_t localSeconds(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second) {
    int64_t monthIndex = month - 1;
    int64_t years = monthIndex / kMonthsPerYear;
    if (monthIndex % kMonthsPerYear < 0) --years;
    monthIndex -= years * kMonthsPerYear;
    const int64_t days = daysToMonth(year + years, monthIndex + 1) + day - 1;
    return ((days * 24 + hour) * 60 + minute) * 60 + second;
}

}  // namespace

std::optional<int32_t> standardLocalTime(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                                         int64_t second) {
    for (int64_t field : {year, month, day, hour, minute, second})
        if (field > kLargestField || field < -kLargestField) return std::nullopt;
    const int64_t local = localSeconds(year, month, day, hour, minute, second);
    if (local < -kRangeSlack || local > kLatest + kRangeSlack) return std::nullopt;
    thread_local OffsetCache cache;
    cache.follow(std::getenv("TZ"), generation.load(std::memory_order_relaxed));
    int64_t dayIndex = local / kSecondsPerDay;
    if (local % kSecondsPerDay < 0) --dayIndex;
    auto found = cache.days.find(dayIndex);
    if (found == cache.days.end()) found = cache.days.emplace(dayIndex, measureDay(dayIndex)).first;
    const int64_t result = found->second.uniform ? local - found->second.offset : askMktime(local);
    if (result < 0 || result > kLatest) return std::nullopt;
    return int32_t(result);
}

void forgetLocalTimeOffsets() { generation.fetch_add(1, std::memory_order_relaxed); }

}  // namespace common
