// Picture dates converted without mktime's lock give mktime's own results, in zones with and
// without daylight saving, on the days the clocks change and on days a zone changed its offset.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/local_time.h"
#include "support/test_support.h"

namespace {

struct Fields {
    int year, month, day, hour, minute, second;
};

std::optional<int32_t> fromMktime(const Fields& f) {
    std::tm broken{};
    broken.tm_year = f.year - 1900;
    broken.tm_mon = f.month - 1;
    broken.tm_mday = f.day;
    broken.tm_hour = f.hour;
    broken.tm_min = f.minute;
    broken.tm_sec = f.second;
    broken.tm_isdst = 0;
    const std::time_t seconds = std::mktime(&broken);
    if (seconds < 0 || seconds > INT32_MAX) return std::nullopt;
    return int32_t(seconds);
}

std::optional<int32_t> converted(const Fields& f) {
    return common::standardLocalTime(f.year, f.month, f.day, f.hour, f.minute, f.second);
}

// What mktime gives after converting the day before, and after converting the day after. Both
// are the same unless the time is one a zone's clocks showed twice in standard time (Moscow's
// 01:30 on 26 October 2014): then mktime takes the one nearer its last result.
std::vector<std::optional<int32_t>> mktimeAnswers(const Fields& f) {
    std::vector<std::optional<int32_t>> answers;
    for (int side : {-1, 1}) {
        fromMktime({f.year, f.month, f.day + side, f.hour, f.minute, f.second});
        std::optional<int32_t> answer = fromMktime(f);
        if (answers.empty() || answers.front() != answer) answers.push_back(answer);
    }
    return answers;
}

bool givesAnAnswerOfMktime(const Fields& f) {
    const auto answers = mktimeAnswers(f);
    return std::find(answers.begin(), answers.end(), converted(f)) != answers.end();
}

std::string text(const Fields& f) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d:%02d:%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute,
                  f.second);
    return buffer;
}

// Null: TZ unset, the system's zone. "" is UTC; a POSIX rule is read without a zone file.
const char* const kZones[] = {nullptr,           "",           "UTC",         "Europe/Paris",
                              "America/New_York", "Asia/Kolkata", "Australia/Lord_Howe", "Pacific/Apia",
                              "Europe/Moscow",   "CET-1CEST,M3.5.0,M10.5.0/3"};

const Fields kDates[] = {
    // Plain winter and summer days.
    {2005, 1, 5, 14, 3, 0}, {2005, 7, 14, 9, 30, 15}, {2019, 12, 31, 23, 59, 59},
    // Europe's changes of 2021: 02:00 to 03:00 on 28 March, 03:00 back to 02:00 on 31 October.
    {2021, 3, 28, 0, 0, 0}, {2021, 3, 28, 1, 59, 59}, {2021, 3, 28, 2, 0, 0}, {2021, 3, 28, 2, 30, 0},
    {2021, 3, 28, 3, 0, 0}, {2021, 3, 28, 23, 59, 59}, {2021, 10, 31, 1, 59, 59}, {2021, 10, 31, 2, 30, 0},
    {2021, 10, 31, 3, 0, 0},
    // New York's of 2021, and Lord Howe's half hour of 2021.
    {2021, 3, 14, 2, 30, 0}, {2021, 11, 7, 1, 30, 0}, {2021, 4, 4, 1, 45, 0}, {2021, 10, 3, 2, 15, 0},
    // Samoa skipped 30 December 2011; Moscow moved its offset in 2011 and 2014.
    {2011, 12, 29, 23, 59, 59}, {2011, 12, 30, 12, 0, 0}, {2011, 12, 31, 0, 0, 0}, {2011, 3, 27, 2, 30, 0},
    {2014, 10, 26, 1, 30, 0}, {2014, 10, 26, 0, 59, 59},
    // The ends of the 32-bit range, in every zone on one side or the other.
    {1970, 1, 1, 0, 0, 0}, {1970, 1, 1, 12, 0, 0}, {1969, 12, 31, 23, 59, 59}, {2038, 1, 19, 3, 14, 7},
    {2038, 1, 19, 3, 14, 8}, {2038, 1, 18, 12, 0, 0},
    // Fields out of range are carried over as mktime carries them.
    {2005, 13, 1, 0, 0, 0}, {2005, 0, 31, 12, 0, 0}, {2005, 2, 30, 10, 0, 0}, {2005, 3, 0, 24, 60, 60},
    {2004, -11, 400, -5, 0, 3600}, {0, 0, 0, 0, 0, 0}, {9999, 12, 31, 23, 59, 59}, {INT_MAX, INT_MAX, 1, 0, 0, 0},
};

TEST(StandardLocalTime, GivesWhatMktimeGivesInEveryZone) {
    for (const char* zone : kZones) {
        test_support::ScopedEnv tz("TZ", zone);
        tzset();
        SCOPED_TRACE(zone ? "TZ=" + std::string(zone) : "TZ unset");
        // Twice: the first time measures each day, the second uses what was kept.
        for (int pass = 0; pass < 2; ++pass)
            for (const Fields& date : kDates) EXPECT_TRUE(givesAnAnswerOfMktime(date)) << text(date);
        size_t twice = 0;
        for (const Fields& date : kDates) twice += mktimeAnswers(date).size() - 1;
        EXPECT_EQ(twice, zone && std::string(zone) == "Europe/Moscow" ? 1u : 0u) << "dates shown twice";
    }
    tzset();
}

// Every second of the hours around a change, as a camera set to local time writes them.
TEST(StandardLocalTime, FollowsMktimeThroughTheHoursOfAChange) {
    test_support::ScopedEnv tz("TZ", "Europe/Paris");
    tzset();
    for (const Fields& start : {Fields{2021, 3, 28, 1, 0, 0}, Fields{2021, 10, 31, 1, 0, 0}}) {
        int differing = 0;
        for (int second = 0; second < 3 * 3600; ++second) {
            const Fields date{start.year, start.month, start.day, 1, 0, second};
            differing += givesAnAnswerOfMktime(date) ? 0 : 1;
        }
        EXPECT_EQ(differing, 0) << text(start);
    }
    tzset();
}

// Each thread keeps offsets of its own, measured in the zone it finds.
TEST(StandardLocalTime, ThreadsConvertAlikeAtOnce) {
    test_support::ScopedEnv tz("TZ", "America/New_York");
    tzset();
    std::vector<std::optional<int32_t>> expected;
    for (const Fields& date : kDates) expected.push_back(fromMktime(date));
    std::vector<int> mismatches(8, 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < mismatches.size(); ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round)
                for (size_t i = 0; i < std::size(kDates); ++i) mismatches[t] += converted(kDates[i]) != expected[i];
        });
    for (std::thread& thread : threads) thread.join();
    for (int count : mismatches) EXPECT_EQ(count, 0);
    tzset();
}

}  // namespace
