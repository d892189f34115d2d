#include "common/date_text.h"

#include <cstdio>
#include <ctime>

namespace {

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
