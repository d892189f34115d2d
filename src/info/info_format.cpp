#include "info/info_format.h"

#include <cstdio>
#include <ctime>

namespace {

constexpr uint64_t kKilobyte = 1024;
constexpr uint64_t kMegabyte = kKilobyte * kKilobyte;
constexpr int kCentury = 100;

}  // namespace

std::string formatDate(int64_t date) {
    std::time_t time = std::time_t(date);
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d - %02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year % kCentury, local.tm_hour, local.tm_min);
    return text;
}

std::string formatByteSize(uint64_t bytes) {
    char text[48];
    if (bytes < kKilobyte)
        std::snprintf(text, sizeof text, "%3u B.", unsigned(bytes));
    else if (bytes < kMegabyte)
        std::snprintf(text, sizeof text, "%3.2f KB.", double(bytes) / kKilobyte);
    else
        std::snprintf(text, sizeof text, "%3.2f MB.", double(bytes / kKilobyte) / kKilobyte);
    return text;
}
